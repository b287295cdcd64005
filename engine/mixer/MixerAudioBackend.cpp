#include "engine/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine
{

struct MixerAudioBackend::Clip
{
    PcmClip pcm;
    Mix_Chunk* chunk = nullptr;
    ~Clip()
    {
        if (chunk)
        {
            Mix_FreeChunk(chunk);
        }
    }
};

// Voice ids pack the channel (low 8 bits) with a generation, never 0.
namespace
{
VoiceId MakeVoice(int channel, std::uint32_t generation)
{
    return (generation << 8) | static_cast<std::uint32_t>(channel + 1);
}
} // namespace

Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Create()
{
    using R = Result<std::unique_ptr<MixerAudioBackend>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return R::Fail(std::string("cannot start SDL audio: ") + SDL_GetError());
    }
    if (Mix_OpenAudio(ClipSynth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0)
    {
        std::string err = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return R::Fail(err);
    }
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    Mix_AllocateChannels(kChannels);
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
    // Synthesising every clip takes a good part of a start; it runs beside the rest of the start
    // and the clips are handed to the mixer when the first sound is asked for.
    b->m_Synthesis = std::async(std::launch::async, [] {
        std::vector<PcmClip> clips;
        for (const std::string_view name : ClipSynth::Names())
        {
            clips.push_back(ClipSynth::Make(name));
        }
        return clips;
    });
    return R::Ok(std::move(b));
}

// A clip that cannot be converted or handed over is left out with a message: the game plays on
// without that sound, as it does without a sound device.
void MixerAudioBackend::TakeClips() const
{
    if (!m_Synthesis.valid())
    {
        return;
    }
    for (PcmClip& pcm : m_Synthesis.get())
    {
        auto clip = std::make_unique<Clip>();
        clip->pcm = std::move(pcm);
        if (m_Convert && !ConvertClip(clip->pcm))
        {
            std::fprintf(stderr, "groundbreak: cannot convert sound '%s' to the device format: %s\n",
                         clip->pcm.name.c_str(), SDL_GetError());
            continue;
        }
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->pcm.samples.data()),
                                        static_cast<Uint32>(clip->pcm.samples.size() * sizeof(std::int16_t)));
        if (!clip->chunk)
        {
            std::fprintf(stderr, "groundbreak: cannot hand sound '%s' to the mixer: %s\n", clip->pcm.name.c_str(),
                         Mix_GetError());
            continue;
        }
        const std::uint32_t key = StringHash(clip->pcm.name).Value();
        m_Clips.emplace(key, std::move(clip));
    }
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
    if (m_Synthesis.valid())
    {
        m_Synthesis.wait();
    }
    Mix_HaltChannel(-1);
    m_Clips.clear();
    Mix_CloseAudio();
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

void MixerAudioBackend::ApplyVolume(int channel)
{
    const float v = m_Channels[static_cast<std::size_t>(channel)].volume * m_Master;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

VoiceId MixerAudioBackend::Play(StringHash id, std::string_view name, bool loop, float volume)
{
    (void)name;
    TakeClips();
    const auto it = m_Clips.find(id.Value());
    if (it == m_Clips.end() || !it->second->chunk)
    {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, it->second->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
    {
        return 0; // every channel is busy: the sound is dropped, as a phone would
    }
    m_Generation = (m_Generation + 1) & 0xFFFFFF;
    Channel& c = m_Channels[static_cast<std::size_t>(channel)];
    c.generation = m_Generation;
    c.volume = volume;
    ApplyVolume(channel);
    return MakeVoice(channel, m_Generation);
}

void MixerAudioBackend::Stop(VoiceId voice)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        Mix_HaltChannel(channel);
        m_Channels[static_cast<std::size_t>(channel)].generation = 0;
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume)
{
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        m_Channels[static_cast<std::size_t>(channel)].volume = volume;
        ApplyVolume(channel);
    }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const
{
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetMasterVolume(float volume)
{
    m_Master = std::clamp(volume, 0.0f, 1.0f);
    for (int c = 0; c < kChannels; ++c)
    {
        ApplyVolume(c);
    }
}

void MixerAudioBackend::Update(float realSeconds) { (void)realSeconds; }

} // namespace engine
