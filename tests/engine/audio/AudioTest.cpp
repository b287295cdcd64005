#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <memory>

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

} // namespace
