#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/scene/WorldService.h"

#include <memory>

namespace engine
{

class World;

/// The sound of a world: the backend every AudioSource plays through and the listener's
/// master volume. Headless worlds use the SilentAudioBackend; the desktop front end installs
/// its own backend before anything plays. Ownership: a world service that owns its backend;
/// sources stop their voices when disabled, before the backend goes.
class AudioSystem : public WorldService
{
public:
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

    /// Advances the backend by the frame's real time.
    void OnFrameEnd() override;

private:
    World& m_World;
    std::unique_ptr<AudioBackend> m_Backend;
    float m_MasterVolume = 1.0f;
};

} // namespace engine
