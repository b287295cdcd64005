#pragma once

#include "engine/core/StringHash.h"

#include <cstdint>
#include <string_view>

namespace engine
{

/// Names one playing sound of a backend; 0 is none.
using VoiceId = std::uint32_t;

/// What actually makes sound. Clips are named, never loaded by the engine: the backend
/// resolves a name to audio data (the desktop backend synthesises or loads them; the silent
/// backend only keeps time). Volumes are 0 to 1; a voice's volume is the source's volume
/// (0 while muted), and the master volume scales every voice. Ownership: owned by the
/// AudioSystem; it owns its voices.
class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    /// Starts clip `name` (hash `id`) at `volume`, looping when asked; returns its voice, or 0
    /// when the clip is unknown.
    virtual VoiceId Play(StringHash id, std::string_view name, bool loop, float volume) = 0;
    /// Readies clip `name` (hash `id`) before its first play, so that playing it allocates
    /// nothing (a backend whose clips are all ready from the start has nothing to do).
    virtual void Prepare(StringHash id, std::string_view name)
    {
        (void)id;
        (void)name;
    }
    /// Stops a voice (unknown or finished voices are ignored).
    virtual void Stop(VoiceId voice) = 0;
    /// Changes the volume of a playing voice.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// True while the voice plays (a looping voice plays until stopped, silent or not).
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Sets the master volume (the listener's).
    virtual void SetMasterVolume(float volume) = 0;
    /// Advances playback by `realSeconds` (once per frame, after the frame's work).
    virtual void Update(float realSeconds) = 0;
};

} // namespace engine
