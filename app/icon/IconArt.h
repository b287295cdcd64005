#pragma once

#include "app/icon/IconShape.h"
#include "engine/platform/PlatformWindow.h"

#include <vector>

// The build sets the id once (cmake/GbInstall.cmake) for the desktop entry's file name, the
// AppStream id, the icon's theme name and the window's app id.
#ifndef GB_DESKTOP_ID
#define GB_DESKTOP_ID "org.groundbreak.Groundbreak"
#endif

namespace app
{

/// The game's icon: a bomb with a lit fuse over one blue and one red ground tile, on a rounded
/// sky-coloured square. One description serves the installed PNGs, the SVG and the window icon.
class IconArt
{
public:
    static constexpr float kGrid = 64.0f;                 ///< the design grid's width and height, in its units
    static constexpr const char* kDesktopId = GB_DESKTOP_ID; ///< desktop entry id = icon name = window app id

    /// The shapes, back to front.
    static const std::vector<IconShape>& Shapes();
    /// The icon at `size` × `size` pixels for the window manager.
    static engine::WindowIcon ForWindow(int size);
};

} // namespace app
