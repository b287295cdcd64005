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

} // namespace engine::box_merger
