#pragma once

#include "engine/core/Handle.h"
#include "game/audio/SoundID.h"
#include "game/audio/SoundIDClipPair.h"
#include "game/data/AbstractSingleton.h"
#include "game/save/AudioSettings.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class AudioSource;
class World;
} // namespace engine

namespace GameFlow
{

/// Plays the music (the menu's loop, the battle's) and the button sounds and applies the
/// player's sound settings: music
/// on/off mutes the music player (the track keeps running), effects on/off mutes the effects
/// player, the master volume is the listener's. Effects closer together than
/// m_MinSoundInterval seconds of real time are dropped, so a click that asks for its sound
/// twice in one frame sounds once (real time, so the pause menu's buttons sound while the
/// game clock stands still).
///
/// Settings are loaded from the save manager when enabled and saved on every change and when
/// disabled — but only once they were loaded: a manager that woke without a save manager keeps
/// quiet defaults for the run and never writes them over the stored settings. Ownership: a
/// component of the boot scene (scene singleton); the two players are weak references.
class AudioManager : public AbstractSingleton<AudioManager>
{
public:
    engine::Handle<engine::AudioSource> m_MusicSource;  ///< plays the music (authored)
    engine::Handle<engine::AudioSource> m_EffectSource; ///< plays the effects (authored)
    float m_MinSoundInterval = 0.1f;                    ///< seconds between two effects
    std::vector<SoundIDClipPair> m_Sounds;              ///< clip of each id (authored)

    /// The registered manager of `world`, else the first active one found, else null (never creates one).
    static AudioManager* Find(engine::World& world);

    /// True when music is on.
    bool EnableMusic() const { return m_AudioSettings.EnableMusic; }
    /// Turns music on or off (muting the music player when off) and saves the settings.
    void SetEnableMusic(bool enable);
    /// True when effects are on.
    bool EnableSfx() const { return m_AudioSettings.EnableSfx; }
    /// Turns effects on or off (muting the effects player when off) and saves the settings.
    void SetEnableSfx(bool enable);
    /// The master volume, 0 to 1.
    float MasterVolume() const { return m_AudioSettings.MasterVolume; }
    /// Sets the master volume (clamped to [0, 1]) on the listener and saves the settings.
    void SetMasterVolume(float volume);
    /// The settings as they are now.
    const AudioSettings& Settings() const { return m_AudioSettings; }

    /// Plays the clip of `id` as music unless music already plays; an id without a clip is
    /// logged as an error and nothing plays.
    void PlayMusic(SoundID id, bool loop);
    /// Plays `clip` as music, looping when `loop`, unless the music player already plays
    /// (whatever it plays keeps running).
    void PlayMusic(std::string_view clip, bool loop);
    /// Makes `id`'s clip the music: a track already playing keeps running when it is that clip
    /// and is stopped for it otherwise (the menu's loop after a match, the battle's at its
    /// start). An id without a clip is logged as an error and the music is left as it was.
    void SwitchMusic(SoundID id, bool loop);
    /// Stops the music.
    void StopMusic();
    /// Plays the clip of `id` once as an effect; nothing for None; an id without a clip is
    /// logged as an error.
    void PlayEffect(SoundID id);
    /// Plays `clip` once over earlier effects, unless the last effect began less than
    /// m_MinSoundInterval seconds (real time) ago.
    void PlayEffect(std::string_view clip);

    /// Builds the id-to-clip map from m_Sounds (a repeated id is logged and skipped).
    void Start() override;
    /// Loads and applies the saved settings (quiet defaults without a save manager).
    void OnEnable() override;
    /// Saves the settings when they were loaded from a save manager.
    void OnDisable() override;

private:
    void BuildClips();
    const std::string* ClipOf(SoundID id, const char* what);
    void Save();

    float m_LastSoundPlayTime = 0.0f; // real seconds of the last effect
    bool m_AnyEffectPlayed = false;   // the first effect is never rate-limited
    std::unordered_map<SoundID, std::string> m_Clips;
    bool m_ClipsBuilt = false; // m_Clips filled (on start, or on the first request before it)
    AudioSettings m_AudioSettings;
    bool m_SettingsLoaded = false; // true while the settings came from a save manager
};

} // namespace GameFlow
