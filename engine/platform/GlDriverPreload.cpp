/*
 * Loads libGL and, where a Mesa driver file is found, Mesa's GLX library and that driver too, on a
 * background thread. Start gathers the inputs and spawns the thread, which fills a heap-allocated
 * set of handles. The destructor joins the thread before it reads those handles, and that join is
 * the synchronisation between the two.
 */
#include "engine/platform/GlDriverPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <system_error>

namespace engine
{

namespace
{
// SDL opens GL as "libGL.so.1" on X11; the same flags, so its own dlopen is a count bump.
constexpr const char* kLibGl = "libGL.so.1";
// The dispatcher's vendor library for Mesa, which it loads at the first GLX call.
constexpr const char* kMesaGlx = "libGLX_mesa.so.0";
constexpr const char* kDriverName = "swrast_dri.so";

std::filesystem::path FolderOf(void* library)
{
    char origin[4096] = {};
    if (library == nullptr || dlinfo(library, RTLD_DI_ORIGIN, origin) != 0)
    {
        return {};
    }
    return origin;
}

bool NvidiaLoaded()
{
    std::error_code ignored;
    return std::filesystem::exists("/proc/driver/nvidia/version", ignored);
}
} // namespace

// With "/a:/b" the result is /a/swrast_dri.so; with an empty first entry and libGL in /usr/lib it
// is /usr/lib/dri/swrast_dri.so. Whether the file exists is left to the caller to check.
std::optional<std::filesystem::path> GlDriverPreload::MesaDriverFile(const std::string& driversPath,
                                                                     const std::filesystem::path& libGlFolder,
                                                                     bool nvidia)
{
    if (nvidia)
    {
        return std::nullopt;
    }
    const std::string first = driversPath.substr(0, driversPath.find(':'));
    if (!first.empty())
    {
        return std::filesystem::path(first) / kDriverName;
    }
    if (libGlFolder.empty())
    {
        return std::nullopt;
    }
    return libGlFolder / "dri" / kDriverName;
}

GlDriverPreload GlDriverPreload::Start()
{
    GlDriverPreload preload;
    // The thread gets a raw pointer to this heap block, so the address stays valid when the
    // preload object itself is moved.
    preload.m_Handles = std::make_unique<Handles>();
    const char* env = std::getenv("LIBGL_DRIVERS_PATH");
    const std::string driversPath = env ? env : "";
    const bool nvidia = NvidiaLoaded();
    preload.m_Thread = std::thread(
        [handles = preload.m_Handles.get(), driversPath, nvidia]
        {
            handles->gl = dlopen(kLibGl, RTLD_NOW | RTLD_LOCAL);
            const auto driver = MesaDriverFile(driversPath, FolderOf(handles->gl), nvidia);
            std::error_code ignored;
            if (handles->gl != nullptr && driver && std::filesystem::exists(*driver, ignored))
            {
                handles->glx = dlopen(kMesaGlx, RTLD_NOW | RTLD_LOCAL);
                // Mesa's loader opens its driver with these flags.
                handles->driver = dlopen(driver->c_str(), RTLD_NOW | RTLD_GLOBAL);
            }
        });
    return preload;
}

GlDriverPreload::~GlDriverPreload()
{
    // A moved-from or default-constructed object has no joinable thread and no handles, so both
    // blocks are skipped.
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
    if (m_Handles)
    {
        if (m_Handles->driver != nullptr)
        {
            dlclose(m_Handles->driver);
        }
        if (m_Handles->glx != nullptr)
        {
            dlclose(m_Handles->glx);
        }
        if (m_Handles->gl != nullptr)
        {
            dlclose(m_Handles->gl);
        }
    }
}

} // namespace engine
