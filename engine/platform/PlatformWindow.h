#pragma once

#include "engine/core/Result.h"
#include "engine/platform/PlatformEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

/// A picture for the window manager to show for the window (task bar, switcher, title bar).
struct WindowIcon
{
    int width = 0;                  ///< pixels
    int height = 0;                 ///< pixels
    std::vector<std::uint8_t> rgba; ///< width × height × 4 bytes, rows top to bottom, straight alpha
};

/// How the window opens.
struct WindowSettings
{
    std::string title = "groundbreak"; ///< title bar text
    std::string appId;                 ///< id docks group the window by (the desktop entry's); empty: SDL's own
    WindowIcon icon;                   ///< the window's icon; empty: the window manager's default
    int width = 540;                   ///< client width in screen points (portrait phone)
    int height = 960;                  ///< client height in screen points
    bool hidden = false;               ///< never shown (off-screen rendering, benchmarks)
    bool vsync = true;                 ///< wait for the display between frames
    bool fullscreen = false;           ///< start fullscreen (desktop resolution)
};

/// An SDL2 window with a current OpenGL 3.3 core context. Ownership: owns the window, the
/// context and the opened game controllers; SDL's video and controller subsystems stay up
/// while one exists. One per process.
class PlatformWindow
{
public:
    /// Opens the window; the message names what SDL or the driver refused.
    static Result<std::unique_ptr<PlatformWindow>> Create(const WindowSettings& settings);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    /// Appends every pending event to `out`; F11 also toggles fullscreen here.
    void PollEvents(std::vector<PlatformEvent>& out);
    /// Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    /// Switches between windowed and desktop fullscreen.
    void ToggleFullscreen();
    /// True while fullscreen.
    bool IsFullscreen() const { return m_Fullscreen; }

    /// Drawable width in pixels (larger than the window's points on high-DPI screens).
    int DrawableWidth() const;
    /// Drawable height in pixels.
    int DrawableHeight() const;
    /// Seconds since the window opened (monotonic, high resolution).
    double Seconds() const;
    /// Sleeps until Seconds() reaches `seconds` (returns at once when it already has).
    void WaitUntil(double seconds) const;
    /// The GL driver's renderer string, for logs ("llvmpipe …").
    std::string RendererName() const;

private:
    struct Impl;
    explicit PlatformWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
    bool m_Fullscreen = false;
};

} // namespace engine
