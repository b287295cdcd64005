#include "engine/physics/CapsuleSweep.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine
{

namespace capsule_sweep
{

namespace
{

// Worked in double: a sweep's answer is compared with others to a tenth of a millimetre, and
// the cylinder roots lose digits on grazing rays.
struct D3
{
    double v[3];
    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }
};

D3 ToD(Vector3 p)
{
    return {{p.x, p.y, p.z}};
}

Vector3 ToF(const D3& p)
{
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

constexpr double kParallel = 1e-12;

// v held within [lo, hi] (lo ≤ hi) by plain comparisons: std::fmin and std::fmax are library
// calls on the baseline instruction set, and a sweep makes a dozen.
double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The ray origin o + t·d, |d| = 1, against the box [lo, hi] rounded by r: the smallest t in
// [0, maxT] where the point comes within r of the box, for an origin farther than r from it.
struct RoundedBox
{
    D3 lo;
    D3 hi;
    double r;
};

// Smallest root t in [0, maxT] of |q + t·e|² = r² in the plane of axes a and b (a cylinder
// around a line parallel to the third axis through the point `c`).
bool Cylinder(const D3& o, const D3& d, const D3& c, int a, int b, double r, double maxT, double& t)
{
    const double qa = o[a] - c[a];
    const double qb = o[b] - c[b];
    const double A = d[a] * d[a] + d[b] * d[b];
    if (A < kParallel)
    {
        return false;
    }
    const double B = qa * d[a] + qb * d[b];
    const double C = qa * qa + qb * qb - r * r;
    const double disc = B * B - A * C;
    if (disc < 0.0)
    {
        return false;
    }
    const double root = (-B - std::sqrt(disc)) / A;
    if (root < 0.0 || root > maxT)
    {
        return false;
    }
    t = root;
    return true;
}

bool Sphere(const D3& o, const D3& d, const D3& c, double r, double maxT, double& t)
{
    const D3 q{{o[0] - c[0], o[1] - c[1], o[2] - c[2]}};
    const double B = q[0] * d[0] + q[1] * d[1] + q[2] * d[2];
    const double C = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] - r * r;
    const double disc = B * B - C;
    if (disc < 0.0)
    {
        return false;
    }
    const double root = -B - std::sqrt(disc);
    if (root < 0.0 || root > maxT)
    {
        return false;
    }
    t = root;
    return true;
}

// The edge of the box along `axis` whose other two coordinates are the box's low or high side
// as `high` says (bit i for axis i), rounded by r: its cylinder and the spheres at its ends.
bool Edge(const RoundedBox& box, const D3& o, const D3& d, int axis, int high, double maxT, double& best)
{
    D3 c;
    for (int i = 0; i < 3; ++i)
    {
        c[i] = (high >> i) & 1 ? box.hi[i] : box.lo[i];
    }
    bool found = false;
    double t = 0.0;
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    if (Cylinder(o, d, c, a, b, box.r, maxT, t))
    {
        const double along = o[axis] + t * d[axis];
        if (along >= box.lo[axis] && along <= box.hi[axis] && t < best)
        {
            best = t;
            found = true;
        }
    }
    for (const double end : {box.lo[axis], box.hi[axis]})
    {
        c[axis] = end;
        if (Sphere(o, d, c, box.r, maxT, t) && t < best)
        {
            best = t;
            found = true;
        }
    }
    return found;
}

bool RayRoundedBox(const RoundedBox& box, const D3& o, const D3& d, double maxT, double& t)
{
    // The box grown by r on every side, by slabs.
    double t0 = 0.0;
    double t1 = maxT;
    for (int i = 0; i < 3; ++i)
    {
        const double lo = box.lo[i] - box.r;
        const double hi = box.hi[i] + box.r;
        if (std::fabs(d[i]) < kParallel)
        {
            if (o[i] < lo || o[i] > hi)
            {
                return false;
            }
            continue;
        }
        double a = (lo - o[i]) / d[i];
        double b = (hi - o[i]) / d[i];
        if (a > b)
        {
            std::swap(a, b);
        }
        t0 = a > t0 ? a : t0;
        t1 = b < t1 ? b : t1;
        if (t0 > t1)
        {
            return false;
        }
    }
    // Where the grown box was entered: beside a face it is the rounded box's surface; beside an
    // edge or a corner the rounding decides.
    int below = 0;
    int above = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double p = o[i] + t0 * d[i];
        below |= p < box.lo[i] ? 1 << i : 0;
        above |= p > box.hi[i] ? 1 << i : 0;
    }
    const int outside = below | above;
    if ((outside & (outside - 1)) == 0)
    {
        t = t0;
        return true;
    }
    double best = maxT + 1.0;
    bool found = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        // An edge region names one edge; a corner region the three edges that meet there.
        const bool edgeAxis = outside == 7 || (outside & (1 << axis)) == 0;
        if (edgeAxis && (outside & ~(1 << axis)) != 0)
        {
            found |= Edge(box, o, d, axis, above, maxT, best);
        }
    }
    if (!found)
    {
        return false;
    }
    t = best;
    return true;
}

} // namespace

bool Sweep(Vector3 bottom, float height, float radius, Vector3 direction, float maxDistance, const Bounds& box,
           Contact& contact)
{
    // The box stretched down by the inner height: the lower sphere centre's view of the capsule.
    RoundedBox rounded{ToD(box.min), ToD(box.max), static_cast<double>(radius)};
    rounded.lo[1] -= static_cast<double>(height);
    const D3 o = ToD(bottom);
    const D3 d = ToD(direction);
    const double r2 = rounded.r * rounded.r;
    double t = 0.0;
    D3 closest;
    double gap2 = 0.0;
    double into = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        closest[i] = Clamp(o[i], rounded.lo[i], rounded.hi[i]);
        gap2 += (o[i] - closest[i]) * (o[i] - closest[i]);
        into += (o[i] - closest[i]) * d[i];
    }
    if (gap2 <= r2)
    {
        // Already touching: a move into the box stops at once, one away from it is free.
        if (gap2 > 0.0 && into >= 0.0)
        {
            return false;
        }
    }
    else if (!RayRoundedBox(rounded, o, d, static_cast<double>(maxDistance), t))
    {
        return false;
    }
    D3 q;
    D3 n;
    double length = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        q[i] = o[i] + t * d[i];
        closest[i] = Clamp(q[i], rounded.lo[i], rounded.hi[i]);
        n[i] = q[i] - closest[i];
        length += n[i] * n[i];
    }
    length = std::sqrt(length);
    if (length > 0.0)
    {
        for (int i = 0; i < 3; ++i)
        {
            n[i] /= length;
        }
    }
    else
    {
        // The centre inside the stretched box: out through the nearest face.
        double least = 1e300;
        for (int i = 0; i < 3; ++i)
        {
            for (const double side : {-1.0, 1.0})
            {
                const double depth = side < 0.0 ? q[i] - rounded.lo[i] : rounded.hi[i] - q[i];
                if (depth < least)
                {
                    least = depth;
                    n = D3{{0.0, 0.0, 0.0}};
                    n[i] = side;
                }
            }
        }
    }
    // Back from the stretched box to the real one: a contact in the stretch is the box's bottom
    // edge met by a higher point of the inner segment.
    D3 point = closest;
    point[1] = std::fmax(point[1], static_cast<double>(box.min.y));
    contact.distance = static_cast<float>(t);
    contact.point = ToF(point);
    contact.normal = ToF(n);
    return true;
}

} // namespace capsule_sweep

} // namespace engine
