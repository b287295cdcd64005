/*
 * Exercises the audio manager against a backend that makes no sound but counts plays, so the tests
 * can tell what would have been heard. The fixture builds the manager with its two sources and
 * sound list, and a save manager only where a test asks for one. Whether that save manager exists
 * when the audio manager wakes decides if settings are loaded and later saved, so the order of the
 * two calls matters. Tests that play sounds step the harness once first, then read play counts,
 * mute flags, the log or the stored text. The last case does the same for a cue that plays from
 * its own object.
 */
#include "game/audio/AudioManager.h"
#include "game/audio/EffectCue.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

namespace
{

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::Harness;
using GameFlow::AudioManager;
using GameFlow::AudioSettings;
using GameFlow::SaveManager;
using GameFlow::SoundID;

// A boot scene's worth of audio: an optional save manager, then the manager with its two
// players and the game's two sounds, wired before it wakes.
class AudioFixture : public ::testing::Test
{
protected:
    // Call this before AddAudioManager for stored settings to count; added afterwards, it changes
    // nothing for a manager already awake.
    void AddSaveManager() { m_Harness.GetScene().CreateObject("SaveManager").AddComponent<SaveManager>(); }

    AudioManager& AddAudioManager()
    {
        // Holds back waking until the function returns, by which time both sources and the sound
        // list are in place. Stored settings are therefore applied as soon as the caller has the
        // manager, without a step.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        engine::SceneObject& object = m_Harness.GetScene().CreateObject("AudioManager");
        auto& manager = object.AddComponent<AudioManager>();
        m_Music = &object.AddComponent<engine::AudioSource>();
        m_Effects = &object.AddComponent<engine::AudioSource>();
        manager.m_MusicSource = m_Music;
        manager.m_EffectSource = m_Effects;
        manager.m_Sounds = {{SoundID::ButtonSound, "ButtonSound"}, {SoundID::MenuMusic, "MenuMusic"}};
        return manager;
    }

    engine::SilentAudioBackend& Backend()
    {
        // The cast is unchecked and relies on the harness running with the silent backend.
        return static_cast<engine::SilentAudioBackend&>(
            engine::AudioSystem::Of(m_Harness.GetWorld()).Backend());
    }
    engine::KeyValueStore& Store() { return engine::StoreService::Of(m_Harness.GetWorld()).Store(); }
    // The fallback text tells a key that was never written from one holding an empty string.
    std::string StoredSettings() { return Store().GetString(SaveManager::kAudioSettings, "<absent>"); }

    Harness m_Harness;
    // Owned by the scene's object and only borrowed here; both stay null until AddAudioManager has
    // run.
    engine::AudioSource* m_Music = nullptr;
    engine::AudioSource* m_Effects = nullptr;
};

TEST_F(AudioFixture, AFirstRunStartsTheMusicMutedWithAudibleButtonsAtFullVolume)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    // Runs the manager's start, which goes through the sound list, before anything is played.
    m_Harness.Step();
    audio.PlayMusic(SoundID::MenuMusic, true);
    audio.PlayEffect(SoundID::ButtonSound);

    EXPECT_TRUE(m_Music->IsPlaying());
    EXPECT_TRUE(m_Music->GetMute()) << "music is off on a first run";
    EXPECT_FALSE(m_Effects->GetMute());
    EXPECT_EQ(Backend().GetPlayCount("ButtonSound"), 1);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(m_Harness.GetWorld()).GetMasterVolume(), 1.0f);
    EXPECT_EQ(StoredSettings(), "<absent>") << "loading a first run writes nothing";
}

TEST_F(AudioFixture, StoredSettingsAreAppliedWhenEnabled)
{
    AddSaveManager();
    // Written before the manager is added, because it reads the settings when it is enabled.
    ASSERT_TRUE(Store().SetString(SaveManager::kAudioSettings,
                                  R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.5})"));
    AudioManager& audio = AddAudioManager();

    EXPECT_TRUE(audio.EnableMusic());
    EXPECT_FALSE(m_Music->GetMute());
    EXPECT_TRUE(m_Effects->GetMute());
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(m_Harness.GetWorld()).GetMasterVolume(), 0.5f);
}

TEST_F(AudioFixture, MusicIsNotRestartedWhilePlayingAndStartsAfreshAfterStop)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    m_Harness.Step();
    audio.PlayMusic(SoundID::MenuMusic, true);
    // The repeated request is ignored while the music plays, so the count stays at 1; after a stop
    // the same call counts as a new play.
    audio.PlayMusic(SoundID::MenuMusic, true);
    EXPECT_EQ(Backend().GetPlayCount("MenuMusic"), 1);
    audio.StopMusic();
    EXPECT_FALSE(m_Music->IsPlaying());
    audio.PlayMusic(SoundID::MenuMusic, true);
    EXPECT_EQ(Backend().GetPlayCount("MenuMusic"), 2);
    EXPECT_TRUE(m_Music->GetLoop());
}

// `plays` is the total for the whole test, including the first click, which is always heard.
struct IntervalCase
{
    const char* name;
    float gapSeconds;
    int plays;
};

class AudioEffectInterval : public AudioFixture, public ::testing::WithParamInterface<IntervalCase>
{
};

TEST_P(AudioEffectInterval, EffectsCloserThanTheMinimumIntervalAreDropped)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    m_Harness.Step();
    audio.PlayEffect(SoundID::ButtonSound);
    audio.PlayEffect(SoundID::ButtonSound); // the same click asks twice in one frame
    // Sets the length of the next step and so the gap between clicks. After 0.05 seconds the third
    // request is still too close and the total stays 1; after 0.2 it is heard and the total is 2.
    m_Harness.SetFrameDelta(GetParam().gapSeconds);
    m_Harness.Step();
    audio.PlayEffect(SoundID::ButtonSound);
    EXPECT_EQ(Backend().GetPlayCount("ButtonSound"), GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioEffectInterval,
                         ::testing::Values(IntervalCase{"gap_0_05s", 0.05f, 1},
                                           IntervalCase{"gap_0_2s", 0.2f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioFixture, EffectsKeepSoundingWhileTheGameClockIsPaused)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    m_Harness.Step();
    audio.PlayEffect(SoundID::ButtonSound);
    // At scale 0 no game time passes, however long the frame. The second click can only be heard
    // if the interval is measured in real time, here 0.25 seconds.
    m_Harness.GetWorld().Time().SetTimeScale(0.0f);
    m_Harness.SetFrameDelta(0.25f);
    m_Harness.Step();
    audio.PlayEffect(SoundID::ButtonSound);
    EXPECT_EQ(Backend().GetPlayCount("ButtonSound"), 2) << "the pause menu's buttons still click";
}

TEST_F(AudioFixture, EveryChangeIsSavedAtOnce)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    audio.SetEnableMusic(true);
    // Every save writes all three settings, so changing one must carry the others along unchanged.
    // The comparison is by text and also fixes the order of the keys and the way numbers are
    // written.
    EXPECT_EQ(StoredSettings(), R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":1.0})");
    audio.SetMasterVolume(0.25f);
    EXPECT_EQ(StoredSettings(), R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.25})");
    audio.SetEnableSfx(false);
    EXPECT_EQ(StoredSettings(), R"({"EnableMusic":true,"EnableSfx":false,"MasterVolume":0.25})");
}

TEST_F(AudioFixture, DisablingSavesTheSettings)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    audio.SetEnableMusic(true);
    // Removes what the setter has just saved, so that the text found below can only come from
    // disabling.
    ASSERT_TRUE(Store().Delete(SaveManager::kAudioSettings));
    audio.SetEnabled(false);
    EXPECT_EQ(StoredSettings(), R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":1.0})");
}

TEST_F(AudioFixture, WithoutASaveManagerQuietDefaultsAreUsedAndNeverWrittenOverTheStore)
{
    // The stored values differ from the defaults in music and volume, so reading them by mistake
    // would show at once.
    const std::string stored = R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.75})";
    ASSERT_TRUE(Store().SetString(SaveManager::kAudioSettings, stored));
    AudioManager& audio = AddAudioManager();
    EXPECT_FALSE(audio.EnableMusic());
    EXPECT_TRUE(audio.EnableSfx());
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.2f);

    // From here on saving would be possible, yet neither the setter nor disabling may write: the
    // defaults in use were never loaded and would replace the player's own choice.
    AddSaveManager(); // appears later in the run
    audio.SetMasterVolume(0.4f);
    audio.SetEnabled(false);
    EXPECT_EQ(StoredSettings(), stored) << "settings that were never loaded are never saved";
}

TEST_F(AudioFixture, AStoredVolumeOutOfRangeIsClamped)
{
    AddSaveManager();
    // 7.5 lies above the top of the range and must come out as 1.0, not be rejected in favour of a
    // default.
    ASSERT_TRUE(Store().SetString(SaveManager::kAudioSettings,
                                  R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":7.5})"));
    AudioManager& audio = AddAudioManager();
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(AudioFixture, AnIdWithoutAClipIsAnErrorAndPlaysNothing)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    m_Harness.Step();
    // Opened after the start, so that the count of entries covers only the two requests below.
    LogCapture capture(m_Harness.GetWorld().GetLog());
    audio.PlayEffect(SoundID::CoinSound);
    audio.PlayEffect(SoundID::None);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no clip for effect CoinSound"));
    EXPECT_EQ(capture.Entries().size(), 1u) << "None is silence, not an error";
    // No voice at all was started, not merely none for the missing sound.
    EXPECT_EQ(Backend().GetVoiceCount(), 0u);
}

TEST_F(AudioFixture, ARepeatedIdIsReportedOnStartAndTheFirstClipKept)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    // The list is still open to change here because it is checked on start, which runs with the
    // step below; the capture has to be open by then.
    audio.m_Sounds.push_back({SoundID::ButtonSound, "CoinSound"});
    LogCapture capture(m_Harness.GetWorld().GetLog());
    m_Harness.Step();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "sound id ButtonSound is listed twice"));
    audio.PlayEffect(SoundID::ButtonSound);
    // The same id now names two clips; the counts show that the earlier entry won.
    EXPECT_EQ(Backend().GetPlayCount("ButtonSound"), 1);
    EXPECT_EQ(Backend().GetPlayCount("CoinSound"), 0);
}

// A cue plays on every enabling of its object, each time heard even right after another
// sound, and stays quiet while the player has effects off.
TEST_F(AudioFixture, AnEffectCuePlaysOnEveryEnablingWhileEffectsAreOn)
{
    AddSaveManager();
    AudioManager& audio = AddAudioManager();
    // Counts by clip name, because the button sound played in between lands in the same list.
    auto plays = [&] {
        int n = 0;
        for (const auto& play : Backend().GetRecentPlays())
        {
            n += play.clip == "Boom" ? 1 : 0;
        }
        return n;
    };
    engine::SceneObject* blast = nullptr;
    {
        // Keeps the cue from waking before its source and clip are set, since being enabled is
        // what makes it play.
        engine::ConstructionScope scope(m_Harness.GetWorld());
        blast = &m_Harness.GetScene().CreateObject("Blast");
        blast->AddComponent<engine::AudioSource>();
        blast->AddComponent<GameFlow::EffectCue>().m_Clip = "Boom";
    }
    m_Harness.Step();
    EXPECT_EQ(plays(), 1);
    // Played in the same frame as the cue's next enabling, so an effect sent through the manager
    // now would be dropped as too close.
    audio.PlayEffect(SoundID::ButtonSound);
    blast->SetActive(false);
    blast->SetActive(true);
    EXPECT_EQ(plays(), 2) << "a cue is not held back by the effects' rate limit";

    // The cue sits on its own object with its own source, yet has to follow the manager's setting:
    // enabling it again leaves the count at 2.
    audio.SetEnableSfx(false);
    blast->SetActive(false);
    blast->SetActive(true);
    EXPECT_EQ(plays(), 2) << "effects off: the cue is silent";
}

} // namespace
