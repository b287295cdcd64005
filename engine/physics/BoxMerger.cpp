#include "engine/physics/BoxMerger.h"

#include <algorithm>
#include <cmath>

namespace engine::box_merger
{

namespace
{
constexpr float kTolerance = 1e-4f;

bool Same(float a, float b)
{
    return std::fabs(a - b) <= kTolerance;
}

// Orders by the extents that must match (height, then the other ground axis), then by the
// start along the merge axis; exact float order, so that the sort stays a strict weak order.
template <int Axis>
bool Before(const Bounds& a, const Bounds& b)
{
    if (a.min.y != b.min.y)
    {
        return a.min.y < b.min.y;
    }
    if (a.max.y != b.max.y)
    {
        return a.max.y < b.max.y;
    }
    const float ao = Axis == 0 ? a.min.z : a.min.x;
    const float bo = Axis == 0 ? b.min.z : b.min.x;
    if (ao != bo)
    {
        return ao < bo;
    }
    const float ae = Axis == 0 ? a.max.z : a.max.x;
    const float be = Axis == 0 ? b.max.z : b.max.x;
    if (ae != be)
    {
        return ae < be;
    }
    return (Axis == 0 ? a.min.x : a.min.z) < (Axis == 0 ? b.min.x : b.min.z);
}

template <int Axis>
void MergeAlong(std::vector<Bounds>& in, std::vector<Bounds>& out, bool sorted)
{
    if (!sorted)
    {
        std::sort(in.begin(), in.end(), Before<Axis>);
    }
    out.clear();
    for (const Bounds& b : in)
    {
        if (!out.empty())
        {
            Bounds& cur = out.back();
            const bool sameBand = Same(cur.min.y, b.min.y) && Same(cur.max.y, b.max.y) &&
                                  (Axis == 0 ? (Same(cur.min.z, b.min.z) && Same(cur.max.z, b.max.z))
                                             : (Same(cur.min.x, b.min.x) && Same(cur.max.x, b.max.x)));
            const float curEnd = Axis == 0 ? cur.max.x : cur.max.z;
            const float start = Axis == 0 ? b.min.x : b.min.z;
            if (sameBand && start <= curEnd + kTolerance)
            {
                if (Axis == 0)
                {
                    cur.max.x = std::max(cur.max.x, b.max.x);
                }
                else
                {
                    cur.max.z = std::max(cur.max.z, b.max.z);
                }
                continue;
            }
        }
        out.push_back(b);
    }
}
bool SameBand(const Bounds& a, const Bounds& b)
{
    return Same(a.min.y, b.min.y) && Same(a.max.y, b.max.y);
}

bool Overlap(const Bounds& a, const Bounds& b)
{
    return a.min.x < b.max.x - kTolerance && b.min.x < a.max.x - kTolerance &&
           a.min.y < b.max.y - kTolerance && b.min.y < a.max.y - kTolerance &&
           a.min.z < b.max.z - kTolerance && b.min.z < a.max.z - kTolerance;
}

bool Holds(const Bounds& outer, const Bounds& inner)
{
    return SameBand(outer, inner) && inner.min.x >= outer.min.x - kTolerance &&
           inner.max.x <= outer.max.x + kTolerance && inner.min.z >= outer.min.z - kTolerance &&
           inner.max.z <= outer.max.z + kTolerance;
}

// Two boxes that make one box together: the same band and the same extent across, touching
// end to end along the axis (0: X, 2: Z).
template <int Axis>
bool Joins(const Bounds& a, const Bounds& b)
{
    if (!SameBand(a, b))
    {
        return false;
    }
    if (Axis == 0)
    {
        return Same(a.min.z, b.min.z) && Same(a.max.z, b.max.z) &&
               (Same(a.max.x, b.min.x) || Same(b.max.x, a.min.x));
    }
    return Same(a.min.x, b.min.x) && Same(a.max.x, b.max.x) &&
           (Same(a.max.z, b.min.z) || Same(b.max.z, a.min.z));
}

Bounds Union(const Bounds& a, const Bounds& b)
{
    return {{std::min(a.min.x, b.min.x), a.min.y, std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), a.max.y, std::max(a.max.z, b.max.z)}};
}

// Takes box `i` out, the last one moving into its place (the order a compound of the boxes
// keeps cheaply).
void TakeOut(std::vector<Bounds>& merged, std::size_t i)
{
    merged[i] = merged.back();
    merged.pop_back();
}

// The index of a box that joins `box`, along X before Z; merged.size() when none does.
std::size_t FindJoin(const std::vector<Bounds>& merged, const Bounds& box, std::size_t skip)
{
    for (std::size_t i = 0; i < merged.size(); ++i)
    {
        if (i != skip && Joins<0>(box, merged[i]))
        {
            return i;
        }
    }
    for (std::size_t i = 0; i < merged.size(); ++i)
    {
        if (i != skip && Joins<2>(box, merged[i]))
        {
            return i;
        }
    }
    return merged.size();
}
} // namespace

bool RowOrder(const Bounds& a, const Bounds& b)
{
    return Before<0>(a, b);
}

void Merge(std::vector<Bounds>& boxes, std::vector<Bounds>& out, bool inRowOrder)
{
    // A tile turning into a hole re-merges its chunk during play: the intermediate list keeps
    // its storage from one merge to the next instead of reaching the heap each time.
    thread_local std::vector<Bounds> runs;
    runs.clear();
    runs.reserve(boxes.size());
    MergeAlong<0>(boxes, runs, inRowOrder);
    MergeAlong<2>(runs, out, false);
}

// Merge's boxes are each the union of the boxes they took in: when they are apart from each
// other and hold as much volume as the boxes together, no two boxes overlapped.
bool Disjoint(const std::vector<Bounds>& boxes, const std::vector<Bounds>& merged)
{
    auto volume = [](const Bounds& b)
    {
        const Vector3 size = b.max - b.min;
        return static_cast<double>(size.x) * size.y * size.z;
    };
    double total = 0.0;
    for (const Bounds& b : boxes)
    {
        const Vector3 size = b.max - b.min;
        if (!(size.x > kTolerance && size.y > kTolerance && size.z > kTolerance))
        {
            return false;
        }
        total += volume(b);
    }
    double covered = 0.0;
    for (std::size_t i = 0; i < merged.size(); ++i)
    {
        covered += volume(merged[i]);
        for (std::size_t j = i + 1; j < merged.size(); ++j)
        {
            if (Overlap(merged[i], merged[j]))
            {
                return false;
            }
        }
    }
    return std::fabs(total - covered) <= 1e-5 * total;
}

// The pieces are those Merge makes of the box with the hole: the slabs before and after the
// hole's row at full width, and the runs left and right of it in its row; so a carve and the
// restore that fills it again (Fill joins the runs first) give back the one box.
bool Carve(std::vector<Bounds>& merged, const Bounds& hole)
{
    std::size_t at = 0;
    while (at < merged.size() && !Holds(merged[at], hole))
    {
        ++at;
    }
    if (at == merged.size())
    {
        return false;
    }
    const Bounds box = merged[at];
    const float x0 = std::max(hole.min.x, box.min.x);
    const float x1 = std::min(hole.max.x, box.max.x);
    const float z0 = std::max(hole.min.z, box.min.z);
    const float z1 = std::min(hole.max.z, box.max.z);
    Bounds pieces[4];
    int count = 0;
    auto piece = [&](float fromX, float fromZ, float toX, float toZ)
    {
        if (toX - fromX > kTolerance && toZ - fromZ > kTolerance)
        {
            pieces[count++] = Bounds{{fromX, box.min.y, fromZ}, {toX, box.max.y, toZ}};
        }
    };
    piece(box.min.x, box.min.z, box.max.x, z0);
    piece(box.min.x, z0, x0, z1);
    piece(x1, z0, box.max.x, z1);
    piece(box.min.x, z1, box.max.x, box.max.z);
    if (count == 0)
    {
        TakeOut(merged, at);
        return true;
    }
    merged[at] = pieces[0];
    merged.insert(merged.end(), pieces + 1, pieces + count);
    return true;
}

bool Fill(std::vector<Bounds>& merged, const Bounds& box)
{
    for (const Bounds& b : merged)
    {
        if (Overlap(b, box))
        {
            return false;
        }
    }
    std::size_t at = FindJoin(merged, box, merged.size());
    if (at == merged.size())
    {
        merged.push_back(box);
        return true;
    }
    merged[at] = Union(merged[at], box);
    // The grown box may now join another (a row made whole meets the slab beside it).
    for (std::size_t other = FindJoin(merged, merged[at], at); other < merged.size();
         other = FindJoin(merged, merged[at], at))
    {
        merged[at] = Union(merged[at], merged[other]);
        const bool grownIsLast = at + 1 == merged.size();
        TakeOut(merged, other);
        if (grownIsLast)
        {
            at = other;
        }
    }
    return true;
}

} // namespace engine::box_merger
