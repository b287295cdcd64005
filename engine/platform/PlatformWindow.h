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

/// A rectangle of the desktop in screen points (origin top left, y down).
struct ScreenArea
{
    int x = 0;      ///< left edge
    int y = 0;      ///< top edge
    int width = 0;  ///< extent to the right
    int height = 0; ///< extent downwards
};

/// The frame the window manager draws around a window's client area, in points.
struct WindowBorders
{
    int top = 0;    ///< title bar
    int left = 0;   ///< left edge
    int bottom = 0; ///< bottom edge
    int right = 0;  ///< right edge
};

/// How the window opens.
struct WindowSettings
{
    std::string title = "groundbreak"; ///< title bar text
    std::string appId;       ///< id docks group the window by (the desktop entry's); empty: SDL's own
    WindowIcon icon;         ///< the window's icon; empty: the window manager's default
    int width = 540;         ///< client width in screen points (portrait phone)
    int height = 960;        ///< client height in screen points
    bool hidden = false;     ///< opens hidden (shown later with Show; never for off-screen rendering)
    bool vsync = true;       ///< wait for the display between frames
    bool fullscreen = false; ///< start fullscreen (desktop resolution)
};

/// The largest portrait window of aspect `aspectWidth` : `aspectHeight` whose client area and
/// `borders` fit `usable` (points, at least `minimumWidth` wide); out-params its client size.
void FitPortrait(const ScreenArea& usable, const WindowBorders& borders, int aspectWidth, int aspectHeight,
                 int minimumWidth, int& outWidth, int& outHeight);

/// An SDL2 window with a current OpenGL 3.3 core context. Ownership: owns the window, the
/// context and the opened game controllers; SDL's video and controller subsystems stay up
/// while one exists. One per process.
class PlatformWindow
{
public:
    /// Opens the window; the message names what SDL or the driver refused.
    static Result<std::unique_ptr<PlatformWindow>> Create(const WindowSettings& settings);
    /// Names the window's app id to SDL through the environment (`Create` does it too): call it
    /// before starting threads that read the environment, which setting it must not race.
    static void ClaimAppId(const std::string& appId);
    ~PlatformWindow();
    PlatformWindow(const PlatformWindow&) = delete;
    PlatformWindow& operator=(const PlatformWindow&) = delete;

    /// Appends every pending event to `out`.
    void PollEvents(std::vector<PlatformEvent>& out);
    /// Starts watching for gamepads (those plugged in already then arrive as connections); the
    /// window opens without, so a start does not wait for the device scan. Once is enough.
    Status OpenPads();
    /// Shows the frame drawn into the default framebuffer.
    void SwapBuffers();
    /// Switches to desktop fullscreen or back to the window.
    void SetFullscreen(bool fullscreen);
    /// True while fullscreen.
    bool IsFullscreen() const { return m_Fullscreen; }
    /// Shows a window opened hidden.
    void Show();
    /// The usable area (taskbars left out) of the display the window is on.
    ScreenArea UsableArea() const;
    /// The window manager's frame around the client area (zeros until the window is shown).
    WindowBorders Borders() const;
    /// The client area's size and its top-left corner on the desktop, in points.
    ScreenArea ClientArea() const;
    /// Resizes the client area to `width` × `height` points.
    void SetSize(int width, int height);
    /// Moves the client area's top-left corner to (`x`, `y`) on the desktop, in points.
    void SetPosition(int x, int y);
    /// Centres the window on its display.
    void Centre();
    /// The smallest client size the window may be given, in points.
    static constexpr int kMinimumWidth = 270;
    /// The smallest client height, in points.
    static constexpr int kMinimumHeight = 270;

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
