#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

/// The crack pattern drawn over damaged tile tops, baked once into a small tileable image: for
/// each point of a square of `period` × `period` random cells, the distance to the nearest
/// border between two cells (how far the point is from being as close to a second cell's
/// centre as to its own). Shaders read it instead of searching nine cells per pixel.
/// Ownership: a value.
class CrackMap
{
public:
    /// Bakes a map of `period` cells a side at `texelsPerCell` texels per cell.
    static CrackMap Bake(int period = 8, int texelsPerCell = 32);

    /// Texels per side.
    int Size() const { return m_Size; }
    /// Cells per side; the pattern repeats after this many cells.
    int Period() const { return m_Period; }
    /// Border distance (cells) that the texel value 255 stands for; larger distances clamp to it.
    static constexpr float kRange = 0.125f;
    /// One byte per texel, rows of Size() from the bottom.
    const std::vector<std::uint8_t>& Texels() const { return m_Texels; }

    /// The border distance (cells) at a point given in cells, wrapped into the period; exact,
    /// unclamped (what each texel samples).
    float EdgeDistance(float x, float y) const;

private:
    void BakeCell(int cx, int cy, int texelsPerCell);

    int m_Size = 0;
    int m_Period = 0;
    std::vector<float> m_Points; // x, y of each cell's random centre in the cell, row by row
    std::vector<std::uint8_t> m_Texels;
};

} // namespace engine
