#pragma once

#include "app/icon/IconShape.h"

#include <string>
#include <vector>

namespace app
{

/// Writes icon shapes as an SVG document whose view box is the design grid: one element per
/// shape, in order, with the rasteriser's meaning (rounded corners as `rx`, even-odd polygons).
class IconSvg
{
public:
    /// The SVG text of `shapes` on a `grid` × `grid` design.
    static std::string Write(const std::vector<IconShape>& shapes, float grid);
};

} // namespace app
