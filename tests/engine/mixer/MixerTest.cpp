#include "engine/mixer/ClipSynth.h"
#include "engine/mixer/MixerAudioBackend.h"
#include "engine/mixer/MixerLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <cstdlib>
#include <cmath>

namespace
{

using namespace engine;

TEST(MixerClips, EverySoundIdHasAnAudibleBoundedClip)
{
    for (const char* id : {"CoinSound", "KeySound", "ButtonSound", "MenuMusic", "DrawSound", "BloodSound",
                           "GlassBreakSound", "WoodBoxBreakSound", "BattleMusic"})
    {
        EXPECT_NE(std::find(ClipSynth::Names().begin(), ClipSynth::Names().end(), id), ClipSynth::Names().end()) << id;
    }
    for (const std::string_view name : ClipSynth::Names())
    {
        const PcmClip clip = ClipSynth::Make(name);
        SCOPED_TRACE(std::string(name));
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_EQ(clip.samples.size() % 2, 0u);
        EXPECT_GT(clip.Seconds(), 0.05);
        EXPECT_LT(clip.Seconds(), clip.loopable ? 16.0 : 3.0);
        int peak = 0;
        double energy = 0;
        for (const std::int16_t s : clip.samples)
        {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LT(peak, 32700) << "never clips";
        EXPECT_GT(energy / static_cast<double>(clip.samples.size()), 1e4);
    }
}

// The clips are made in this order on the mixer's thread: the short sounds come before the
// music loops, which are most of the work, so a click never waits for a song.
TEST(MixerClips, ShortSoundsComeBeforeTheMusic)
{
    bool musicSeen = false;
    for (const std::string_view name : ClipSynth::Names())
    {
        const bool loop = ClipSynth::Make(name).loopable;
        EXPECT_TRUE(loop || !musicSeen) << name << " comes after a music loop";
        musicSeen = musicSeen || loop;
    }
    EXPECT_TRUE(musicSeen);
}

TEST(MixerClips, MusicLoopsWithoutAClickAndClipsRepeatExactly)
{
    for (const char* name : {"MenuMusic", "BattleMusic"})
    {
        SCOPED_TRACE(name);
        const PcmClip music = ClipSynth::Make(name);
        EXPECT_TRUE(music.loopable);
        const std::size_t n = music.samples.size();
        EXPECT_LT(std::abs(static_cast<int>(music.samples[0])), 300);
        EXPECT_LT(std::abs(static_cast<int>(music.samples[n - 1])), 300);
    }
    EXPECT_NE(ClipSynth::Make("MenuMusic").samples.size(), ClipSynth::Make("BattleMusic").samples.size())
        << "the battle has a loop of its own";
    EXPECT_EQ(ClipSynth::Make("CoinSound").samples, ClipSynth::Make("CoinSound").samples);
    EXPECT_TRUE(ClipSynth::Make("NoSuchSound").samples.empty());
}

// The mixer library is loaded when sound opens: a file that is missing or is not the mixer is
// a message naming it (the desktop then plays silently), and the real one loads once.
TEST(MixerLibraryLoad, NamesWhatCannotBeLoaded)
{
    struct Case
    {
        const char* file;
        const char* says; // nullptr: loads
    };
    const Case cases[] = {
        {"libno-such-mixer.so.0", "the sound library libno-such-mixer.so.0 cannot be loaded: "},
        {"libz.so.1", "the sound library libz.so.1 has no Mix_OpenAudio"},
        {MixerLibrary::kFile, nullptr},
    };
    for (const Case& c : cases)
    {
        const auto loaded = MixerLibrary::Load(c.file);
        if (c.says == nullptr)
        {
            ASSERT_TRUE(loaded.IsOk()) << loaded.Error();
            EXPECT_NE(loaded.Value()->PlayChannelTimed, nullptr);
            const auto again = MixerLibrary::Load(c.file);
            ASSERT_TRUE(again.IsOk());
            EXPECT_EQ(again.Value(), loaded.Value()) << "loaded once";
        }
        else
        {
            ASSERT_FALSE(loaded.IsOk()) << c.file;
            EXPECT_EQ(loaded.Error().rfind(c.says, 0), 0u) << loaded.Error();
        }
    }
}

// The dummy audio driver mixes without a sound card, so the backend's voice bookkeeping runs
// for real on any machine.
class MixerBackend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto created = MixerAudioBackend::Create();
        ASSERT_TRUE(created.IsOk()) << created.Error();
        backend = std::move(created.Value());
    }
    std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerBackend, PlaysStopsAndForgetsVoices)
{
    EXPECT_EQ(backend->ClipCount(), ClipSynth::Names().size());
    EXPECT_EQ(backend->Play(StringHash("NoSuchSound"), "NoSuchSound", false, 1.0f), 0u);
    const VoiceId music = backend->Play(StringHash("MenuMusic"), "MenuMusic", true, 0.5f);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(backend->IsPlaying(music));
    const VoiceId click = backend->Play(StringHash("ButtonSound"), "ButtonSound", false, 1.0f);
    ASSERT_NE(click, 0u);
    EXPECT_NE(click, music);
    backend->SetVolume(music, 0.2f);
    backend->SetMasterVolume(0.5f);
    backend->Stop(music);
    EXPECT_FALSE(backend->IsPlaying(music));
    backend->Stop(music); // stopping twice is harmless
    // A new sound on the freed channel is a new voice: the old id stays dead.
    const VoiceId next = backend->Play(StringHash("CoinSound"), "CoinSound", false, 1.0f);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, music);
    EXPECT_FALSE(backend->IsPlaying(music));
    EXPECT_FALSE(backend->IsPlaying(0));
}

// Each clip is handed over when it is first played, out of the order it is made in, without
// the others: every one plays, and the count still finds all of them.
TEST_F(MixerBackend, EachClipPlaysWhenFirstAskedFor)
{
    const auto& names = ClipSynth::Names();
    for (auto it = names.rbegin(); it != names.rend(); ++it)
    {
        const std::string name(*it);
        EXPECT_NE(backend->Play(StringHash(name), name, false, 0.1f), 0u) << name;
    }
    EXPECT_EQ(backend->ClipCount(), names.size());
}

// Five blasts at once add up to far more than full scale; the backend turns everything down
// together so the sum fits, and lets it back up gently once they are over.
TEST_F(MixerBackend, LoudSoundsTogetherAreTurnedDownToFitAndComeBackGently)
{
    const float peak = backend->ClipPeak("BombExplosion");
    ASSERT_GT(peak, 0.5f);
    EXPECT_FLOAT_EQ(backend->ClipPeak("NoSuchSound"), 0.0f);
    const VoiceId music = backend->Play(StringHash("MenuMusic"), "MenuMusic", true, 0.6f);
    EXPECT_FLOAT_EQ(backend->HeadroomGain(), 1.0f) << "the music alone fits";
    std::vector<VoiceId> blasts;
    for (int i = 0; i < 5; ++i)
    {
        blasts.push_back(backend->Play(StringHash("BombExplosion"), "BombExplosion", false, 1.0f));
        EXPECT_LE(backend->OutputPeak(), 1.0f + 1e-5f) << "never past full scale, from the first sample";
    }
    EXPECT_LT(backend->HeadroomGain(), 1.0f / (5.0f * peak) + 1e-3f);
    for (const VoiceId blast : blasts)
    {
        backend->Stop(blast);
    }
    const float low = backend->HeadroomGain();
    backend->Update(0.1f);
    EXPECT_GT(backend->HeadroomGain(), low);
    EXPECT_LT(backend->HeadroomGain(), 1.0f) << "back up gently, not at once";
    backend->Update(2.0f);
    EXPECT_FLOAT_EQ(backend->HeadroomGain(), 1.0f);
    backend->SetMasterVolume(0.2f);
    for (int i = 0; i < 3; ++i)
    {
        backend->Play(StringHash("BombExplosion"), "BombExplosion", false, 1.0f);
    }
    EXPECT_FLOAT_EQ(backend->HeadroomGain(), 1.0f) << "at a low master volume the sum fits as it is";
    backend->Stop(music);
}

} // namespace
