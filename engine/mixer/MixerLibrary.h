#pragma once

#include "engine/core/Result.h"

#include <SDL_mixer.h>

namespace engine
{

/// SDL2_mixer, loaded when sound is first opened rather than linked: the library and the ~35
/// decoders and sound servers it pulls in (none of which the game's synthesised clips need)
/// would otherwise be mapped and relocated before `main` on every start, headless ones too.
/// Only this folder sees it. Ownership: the library stays loaded for the process's life (the
/// mixer's audio thread runs its code until the device is closed).
struct MixerLibrary
{
    /// The library's file name (its soname).
    static constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;                 ///< Mix_OpenAudio
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;                 ///< Mix_QuerySpec
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;   ///< Mix_AllocateChannels
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;          ///< Mix_QuickLoad_RAW
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;                 ///< Mix_FreeChunk
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;             ///< Mix_HaltChannel
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;               ///< Mix_CloseAudio
    decltype(&Mix_Playing) Playing = nullptr;                     ///< Mix_Playing
    decltype(&Mix_Volume) Volume = nullptr;                       ///< Mix_Volume
    decltype(&Mix_GroupAvailable) GroupAvailable = nullptr;       ///< Mix_GroupAvailable
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;   ///< Mix_PlayChannelTimed

    /// The library of file `file` (kFile, or another for a test), loaded on first use; the
    /// message names the file and the loader's reason, or the entry point it lacks.
    static Result<const MixerLibrary*> Load(const char* file = kFile);
};

} // namespace engine
