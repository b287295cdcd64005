#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundCueLog.h"
#include "engine/audio/VoiceTable.h"
#include "engine/scene/WorldService.h"

#include <memory>
#include <string_view>

namespace engine
{

class World;

/// The sound of a world: the backend every AudioSource plays through, the listener's master
/// volume, and the limits on voices sounding at once (VoiceTable). Every voice is started,
/// turned and stopped here, so the limits see all of them and, when asked, a SoundCueLog lists
/// what became audible frame by frame. Headless worlds use the SilentAudioBackend; the desktop
/// front end installs its own backend before anything plays. Ownership: a world service that
/// owns its backend and cue log; sources stop their voices when disabled, before the backend
/// goes.
class AudioSystem : public WorldService
{
public:
    /// How a request to play ended.
    struct PlayResult
    {
        VoiceId voice = 0;    ///< the voice, 0 when nothing plays
        bool dropped = false; ///< nothing plays because of the voice limits (not an unknown clip)
    };

    /// Creates the audio of `world` with `backend` (silent when null).
    explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    /// The audio of `world`, added with a silent backend on first use.
    static AudioSystem& Of(World& world);

    /// The backend.
    AudioBackend& Backend() { return *m_Backend; }
    /// Replaces the backend (voices of the old one are dropped; do it before playing).
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// The listener's master volume, 0 to 1.
    float GetMasterVolume() const { return m_MasterVolume; }
    /// Sets the master volume (clamped to [0, 1]).
    void SetMasterVolume(float volume);

    /// Starts `clip` at `volume` (0 to 1), looping when asked, within the voice limits.
    PlayResult Play(std::string_view clip, bool loop, float volume);
    /// Readies `clip` at set-up, so that its first play in the middle of a match allocates nothing.
    void Prepare(std::string_view clip) { m_Backend->Prepare(StringHash(clip), clip); }
    /// Stops a voice (unknown or finished voices are ignored).
    void Stop(VoiceId voice);
    /// Changes the volume of a playing voice (0 to 1).
    void SetVolume(VoiceId voice, float volume);
    /// True while the voice plays.
    bool IsPlaying(VoiceId voice) const;
    /// Voices sounding or silent but running (finished ones are forgotten at the next Play).
    std::size_t VoiceCount() const { return m_Voices.Count(); }

    /// Starts listing cues from now on (kept until the world goes); returns the log.
    SoundCueLog& StartCueLog();
    /// The cue log, or null when none was started.
    const SoundCueLog* CueLog() const { return m_CueLog.get(); }

    /// Advances the backend by the frame's real time.
    void OnFrameEnd() override;

private:
    void NoteAudible(VoiceTable::Entry& entry, std::string_view clip);

    World& m_World;
    std::unique_ptr<AudioBackend> m_Backend;
    std::unique_ptr<SoundCueLog> m_CueLog;
    VoiceTable m_Voices;
    float m_MasterVolume = 1.0f;
};

} // namespace engine
