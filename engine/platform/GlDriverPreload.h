#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace engine
{

/// Loads the system's OpenGL libraries on a thread of its own while the rest of the start goes
/// on, so that opening the window's GL context later finds them loaded. Loading Mesa's driver
/// (and the LLVM it links) is mostly the dynamic loader relocating ~140 MB of libraries: a
/// good part of a start, spent on one core while the others wait. Nothing here is needed for
/// correctness: a library that is missing or fails to load is left to the window's own
/// loading, which reports it. Ownership: owns the thread (joined when destroyed) and its
/// references to the libraries (dropped then; the window's GL keeps its own).
class GlDriverPreload
{
public:
    /// Starts loading on a new thread.
    static GlDriverPreload Start();
    GlDriverPreload() = default;
    ~GlDriverPreload();
    GlDriverPreload(GlDriverPreload&&) noexcept = default;
    GlDriverPreload& operator=(GlDriverPreload&&) = delete;
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    /// The Mesa driver file worth loading ahead: the first folder of `driversPath` (Mesa's
    /// LIBGL_DRIVERS_PATH, may be empty) or else the `dri` folder beside `libGlFolder` (where
    /// libGL was found), with the software rasteriser's name — Mesa builds every driver into
    /// one file, so loading it under one name loads it for all. Nothing while `nvidia` (the
    /// proprietary driver is loaded, and it brings its own GL).
    static std::optional<std::filesystem::path> MesaDriverFile(const std::string& driversPath,
                                                               const std::filesystem::path& libGlFolder,
                                                               bool nvidia);

private:
    struct Handles
    {
        void* gl = nullptr;
        void* glx = nullptr;
        void* driver = nullptr;
    };
    std::thread m_Thread;
    std::unique_ptr<Handles> m_Handles;
};

} // namespace engine
