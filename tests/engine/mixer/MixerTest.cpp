#include "engine/mixer/ClipSynth.h"
#include "engine/mixer/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>

namespace
{

using namespace engine;

TEST(MixerClips, EverySoundIdHasAnAudibleBoundedClip)
{
    for (const char* id : {"CoinSound", "KeySound", "ButtonSound", "MenuMusic", "DrawSound", "BloodSound",
                           "GlassBreakSound", "WoodBoxBreakSound"})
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
        EXPECT_LT(clip.Seconds(), 10.0);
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

TEST(MixerClips, MusicLoopsWithoutAClickAndClipsRepeatExactly)
{
    const PcmClip music = ClipSynth::Make("MenuMusic");
    EXPECT_TRUE(music.loopable);
    const std::size_t n = music.samples.size();
    EXPECT_LT(std::abs(static_cast<int>(music.samples[0])), 300);
    EXPECT_LT(std::abs(static_cast<int>(music.samples[n - 1])), 300);
    EXPECT_EQ(ClipSynth::Make("CoinSound").samples, ClipSynth::Make("CoinSound").samples);
    EXPECT_TRUE(ClipSynth::Make("NoSuchSound").samples.empty());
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

} // namespace
