#include "engine/mixer/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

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
    for (const std::string_view name : ClipSynth::Names())
    {
        auto clip = std::make_unique<Clip>();
        clip->pcm = ClipSynth::Make(name);
        if (freq != ClipSynth::kSampleRate || format != AUDIO_S16SYS || channels != 2)
        {
            // The device chose another format: let SDL convert the synthesised samples.
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, ClipSynth::kSampleRate, format, static_cast<Uint8>(channels),
                                  freq) < 0)
            {
                return R::Fail(std::string("cannot convert sound to the device format: ") + SDL_GetError());
            }
            const auto bytes = static_cast<int>(clip->pcm.samples.size() * sizeof(std::int16_t));
            std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
            std::copy_n(reinterpret_cast<const std::uint8_t*>(clip->pcm.samples.data()), bytes, data.data());
            cvt.len = bytes;
            cvt.buf = data.data();
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            {
                return R::Fail(std::string("cannot convert sound to the device format: ") + SDL_GetError());
            }
            data.resize(static_cast<std::size_t>(cvt.len_cvt));
            clip->pcm.samples.assign(reinterpret_cast<const std::int16_t*>(data.data()),
                                     reinterpret_cast<const std::int16_t*>(data.data()) + data.size() / 2);
        }
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->pcm.samples.data()),
                                        static_cast<Uint32>(clip->pcm.samples.size() * sizeof(std::int16_t)));
        if (!clip->chunk)
        {
            return R::Fail("cannot hand clip '" + std::string(name) + "' to the mixer: " + Mix_GetError());
        }
        b->m_Clips.emplace(StringHash(name).Value(), std::move(clip));
    }
    return R::Ok(std::move(b));
}

MixerAudioBackend::~MixerAudioBackend()
{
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
