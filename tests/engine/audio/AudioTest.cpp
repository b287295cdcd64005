#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <atomic>
#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The tests run under the address sanitizer, which tells a hook of every allocation; other
// builds skip the test that counts them.
#if defined(__SANITIZE_ADDRESS__)
#define GB_COUNTS_ALLOCATIONS 1
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace
{

using engine::AudioSource;
using engine::AudioSystem;
using engine::SilentAudioBackend;
using engine::testing::Harness;

class AudioRig : public ::testing::Test
{
protected:
    AudioRig()
    {
        auto owned = std::make_unique<SilentAudioBackend>();
        backend = owned.get();
        backend->DefineClip("music", 30.0f);
        backend->DefineClip("click", 0.1f);
        AudioSystem::Of(h.GetWorld()).SetBackend(std::move(owned));
        music = &h.GetScene().CreateObject("music").AddComponent<AudioSource>();
        music->SetClip("music");
        music->SetLoop(true);
        effects = &h.GetScene().CreateObject("effects").AddComponent<AudioSource>();
    }

    Harness h;
    SilentAudioBackend* backend = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
};

TEST_F(AudioRig, AudioMutedMusicStillPlaysAndUnmutesInPlace)
{
    music->SetMute(true);
    music->SetVolume(0.8f);
    music->Play();
    h.StepSeconds(40.0f); // past the clip's length: a loop plays on
    EXPECT_TRUE(music->IsPlaying());
    ASSERT_EQ(backend->GetVoiceCount(), 1u);
    EXPECT_EQ(backend->GetPlayCount("music"), 1) << "looping does not restart the voice";
    music->SetMute(false);
    EXPECT_FLOAT_EQ(backend->GetRecentPlays().back().volume, 0.0f) << "it started silent";
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    EXPECT_EQ(backend->GetPlayCount("music"), 2) << "after a stop, play starts from the beginning";
}

TEST_F(AudioRig, AudioVolumeAndMuteReachWhatIsPlaying)
{
    effects->SetVolume(0.5f);
    effects->PlayOneShot("click", 0.5f);
    effects->PlayOneShot("click"); // overlaps the first
    ASSERT_EQ(backend->GetVoiceCount(), 2u);
    EXPECT_FLOAT_EQ(backend->GetRecentPlays()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(backend->GetRecentPlays()[1].volume, 0.5f);
    effects->SetMute(true);
    EXPECT_FLOAT_EQ(backend->GetVoiceVolume(1), 0.0f);
    EXPECT_FLOAT_EQ(backend->GetVoiceVolume(2), 0.0f);
    effects->SetMute(false);
    effects->SetVolume(2.0f); // clamped
    EXPECT_FLOAT_EQ(backend->GetVoiceVolume(1), 0.5f);
    EXPECT_FLOAT_EQ(backend->GetVoiceVolume(2), 1.0f);
    EXPECT_FALSE(effects->IsPlaying()) << "one-shots are not the source's clip";

    AudioSystem::Of(h.GetWorld()).SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(AudioSystem::Of(h.GetWorld()).GetMasterVolume(), 1.0f);
    AudioSystem::Of(h.GetWorld()).SetMasterVolume(0.2f);
    EXPECT_FLOAT_EQ(backend->GetMasterVolume(), 0.2f);
}

TEST_F(AudioRig, AudioClipsRunOnRealTimeAndEnd)
{
    effects->SetClip("click");
    effects->Play();
    h.GetWorld().Time().SetTimeScale(0.0f); // a paused game does not freeze sound
    EXPECT_TRUE(effects->IsPlaying());
    h.Step(3);
    EXPECT_TRUE(effects->IsPlaying());
    h.Step(4); // 7/60 s > 0.1 s
    EXPECT_FALSE(effects->IsPlaying());
    EXPECT_EQ(backend->GetVoiceCount(), 0u);
}

TEST_F(AudioRig, AudioDisablingASourceStopsEverythingItPlays)
{
    music->Play();
    effects->PlayOneShot("click");
    music->GetSceneObject().SetActive(false);
    effects->SetEnabled(false);
    EXPECT_EQ(backend->GetVoiceCount(), 0u);
    EXPECT_FALSE(music->IsPlaying());
    music->SetPlayOnEnable(true);
    music->GetSceneObject().SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioRig, AudioUnknownOrMissingClipsAreReportedAndPlayNothing)
{
    backend->SetStrict(true);
    engine::LogCapture capture(h.GetWorld().GetLog());
    effects->SetClip("drum");
    effects->Play();
    effects->PlayOneShot("");
    EXPECT_FALSE(effects->IsPlaying());
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "clip 'drum' is not known (AudioSource on 'effects')"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'effects' has no clip to play"));
    EXPECT_EQ(backend->GetVoiceCount(), 0u);

    backend->SetStrict(false);
    effects->Play(); // lenient: any name plays for the default length
    EXPECT_TRUE(effects->IsPlaying());
}

// A blast breaking twenty tiles at once asks for twenty copies of one sound: a clip sounds at
// most four times together, the copies of one frame merge into those four, and a copy in a later
// frame takes the oldest one's place. Nothing of this is an error.
TEST_F(AudioRig, AudioOneClipSoundsAtMostFourTimesAtOnce)
{
    engine::LogCapture capture(h.GetWorld().GetLog());
    backend->DefineClip("crack", 2.0f);
    for (int i = 0; i < 20; ++i)
    {
        effects->PlayOneShot("crack");
    }
    EXPECT_EQ(backend->GetPlayCount("crack"), engine::VoiceTable::kMaxPerClip);
    EXPECT_EQ(backend->GetVoiceCount(), 4u);
    h.Step();
    effects->PlayOneShot("crack");
    EXPECT_EQ(backend->GetPlayCount("crack"), 5) << "a later copy is heard";
    EXPECT_EQ(backend->GetVoiceCount(), 4u) << "in place of the oldest";
    effects->PlayOneShot("click");
    EXPECT_EQ(backend->GetVoiceCount(), 5u) << "other clips have limits of their own";
    EXPECT_TRUE(capture.Entries().empty());
}

#ifdef GB_COUNTS_ALLOCATIONS
std::atomic<std::size_t> g_Allocations{0};

std::size_t AllocationsSoFar()
{
    static const int installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void*, std::size_t) { g_Allocations.fetch_add(1, std::memory_order_relaxed); },
        [](const volatile void*) {});
    (void)installed;
    return g_Allocations.load(std::memory_order_relaxed);
}
#endif

// A match's sounds come from pooled copies whose first shot may come deep in a match, and from
// cues whose clip is first heard in its last seconds (the countdown). Once a clip is prepared,
// playing it allocates nothing: not a fresh source's first shot, not a name too long for a short
// string, not past the full play history, not a copy displacing another.
TEST_F(AudioRig, AudioPreparedClipsPlayWithoutAllocating)
{
#ifndef GB_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted through the address sanitizer";
#else
    AudioSystem& audio = AudioSystem::Of(h.GetWorld());
    constexpr const char* kBreak = "WoodBoxBreakSound";
    audio.Prepare(kBreak);
    audio.Prepare("CountdownTick");
    std::vector<AudioSource*> copies;
    for (int i = 0; i < 6; ++i)
    {
        copies.push_back(&h.GetScene().CreateObject("copy").AddComponent<AudioSource>());
    }
    h.Step(2);
    const std::size_t before = AllocationsSoFar();
    for (std::size_t frame = 0; frame < SilentAudioBackend::kHistory + 20; ++frame)
    {
        copies[frame % copies.size()]->PlayOneShot(kBreak);
        copies[(frame + 1) % copies.size()]->PlayOneShot(kBreak);
        if (frame % 30 == 29)
        {
            effects->PlayOneShot("CountdownTick");
        }
        h.Step();
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0u);
    EXPECT_EQ(backend->GetPlayCount("CountdownTick"), 9);
    EXPECT_EQ(backend->GetRecentPlays().back().clip, kBreak) << "the history names what played";
    EXPECT_EQ(backend->GetPlayCount(kBreak), static_cast<int>(2 * (SilentAudioBackend::kHistory + 20)));
#endif
}

// All voices together stay within the table; music is never the one that gives way.
TEST_F(AudioRig, AudioManyClipsFillTheTableAndDisplaceTheOldestOneShotNeverTheMusic)
{
    music->Play();
    for (std::size_t i = 0; i < engine::VoiceTable::kMaxVoices + 5; ++i)
    {
        effects->PlayOneShot("sound" + std::to_string(i));
    }
    EXPECT_EQ(backend->GetVoiceCount(), engine::VoiceTable::kMaxVoices);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(backend->GetPlayCount("sound0"), 1);
    EXPECT_EQ(AudioSystem::Of(h.GetWorld()).VoiceCount(), engine::VoiceTable::kMaxVoices);
}

// The cue log lists what becomes audible and when: a muted start is no cue, turning it up is;
// a dropped copy or an unknown clip is none.
TEST_F(AudioRig, AudioTheCueLogListsWhatBecomesAudibleFrameByFrame)
{
    AudioSystem& audio = AudioSystem::Of(h.GetWorld());
    const engine::SoundCueLog& log = audio.StartCueLog();
    backend->SetStrict(true);
    backend->DefineClip("boom", 3.0f);
    h.Step(2);
    music->SetMute(true);
    music->Play();
    effects->PlayOneShot("boom");
    h.Step(3);
    music->SetMute(false);
    for (int i = 0; i < 6; ++i)
    {
        effects->PlayOneShot("boom"); // two of these are over the limit
    }
    {
        engine::LogCapture quiet(h.GetWorld().GetLog());
        effects->PlayOneShot("drum");
    }
    audio.SetMasterVolume(0.0f);
    audio.SetMasterVolume(0.5f); // everything playing is heard again
    // The fourth copy of frame 5 takes the place of frame 2's; the last two are dropped.
    EXPECT_EQ(log.Text(), "2 boom\n"
                          "5 music loop\n"
                          "5 boom\n5 boom\n5 boom\n5 boom\n"
                          "5 music loop\n"
                          "5 boom\n5 boom\n5 boom\n5 boom\n");
}

} // namespace
