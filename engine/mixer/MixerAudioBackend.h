#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"
#include "engine/mixer/ClipSynth.h"

#include <cstdint>
#include <future>
#include <thread>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

struct MixerLibrary;

/// Sound through SDL2_mixer (loaded when the first backend is made, see MixerLibrary). When it is
/// made every clip of ClipSynth is synthesised on a thread of its own, in ClipSynth's order, and
/// each is handed to the mixer when first played (waiting for that clip only) or counted; a voice is a mixer
/// channel tagged with a generation so that a finished voice never controls the next sound on
/// its channel.
///
/// The mixer adds channels up and clamps the sum, so several loud sounds at once would clip.
/// The backend therefore keeps headroom: it knows each clip's peak, and whenever the peaks of
/// what plays (each at its volume and the master volume) add up past full scale, every channel
/// is turned down together until they fit — at once when a sound starts, and back up gently
/// (kReleasePerSecond) once sounds end, so the music does not jump. Ownership: owns the audio
/// device, the clips and the channels; one per process.
class MixerAudioBackend : public AudioBackend
{
public:
    /// The start of the failure message when no audio device could be opened.
    static constexpr std::string_view kNoDevice = "no audio device";

    /// Loads SDL2_mixer, opens the default audio device and starts making every clip; the
    /// message says why it failed (beginning with kNoDevice when there is no device to play
    /// on; naming the library when it cannot be loaded). The audio
    /// libraries' own error printing is kept off the terminal.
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
    /// The peak of clip `name` as a share of full scale (0 for an unknown clip; waits for the
    /// synthesis).
    float ClipPeak(std::string_view name) const;
    /// The factor every channel is turned down by now to keep the sum below full scale (1: none).
    float HeadroomGain() const { return m_Gain; }
    /// The sum of the peaks of what plays, as it reaches the output (at most 1 once settled).
    float OutputPeak() const;

    /// Mixer channels (voices playing at once).
    static constexpr int kChannels = 32;
    /// How fast the headroom gain comes back up once sounds end (share of full per second).
    static constexpr float kReleasePerSecond = 1.5f;

private:
    struct Clip;
    struct Channel
    {
        std::uint32_t generation = 0;
        float volume = 1.0f;
        float peak = 0.0f;
    };
    explicit MixerAudioBackend(const MixerLibrary& mix);
    int ChannelOf(VoiceId voice) const;
    void TakeClips() const;
    void TakeClip(std::uint32_t key) const;
    void Adopt(PcmClip pcm) const;
    bool ConvertClip(PcmClip& pcm) const;
    float Loudness() const;
    void ApplyVolume(int channel);
    void ApplyAll();
    void TightenHeadroom();

    const MixerLibrary& m_Mix;
    struct Pending
    {
        std::uint32_t key = 0;     // hash of the clip's name
        std::future<PcmClip> clip; // ready once the synthesis thread made it
    };
    mutable std::vector<Pending> m_Pending; // clips not handed to the mixer yet
    std::thread m_Synthesis;
    mutable std::unordered_map<std::uint32_t, std::unique_ptr<Clip>> m_Clips;
    bool m_Convert = false; // the device's format differs from the synthesis's
    std::uint16_t m_Format = 0;
    int m_Frequency = 0;
    int m_ChannelCount = 0;
    std::vector<Channel> m_Channels;
    std::uint32_t m_Generation = 0;
    float m_Master = 1.0f;
    float m_Gain = 1.0f;
};

} // namespace engine
