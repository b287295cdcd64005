/*
 * Opens a mixer shared library at run time and fills a table of function pointers from its
 * symbols. Load looks in a per-file cache first; on a miss Open fills a fresh table, with Bind
 * looking up one symbol at a time. A table is cached only when every symbol was found, so callers
 * never receive a partly filled one.
 */
#include "engine/mixer/MixerLibrary.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <string>

namespace engine
{

namespace
{
template <typename F>
bool Bind(void* library, const char* name, F& entry, std::string& missing)
{
    entry = reinterpret_cast<F>(dlsym(library, name));
    // Only the first absent symbol is kept, so all lookups can run and be checked once at the end.
    if (entry == nullptr && missing.empty())
    {
        missing = name;
    }
    return entry != nullptr;
}

Result<const MixerLibrary*> Open(const char* file, MixerLibrary& mix)
{
    using R = Result<const MixerLibrary*>;
    // RTLD_NOW resolves the library's own references here, so an unresolved function fails the
    // load instead of a later call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* why = dlerror();
        return R::Fail(std::string("the sound library ") + file + " cannot be loaded: " + (why ? why : "unknown reason"));
    }
    std::string missing;
    Bind(library, "Mix_OpenAudio", mix.OpenAudio, missing);
    Bind(library, "Mix_QuerySpec", mix.QuerySpec, missing);
    Bind(library, "Mix_AllocateChannels", mix.AllocateChannels, missing);
    Bind(library, "Mix_QuickLoad_RAW", mix.QuickLoadRaw, missing);
    Bind(library, "Mix_FreeChunk", mix.FreeChunk, missing);
    Bind(library, "Mix_HaltChannel", mix.HaltChannel, missing);
    Bind(library, "Mix_CloseAudio", mix.CloseAudio, missing);
    Bind(library, "Mix_Playing", mix.Playing, missing);
    Bind(library, "Mix_Volume", mix.Volume, missing);
    Bind(library, "Mix_GroupAvailable", mix.GroupAvailable, missing);
    Bind(library, "Mix_PlayChannelTimed", mix.PlayChannelTimed, missing);
    if (!missing.empty())
    {
        // Pointers already bound into `mix` dangle after this; Load discards that table because
        // the result is a failure.
        dlclose(library);
        return R::Fail(std::string("the sound library ") + file + " has no " + missing);
    }
    return R::Ok(&mix);
}
} // namespace

// Loaded once per file and kept: a second backend (the tests make several) reuses it, and a
// failure is tried again next time (a library installed meanwhile is found).
Result<const MixerLibrary*> MixerLibrary::Load(const char* file)
{
    static std::map<std::string, std::unique_ptr<MixerLibrary>> loaded;
    if (auto it = loaded.find(file); it != loaded.end())
    {
        return Result<const MixerLibrary*>::Ok(it->second.get());
    }
    auto mix = std::make_unique<MixerLibrary>();
    auto opened = Open(file, *mix);
    if (opened)
    {
        // Moving the unique_ptr leaves the table at its address, so the pointer held in `opened`
        // stays valid.
        loaded.emplace(file, std::move(mix));
    }
    return opened;
}

} // namespace engine
