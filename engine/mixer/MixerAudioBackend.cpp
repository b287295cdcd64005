#include "engine/mixer/MixerAudioBackend.h"

#include "engine/mixer/MixerLibrary.h"

#include <SDL.h>

#ifdef GB_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine
{

struct MixerAudioBackend::Clip
{
    const MixerLibrary& mix;
    PcmClip pcm;
    Mix_Chunk* chunk = nullptr;
    float peak = 0.0f;
    explicit Clip(const MixerLibrary& library) : mix(library) {}
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip()
    {
        if (chunk)
        {
            mix.FreeChunk(chunk);
        }
    }
};

namespace
{

// Voice ids pack the channel (low 8 bits) with a generation, never 0.
VoiceId MakeVoice(int channel, std::uint32_t generation)
{
    return (generation << 8) | static_cast<std::uint32_t>(channel + 1);
}

#ifdef GB_HAVE_ALSA
// ALSA writes each failed step of opening a device straight to standard error — eight lines on
// a machine without a sound card — before SDL reports the failure itself. The handler is
// process-wide and also reaches the copy of ALSA that SDL loads at run time (the same library).
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void KeepAudioLibrariesQuiet()
{
#ifdef GB_HAVE_ALSA
    snd_lib_error_set_handler(&QuietAlsa);
#endif
}

float PeakOf(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t s : samples)
    {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return static_cast<float>(peak) / 32767.0f;
}

} // namespace

MixerAudioBackend::MixerAudioBackend(const MixerLibrary& mix) : m_Mix(mix) {}

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Create()
{
    using R = Result<std::unique_ptr<MixerAudioBackend>>;
    const Result<const MixerLibrary*> library = MixerLibrary::Load();
    if (!library)
    {
        return R::Fail(library.Error());
    }
    const MixerLibrary& mix = *library.Value();
    KeepAudioLibrariesQuiet();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return R::Fail(std::string(kNoDevice) + " (" + SDL_GetError() + ")");
    }
    if (mix.OpenAudio(ClipSynth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0)
    {
        std::string err = std::string(kNoDevice) + " (" + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail(err);
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    mix.QuerySpec(&freq, &format, &channels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(mix));
    mix.AllocateChannels(kChannels);
    b->m_Channels.resize(kChannels);
    b->m_Convert = freq != ClipSynth::kSampleRate || format != AUDIO_S16SYS || channels != 2;
    if (b->m_Convert)
    {
        // The device chose another format: SDL converts the synthesised samples.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, ClipSynth::kSampleRate, format, static_cast<Uint8>(channels),
                              freq) < 0)
        {
            return R::Fail(std::string("cannot convert sound to the device format: ") + SDL_GetError());
        }
        b->m_Format = format;
        b->m_Frequency = freq;
        b->m_ChannelCount = channels;
    }
    // Synthesising every clip takes a quarter of a second on one core; it runs beside the game,
    // short sounds first, and a sound asked for meanwhile waits only until its own clip is made.
    std::vector<std::promise<PcmClip>> made(ClipSynth::Names().size());
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        b->m_Pending.push_back({StringHash(ClipSynth::Names()[i]).Value(), made[i].get_future()});
    }
    b->m_Synthesis = std::thread(
        [made = std::move(made)]() mutable
        {
            for (std::size_t i = 0; i < made.size(); ++i)
            {
                made[i].set_value(ClipSynth::Make(ClipSynth::Names()[i]));
            }
        });
    return R::Ok(std::move(b));
}

void MixerAudioBackend::TakeClips() const
{
    for (Pending& pending : m_Pending)
    {
        Adopt(pending.clip.get());
    }
    m_Pending.clear();
}

void MixerAudioBackend::TakeClip(std::uint32_t key) const
{
    const auto it =
        std::find_if(m_Pending.begin(), m_Pending.end(), [key](const Pending& p) { return p.key == key; });
    if (it != m_Pending.end())
    {
        Adopt(it->clip.get());
        m_Pending.erase(it);
    }
}

// A clip that cannot be converted or handed over is left out with a message: the game plays on
// without that sound, as it does without a sound device.
void MixerAudioBackend::Adopt(PcmClip pcm) const
{
    auto clip = std::make_unique<Clip>(m_Mix);
    clip->pcm = std::move(pcm);
    // Measured before any conversion: the peak is the clip's, as a share of full scale.
    clip->peak = PeakOf(clip->pcm.samples);
    if (m_Convert && !ConvertClip(clip->pcm))
    {
        std::fprintf(stderr, "groundbreak: cannot convert sound '%s' to the device format: %s\n",
                     clip->pcm.name.c_str(), SDL_GetError());
        return;
    }
    clip->chunk = m_Mix.QuickLoadRaw(reinterpret_cast<Uint8*>(clip->pcm.samples.data()),
                                    static_cast<Uint32>(clip->pcm.samples.size() * sizeof(std::int16_t)));
    if (!clip->chunk)
    {
        std::fprintf(stderr, "groundbreak: cannot hand sound '%s' to the mixer: %s\n", clip->pcm.name.c_str(),
                     SDL_GetError());
        return;
    }
    const std::uint32_t key = StringHash(clip->pcm.name).Value();
    m_Clips.emplace(key, std::move(clip));
}

bool MixerAudioBackend::ConvertClip(PcmClip& pcm) const
{
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, ClipSynth::kSampleRate, m_Format, static_cast<Uint8>(m_ChannelCount),
                          m_Frequency) < 0)
    {
        return false;
    }
    const auto bytes = static_cast<int>(pcm.samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(pcm.samples.data()), bytes, data.data());
    cvt.len = bytes;
    cvt.buf = data.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
    {
        return false;
    }
    data.resize(static_cast<std::size_t>(cvt.len_cvt));
    pcm.samples.assign(reinterpret_cast<const std::int16_t*>(data.data()),
                       reinterpret_cast<const std::int16_t*>(data.data()) + data.size() / 2);
    return true;
}

MixerAudioBackend::~MixerAudioBackend()
{
    if (m_Synthesis.joinable())
    {
        m_Synthesis.join();
    }
    m_Mix.HaltChannel(-1);
    m_Clips.clear();
    m_Mix.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const
{
    const int channel = static_cast<int>(voice & 0xFF) - 1;
    if (voice == 0 || channel < 0 || channel >= kChannels)
    {
        return -1;
    }
    return m_Channels[static_cast<std::size_t>(channel)].generation == (voice >> 8) ? channel : -1;
}

float MixerAudioBackend::ClipPeak(std::string_view name) const
{
    TakeClips();
    const auto it = m_Clips.find(StringHash(name).Value());
    return it == m_Clips.end() ? 0.0f : it->second->peak;
}

// The sum of the peaks of what plays, at each channel's volume and the master volume, before
// the headroom gain: what the mixer's sum could reach at worst.
float MixerAudioBackend::Loudness() const
{
    float sum = 0.0f;
    for (int c = 0; c < kChannels; ++c)
    {
        const Channel& channel = m_Channels[static_cast<std::size_t>(c)];
        if (channel.generation != 0 && m_Mix.Playing(c) != 0)
        {
            sum += channel.volume * channel.peak;
        }
    }
    return sum * m_Master;
}

float MixerAudioBackend::OutputPeak() const
{
    return Loudness() * m_Gain;
}

void MixerAudioBackend::ApplyVolume(int channel)
{
    const float v = m_Channels[static_cast<std::size_t>(channel)].volume * m_Master * m_Gain;
    m_Mix.Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::ApplyAll()
{
    for (int c = 0; c < kChannels; ++c)
    {
        ApplyVolume(c);
    }
}

// Turns everything down at once when what plays would add up past full scale.
void MixerAudioBackend::TightenHeadroom()
{
    const float loudness = Loudness();
    const float target = loudness > 1.0f ? 1.0f / loudness : 1.0f;
    if (target < m_Gain)
    {
        m_Gain = target;
        ApplyAll();
    }
}

VoiceId MixerAudioBackend::Play(StringHash id, std::string_view name, bool loop, float volume)
{
    (void)name;
    if (!m_Pending.empty())
    {
        TakeClip(id.Value());
    }
    const auto it = m_Clips.find(id.Value());
    if (it == m_Clips.end() || !it->second->chunk)
    {
        return 0;
    }
    // The channel is chosen and turned to its volume before the sound starts, so the mixer
    // never plays its first samples at the previous sound's volume.
    const int channel = m_Mix.GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels)
    {
        return 0; // every channel is busy: the sound is dropped, as a phone would
    }
    m_Generation = (m_Generation + 1) & 0xFFFFFF;
    Channel& c = m_Channels[static_cast<std::size_t>(channel)];
    c.generation = m_Generation;
    c.volume = volume;
    c.peak = it->second->peak;
    // Counted as playing from here on, so the headroom makes room for it before it sounds.
    const float loudness = Loudness() + volume * c.peak * m_Master;
    const float target = loudness > 1.0f ? 1.0f / loudness : 1.0f;
    if (target < m_Gain)
    {
        m_Gain = target;
        ApplyAll();
    }
    else
    {
        ApplyVolume(channel);
    }
    if (m_Mix.PlayChannelTimed(channel, it->second->chunk, loop ? -1 : 0, -1) != channel)
    {
        c.generation = 0;
        return 0;
    }
    return MakeVoice(channel, m_Generation);
}

void MixerAudioBackend::Stop(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        m_Mix.HaltChannel(channel);
        m_Channels[static_cast<std::size_t>(channel)].generation = 0;
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        m_Channels[static_cast<std::size_t>(channel)].volume = volume;
        ApplyVolume(channel);
        TightenHeadroom();
    }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const
{
    const int channel = ChannelOf(voice);
    return channel >= 0 && m_Mix.Playing(channel) != 0;
}

void MixerAudioBackend::SetMasterVolume(float volume)
{
    m_Master = std::clamp(volume, 0.0f, 1.0f);
    ApplyAll();
    TightenHeadroom();
}

// Once sounds end the sum has room again: the gain climbs back at kReleasePerSecond.
void MixerAudioBackend::Update(float realSeconds)
{
    const float loudness = Loudness();
    const float target = loudness > 1.0f ? 1.0f / loudness : 1.0f;
    const float gain =
        target < m_Gain ? target : std::min(target, m_Gain + kReleasePerSecond * std::max(realSeconds, 0.0f));
    if (gain != m_Gain)
    {
        m_Gain = gain;
        ApplyAll();
    }
}

} // namespace engine
