#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

/// The backend of headless runs: it plays nothing but keeps time, so sources start, loop and
/// finish exactly as they would with sound, and it records what was asked for so tests can
/// check it. Clips have the lengths given with DefineClip; any other clip plays for
/// kDefaultClipSeconds unless the backend is strict, in which case unknown clips fail to play
/// like a missing file would. A play allocates nothing once its clip has been defined, prepared
/// or played before. Ownership: owned by the AudioSystem.
class SilentAudioBackend : public AudioBackend
{
public:
    /// Length of clips nobody defined, seconds.
    static constexpr float kDefaultClipSeconds = 1.0f;
    /// Number of recent plays kept by GetRecentPlays.
    static constexpr std::size_t kHistory = 256;

    /// One request to play.
    struct PlayRecord
    {
        std::string_view clip; ///< clip name (the backend's own copy, valid while it lives)
        bool loop = false;     ///< looping
        float volume = 0.0f;   ///< voice volume at the start
    };

    /// Room for the voices the world's limits allow and the full play history.
    SilentAudioBackend();

    /// Declares clip `name` with a length of `seconds`.
    void DefineClip(std::string_view name, float seconds);
    /// With `strict`, clips that were not defined fail to play.
    void SetStrict(bool strict) { m_Strict = strict; }

    /// The most recent plays (at most kHistory), oldest first.
    const std::vector<PlayRecord>& GetRecentPlays() const { return m_Recent; }
    /// Number of plays of `name` since the start.
    int GetPlayCount(std::string_view name) const;
    /// Number of voices playing now.
    std::size_t GetVoiceCount() const { return m_Voices.size(); }
    /// Volume of a playing voice (0 for none).
    float GetVoiceVolume(VoiceId voice) const;
    /// The master volume.
    float GetMasterVolume() const { return m_Master; }

    VoiceId Play(StringHash id, std::string_view name, bool loop, float volume) override;
    void Prepare(StringHash id, std::string_view name) override { Known(id, name); }
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { m_Master = volume; }
    void Update(float realSeconds) override;

private:
    struct Voice
    {
        VoiceId id = 0;
        float length = 0.0f;
        float position = 0.0f;
        float volume = 0.0f;
        bool loop = false;
    };

    // Each clip asked for, by hash: its name is kept here once, so a play records the name
    // without copying it.
    struct Clip
    {
        std::string name;
        float length = kDefaultClipSeconds;
        bool defined = false;
        int plays = 0;
    };

    const Voice* Find(VoiceId voice) const;
    Clip& Known(StringHash id, std::string_view name);

    std::unordered_map<std::uint32_t, Clip> m_Clips;
    std::vector<Voice> m_Voices;
    std::vector<PlayRecord> m_Recent;
    VoiceId m_NextVoice = 1;
    float m_Master = 1.0f;
    bool m_Strict = false;
};

} // namespace engine
