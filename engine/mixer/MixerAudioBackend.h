#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/mixer/ClipSynth.h"

#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine
{

/// Sound through SDL2_mixer. At start every clip of ClipSynth is synthesised on a thread of its
/// own and handed to the mixer when the first sound is played (or counted); a voice is a mixer channel tagged with a generation so that a finished voice never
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

    /// Number of clips loaded (waits for their synthesis).
    std::size_t ClipCount() const
    {
        TakeClips();
        return m_Clips.size();
    }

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
    void TakeClips() const;
    bool ConvertClip(PcmClip& pcm) const;
    void ApplyVolume(int channel);

    mutable std::future<std::vector<PcmClip>> m_Synthesis; // until the clips are taken
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<Clip>> m_Clips;
    bool m_Convert = false; // the device's format differs from the synthesis's
    std::uint16_t m_Format = 0;
    int m_Frequency = 0;
    int m_ChannelCount = 0;
    std::vector<Channel> m_Channels;
    std::uint32_t m_Generation = 0;
    float m_Master = 1.0f;
};

} // namespace engine
