#pragma once

#include <cstdint>

namespace engine
{

/// One cell of a GridLayout, in index order (index = row × columns + column).
struct GridCell
{
    std::int32_t index = 0;  ///< position in the cell list
    std::int32_t column = 0; ///< along the grid's local +X
    std::int32_t row = 0;    ///< along the grid's local +Z
    bool visible = true;     ///< hidden cells are holes in the layout
};

/// The space a cell position is given in.
enum class GridSpace : std::uint8_t
{
    Local, ///< the grid object's local space
    World, ///< world space
};

} // namespace engine
