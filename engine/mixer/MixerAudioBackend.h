#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/mixer/ClipSynth.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine
{

/// Sound through SDL2_mixer. At start every clip of ClipSynth is synthesised and handed to the
/// mixer; a voice is a mixer channel tagged with a generation so that a finished voice never
/// controls the next sound on its channel. Ownership: owns the audio device, the clips and
/// the channels; one per process.
class MixerAudioBackend : public AudioBackend
{
public:
    /// Opens the default audio device and makes every clip; the message says why it failed.
    static Result<std::unique_ptr<MixerAudioBackend>> Create();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    VoiceId Play(StringHash id, std::string_view name, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void Update(float realSeconds) override;

    /// Number of clips loaded.
    std::size_t ClipCount() const { return m_Clips.size(); }

    /// Mixer channels (voices playing at once).
    static constexpr int kChannels = 32;

private:
    struct Clip;
    struct Channel
    {
        std::uint32_t generation = 0;
        float volume = 1.0f;
    };
    MixerAudioBackend() = default;
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel);

    std::unordered_map<std::uint32_t, std::unique_ptr<Clip>> m_Clips;
    std::vector<Channel> m_Channels;
    std::uint32_t m_Generation = 0;
    float m_Master = 1.0f;
};

} // namespace engine
