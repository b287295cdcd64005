#pragma once

#include "engine/core/Color.h"

#include <vector>

namespace app
{

/// A point of the icon's design grid (x right, y down, the grid's units).
struct IconPoint
{
    float x = 0.0f; ///< grid units from the left edge
    float y = 0.0f; ///< grid units from the top edge
};

/// One filled shape of the icon, in the design grid's units. The rasteriser and the SVG writer
/// read the same list, so the PNGs and the scalable icon show one picture. Ownership: a value.
struct IconShape
{
    enum class Kind
    {
        RoundedRect, ///< `origin` is the top-left corner, `size` the extent, `radius` the corners'
        Circle,      ///< `origin` is the centre, `radius` the radius
        Polygon,     ///< `points` are the corners in order (even-odd fill)
    };

    Kind kind = Kind::Circle;       ///< which geometry the fields below describe
    engine::Color fill;             ///< straight-alpha colour
    IconPoint origin;               ///< corner or centre, by kind
    IconPoint size;                 ///< rectangle width and height
    float radius = 0.0f;            ///< corner or circle radius, grid units
    std::vector<IconPoint> points;  ///< polygon corners

    /// A rectangle with corners rounded by `radius` (clamped to half the shorter side).
    static IconShape RoundedRect(IconPoint topLeft, IconPoint extent, float radius, engine::Color fill);
    /// A disc.
    static IconShape Circle(IconPoint centre, float radius, engine::Color fill);
    /// A polygon of three or more corners.
    static IconShape Polygon(std::vector<IconPoint> corners, engine::Color fill);

    /// True when `p` (grid units) lies inside the shape.
    bool Contains(IconPoint p) const;
    /// The top-left corner of the shape's bounding box.
    IconPoint BoundsMin() const;
    /// The bottom-right corner of the shape's bounding box.
    IconPoint BoundsMax() const;
};

} // namespace app
