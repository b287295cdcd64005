/*
 * Stores the display size and finds or creates the world's single Display service.
 */
#include "engine/scene/Display.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

void Display::SetSize(int width, int height)
{
    // Clamping comes before the comparison, so repeated 0 by 0 sizes bump the version at most
    // once.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == m_Width && height == m_Height)
    {
        return;
    }
    m_Width = width;
    m_Height = height;
    ++m_Version;
}

Display& Display::Of(World& world)
{
    if (auto* display = world.FindService<Display>())
    {
        return *display;
    }
    return world.EmplaceService<Display>();
}

} // namespace engine
