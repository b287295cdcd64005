#pragma once

#include "app/icon/IconShape.h"
#include "engine/render/Bitmap.h"

#include <vector>

namespace app
{

/// Paints icon shapes into a square picture with anti-aliased edges (each shape's coverage of a
/// pixel is counted on a grid of sample points, then blended over what is below, as SVG
/// renderers do).
class IconRaster
{
public:
    /// `shapes` (back to front, drawn on a `grid` × `grid` design) at `size` × `size` pixels.
    static engine::Bitmap Render(const std::vector<IconShape>& shapes, float grid, int size);
};

} // namespace app
