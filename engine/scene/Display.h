#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/WorldService.h"

#include <cstdint>

namespace engine
{

class World;

/// The surface a world is shown on: its size in pixels (the window's drawable area on the
/// desktop, a fixed size headless). Screen coordinates everywhere in the engine are pixels with
/// the origin at the bottom-left corner and y pointing up, the convention of OpenGL window
/// coordinates; a front end whose events count from the top flips y once when it injects them.
/// Ownership: a world service owned by the world; readers query it when they need the size.
class Display : public WorldService
{
public:
    /// Width of a display nobody has sized yet (a portrait phone-like window).
    static constexpr int kDefaultWidth = 540;
    /// Height of a display nobody has sized yet.
    static constexpr int kDefaultHeight = 960;

    /// Width in pixels (at least 1).
    int GetWidth() const { return m_Width; }
    /// Height in pixels (at least 1).
    int GetHeight() const { return m_Height; }
    /// Size in pixels as a vector.
    Vector2 GetSize() const { return {static_cast<float>(m_Width), static_cast<float>(m_Height)}; }
    /// Width divided by height.
    float GetAspect() const { return static_cast<float>(m_Width) / static_cast<float>(m_Height); }
    /// Sets the size in pixels; values below 1 count as 1 (a minimised window keeps a valid aspect).
    void SetSize(int width, int height);
    /// Counter bumped by every size change, for readers that cache derived values.
    std::uint32_t GetVersion() const { return m_Version; }

    /// The display of `world`, added on first use.
    static Display& Of(World& world);

private:
    int m_Width = kDefaultWidth;
    int m_Height = kDefaultHeight;
    std::uint32_t m_Version = 0;
};

} // namespace engine
