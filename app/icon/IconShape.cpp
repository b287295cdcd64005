/*
 * Makes the icon's shapes and answers whether a point lies inside one and which box encloses it.
 * The factory functions set the kind and the fields that kind uses, and the queries switch on the
 * kind to pick the fields to read. The box must enclose every point that Contains accepts, because
 * the rasteriser samples nothing beyond it.
 */
#include "app/icon/IconShape.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace app
{

IconShape IconShape::RoundedRect(IconPoint topLeft, IconPoint extent, float radius, engine::Color fill)
{
    IconShape s;
    s.kind = Kind::RoundedRect;
    s.origin = topLeft;
    s.size = extent;
    // A 25 by 22 rectangle asked for radius 14 gets 11. A larger radius would turn the shrunken
    // rectangle of the inside test inside out.
    s.radius = std::clamp(radius, 0.0f, 0.5f * std::min(extent.x, extent.y));
    s.fill = fill;
    return s;
}

IconShape IconShape::Circle(IconPoint centre, float radius, engine::Color fill)
{
    IconShape s;
    s.kind = Kind::Circle;
    s.origin = centre;
    s.radius = radius;
    s.fill = fill;
    return s;
}

IconShape IconShape::Polygon(std::vector<IconPoint> corners, engine::Color fill)
{
    assert(corners.size() >= 3);
    IconShape s;
    s.kind = Kind::Polygon;
    s.points = std::move(corners);
    s.fill = fill;
    return s;
}

namespace
{

// Distance-field test: inside when the point is within `r` of the rectangle shrunk by `r`.
bool InRoundedRect(const IconShape& s, IconPoint p)
{
    const float hx = 0.5f * s.size.x;
    const float hy = 0.5f * s.size.y;
    // Measuring from the centre folds the four corners into one. For origin 2, size 60 and radius
    // 14, the corner (2, 2) gives 14 on both axes, a distance of about 19.8, so it is outside; (2,
    // 32) gives exactly 14 and is inside.
    const float qx = std::abs(p.x - (s.origin.x + hx)) - (hx - s.radius);
    const float qy = std::abs(p.y - (s.origin.y + hy)) - (hy - s.radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) <= s.radius;
}

// Even-odd rule, as the SVG writer asks of the polygon.
bool InPolygon(const std::vector<IconPoint>& pts, IconPoint p)
{
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested too.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    {
        const IconPoint a = pts[i];
        const IconPoint b = pts[j];
        // Counts edges that cross the point's height to its right. The first test must come first:
        // it rules out level edges, which would divide by zero, and counts a corner shared by two
        // edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
        {
            inside = !inside;
        }
    }
    return inside;
}

} // namespace

bool IconShape::Contains(IconPoint p) const
{
    switch (kind)
    {
    case Kind::RoundedRect: return InRoundedRect(*this, p);
    case Kind::Circle:
    {
        const float dx = p.x - origin.x;
        const float dy = p.y - origin.y;
        // Comparing squares saves the root; the rim counts as inside.
        return dx * dx + dy * dy <= radius * radius;
    }
    case Kind::Polygon: return InPolygon(points, p);
    }
    return false;
}

IconPoint IconShape::BoundsMin() const
{
    switch (kind)
    {
    case Kind::RoundedRect: return origin;
    case Kind::Circle: return {origin.x - radius, origin.y - radius};
    case Kind::Polygon: break;
    }
    // Starts from a real corner, as a zero point would stretch the box to the grid's origin. The
    // list must not be empty.
    IconPoint lo = points.front();
    for (const IconPoint& q : points)
    {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    }
    return lo;
}

IconPoint IconShape::BoundsMax() const
{
    switch (kind)
    {
    case Kind::RoundedRect: return {origin.x + size.x, origin.y + size.y};
    case Kind::Circle: return {origin.x + radius, origin.y + radius};
    case Kind::Polygon: break;
    }
    // The same scan for the far corner, with the same need for at least one point.
    IconPoint hi = points.front();
    for (const IconPoint& q : points)
    {
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return hi;
}

} // namespace app
