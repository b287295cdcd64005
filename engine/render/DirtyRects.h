#pragma once

#include <array>
#include <cstddef>

namespace engine
{

/// A few rectangles of a square texel grid that together hold every rectangle added: the parts
/// of a map that something was drawn into, to be put back later. Rectangles that touch or lie
/// close are merged, and past kMax they fold into one another, so the set only ever grows
/// toward holding more. Ownership: a value.
class DirtyRects
{
public:
    /// Most rectangles kept apart.
    static constexpr std::size_t kMax = 8;
    /// Texels apart within which two rectangles merge.
    static constexpr int kNear = 8;

    /// A rectangle of texels, x0 ≤ x < x1, y0 ≤ y < y1.
    struct Rect
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    /// Forgets every rectangle.
    void Clear() { m_Count = 0; }
    /// Adds a rectangle, cut to a `size` × `size` grid (nothing when it lies outside).
    void Add(Rect r, int size);
    /// Number of rectangles held.
    std::size_t Count() const { return m_Count; }
    /// The i-th rectangle (i < Count()).
    const Rect& operator[](std::size_t i) const { return m_Rects[i]; }

private:
    static bool Near(const Rect& a, const Rect& b);
    static Rect Union(const Rect& a, const Rect& b);

    std::array<Rect, kMax> m_Rects{};
    std::size_t m_Count = 0;
};

} // namespace engine
