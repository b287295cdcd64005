/*
 * Answers overlap, closest-point, bounds and ray questions for spheres, capsules and boxes given
 * in world space. The functions in shape_tests pick a routine by shape kind, and the helpers above
 * them do the geometry. Capsules are treated as a core segment plus a radius, so most of their
 * tests come down to a distance from that segment. Distances stay squared and are compared with
 * squared radii, and shapes that just touch count as overlapping. Ray tests return the distance to
 * the entry point, or -1 for a miss, and write the normal only on a hit.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

float Abs(float v)
{
    return std::fabs(v);
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p)
{
    const Vector3 ab = b - a;
    const float len2 = ab.LengthSquared();
    // A segment of almost no length counts as the point a, which avoids dividing by nearly zero.
    if (len2 <= 1e-12f)
    {
        return a;
    }
    // t is the projection of p as a fraction of the segment. Clamping to 0..1 turns a projection
    // beyond an end into that end.
    const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistanceSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2)
{
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.LengthSquared();
    const float e = d2.LengthSquared();
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    constexpr float kEps = 1e-10f;
    // Segments of almost no length are treated as points here and in the next branches, so neither
    // a nor e is used as a divisor when it is close to zero.
    if (a <= kEps && e <= kEps)
    {
        return r.LengthSquared();
    }
    if (a <= kEps)
    {
        t = std::clamp(f / e, 0.0f, 1.0f);
    }
    else
    {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEps)
        {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        }
        else
        {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // This is the closest point of the two infinite lines, limited to the first segment.
            // For parallel lines denom is close to zero and any s would do, so 0 is taken and the
            // steps below correct it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the second segment it is fixed at the nearer end and s is worked out
            // again for that end. Example: (0,0,0)-(4,0,0) and (6,3,0)-(10,3,0) are parallel, so s
            // = 0 and t = -1.5; t becomes 0, s becomes 1, and the squared distance is 4 + 9 = 13.
            if (t < 0.0f)
            {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).LengthSquared();
}

float PointBoxDistanceSq(const WorldShape& box, Vector3 p)
{
    return (shape_tests::ClosestPointOnBox(box, p) - p).LengthSquared();
}

// A segment along one world axis and a box on the world axes: the gap on each axis is the
// distance between two intervals, exactly, with no search.
float AxisSegmentAlignedBoxDistanceSq(const WorldShape& box, Vector3 a, Vector3 b)
{
    const float lo[3] = {box.center.x - box.half.x, box.center.y - box.half.y, box.center.z - box.half.z};
    const float hi[3] = {box.center.x + box.half.x, box.center.y + box.half.y, box.center.z + box.half.z};
    const float pa[3] = {a.x, a.y, a.z};
    const float pb[3] = {b.x, b.y, b.z};
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float s0 = std::min(pa[i], pb[i]);
        const float s1 = std::max(pa[i], pb[i]);
        // At most one of the two differences is positive, and 0 wins when the intervals overlap. A
        // box interval of -1..1 and a segment interval of 3..5 give a gap of 2.
        const float gap = std::max({lo[i] - s1, 0.0f, s0 - hi[i]});
        sum += gap * gap;
    }
    return sum;
}

// The squared distance from a point of the segment to a box is convex along the segment, so a
// golden-section search finds its minimum; 40 rounds shrink the interval below 1e-8 of its length.
// An upright capsule against a tile (the usual pair) needs none of it.
float SegmentBoxDistanceSq(const WorldShape& box, Vector3 a, Vector3 b)
{
    // Within a micrometre of an axis counts as along it: the interval gap is then off by no more.
    constexpr float kAlong = 1e-6f;
    // Counts the axes on which the ends differ. None means a point and one means a segment along
    // that axis; both suit the interval test, which treats the axes as independent.
    const int alongAxes = (std::fabs(a.x - b.x) > kAlong ? 1 : 0) + (std::fabs(a.y - b.y) > kAlong ? 1 : 0) +
                          (std::fabs(a.z - b.z) > kAlong ? 1 : 0);
    if (box.axisAligned && alongAxes <= 1)
    {
        return AxisSegmentAlignedBoxDistanceSq(box, a, b);
    }
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    // The inner points start at about 0.382 and 0.618. With this ratio one of them lands on an
    // inner point of the shrunken interval, so each round needs only one new distance.
    float x1 = hi - kInvPhi * (hi - lo);
    float x2 = lo + kInvPhi * (hi - lo);
    const Vector3 ab = b - a;
    float f1 = PointBoxDistanceSq(box, a + ab * x1);
    float f2 = PointBoxDistanceSq(box, a + ab * x2);
    // Once both samples are zero they already lie in the box and no smaller distance exists.
    for (int i = 0; i < 40 && (f1 > 0.0f || f2 > 0.0f); ++i)
    {
        // By convexity, a smaller value at x1 rules out a minimum beyond x2, so the upper part is
        // cut off; otherwise the part below x1 goes.
        if (f1 < f2)
        {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = PointBoxDistanceSq(box, a + ab * x1);
        }
        else
        {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = PointBoxDistanceSq(box, a + ab * x2);
        }
    }
    // The search samples only inner points, so the ends are tested separately for a minimum that
    // lies right at one of them.
    return std::min({f1, f2, PointBoxDistanceSq(box, a), PointBoxDistanceSq(box, b)});
}

bool BoxBoxOverlap(const WorldShape& a, const WorldShape& b)
{
    if (a.axisAligned && b.axisAligned)
    {
        return a.ComputeBounds().Intersects(b.ComputeBounds());
    }
    // Separating axis test over the 15 candidate axes.
    float R[3][3];
    float AbsR[3][3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            // When edges of the two boxes are parallel, their cross product is nearly zero and
            // rounding alone could look like a gap. The small addition widens the radii to prevent
            // that, at the price of reporting boxes a tiny distance apart as overlapping.
            AbsR[i][j] = Abs(R[i][j]) + 1e-6f;
        }
    }
    const Vector3 d = b.center - a.center;
    // The offset is expressed in the axes of a, the frame in which R gives the axes of b.
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};
    // Face normals of a: the boxes are apart when the centre distance along an axis exceeds the
    // sum of both projected half sizes. One such axis settles the answer.
    for (int i = 0; i < 3; ++i)
    {
        const float ra = ah[i];
        const float rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
        if (Abs(t[i]) > ra + rb)
        {
            return false;
        }
    }
    // Face normals of b, with the offset projected onto them through R.
    for (int j = 0; j < 3; ++j)
    {
        const float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j];
        const float rb = bh[j];
        if (Abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb)
        {
            return false;
        }
    }
    // Cross products of one edge direction from each box. They catch boxes that meet edge to edge,
    // where no face normal separates them. The modulo picks the other two axes, so i = 0 uses 1
    // and 2.
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
            const float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
            if (Abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb)
            {
                return false;
            }
        }
    }
    return true;
}

// A capsule against a box: the segment's distance to the box within the radius.
bool CapsuleOverlaps(Vector3 a, Vector3 b, float r, const WorldShape& other)
{
    // The other shape's radius is added to r, so only the distance from the core segment matters;
    // a box has no radius to add.
    switch (other.kind)
    {
    case ShapeKind::Sphere:
        return (ClosestPointOnSegment(a, b, other.center) - other.center).LengthSquared() <=
               (r + other.radius) * (r + other.radius);
    case ShapeKind::Capsule:
        return SegmentSegmentDistanceSq(a, b, other.segA, other.segB) <=
               (r + other.radius) * (r + other.radius);
    case ShapeKind::Box:
        return SegmentBoxDistanceSq(other, a, b) <= r * r;
    }
    return false;
}

// Solves the quadratic for the ray's entry into the sphere. It has no leading coefficient, so
// ray.direction must have unit length. Example: radius 1 at the origin and a ray from (0,0,-5)
// along +z give b = -5, cc = 24, disc = 1 and t = 4.
float RaySphere(Vector3 c, float r, const Ray& ray, float maxDistance, Vector3& normal)
{
    const Vector3 m = ray.origin - c;
    const float b = Vector3::Dot(m, ray.direction);
    const float cc = m.LengthSquared() - r * r;
    if (cc <= 0.0f)
    {
        return -1.0f; // starts inside
    }
    // The origin is outside here, so a ray heading away from the centre cannot hit.
    if (b > 0.0f)
    {
        return -1.0f;
    }
    const float disc = b * b - cc;
    if (disc < 0.0f)
    {
        return -1.0f;
    }
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance)
    {
        return -1.0f;
    }
    normal = (ray.GetPoint(t) - c).Normalized();
    return t;
}

// Clips the ray against the three pairs of parallel faces in the box's own axes. The ray is in the
// box between the latest entry (tmin) and the earliest exit (tmax), and the face with the latest
// entry supplies the normal.
float RayBox(const WorldShape& box, const Ray& ray, float maxDistance, Vector3& normal)
{
    const Vector3 rel = ray.origin - box.center;
    const float o[3] = {Vector3::Dot(rel, box.axis[0]), Vector3::Dot(rel, box.axis[1]),
                        Vector3::Dot(rel, box.axis[2])};
    const float d[3] = {Vector3::Dot(ray.direction, box.axis[0]), Vector3::Dot(ray.direction, box.axis[1]),
                        Vector3::Dot(ray.direction, box.axis[2])};
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    // Starting at 0 rejects a box behind the origin: its exit is negative, so tmin exceeds tmax.
    float tmin = 0.0f;
    float tmax = maxDistance;
    int hitAxis = -1;
    float hitSign = 0.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (o[i] < -h[i] || o[i] > h[i])
        {
            inside = false;
        }
        // A ray parallel to these faces never crosses them, so it misses unless it already runs
        // between them. Skipping the axis also avoids a division by zero.
        if (Abs(d[i]) < 1e-12f)
        {
            if (o[i] < -h[i] || o[i] > h[i])
            {
                return -1.0f;
            }
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        // The ray enters through the negative face unless the distances have to be swapped, in
        // which case it comes from the positive side and the normal flips.
        float sign = -1.0f;
        if (t1 > t2)
        {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tmin)
        {
            tmin = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
        {
            return -1.0f;
        }
    }
    // An origin in the box or on its surface counts as a miss, as in the other ray tests. The axis
    // check also keeps -1 from being used as an index.
    if (inside || hitAxis < 0)
    {
        return -1.0f;
    }
    normal = box.axis[hitAxis] * hitSign;
    return tmin;
}

float RayCapsule(const WorldShape& cap, const Ray& ray, float maxDistance, Vector3& normal)
{
    const float r = cap.radius;
    const Vector3 a = cap.segA;
    const Vector3 b = cap.segB;
    if ((ClosestPointOnSegment(a, b, ray.origin) - ray.origin).LengthSquared() <= r * r)
    {
        return -1.0f; // starts inside
    }
    float best = -1.0f;
    Vector3 bestN;
    // Cylinder body (Ericson 5.3.7, simplified to an infinite cylinder clipped to the segment).
    const Vector3 axis = b - a;
    const float len2 = axis.LengthSquared();
    if (len2 > 1e-12f)
    {
        const Vector3 m = ray.origin - a;
        const float md = Vector3::Dot(m, axis);
        const float nd = Vector3::Dot(ray.direction, axis);
        // Removing the parts along the axis leaves a circle test in the plane across it, with the
        // usual quadratic for the ray distance.
        const Vector3 mPerp = m - axis * (md / len2);
        const Vector3 dPerp = ray.direction - axis * (nd / len2);
        const float qa = dPerp.LengthSquared();
        const float qb = 2.0f * Vector3::Dot(mPerp, dPerp);
        const float qc = mPerp.LengthSquared() - r * r;
        const float disc = qb * qb - 4.0f * qa * qc;
        // A ray along the axis has no sideways part and would divide by zero; it can only enter
        // through an end cap.
        if (qa > 1e-12f && disc >= 0.0f)
        {
            const float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            if (t >= 0.0f && t <= maxDistance)
            {
                // s is the hit's position along the segment. Outside 0..1 the hit lies on the
                // endless cylinder but not on the capsule, and the end spheres decide.
                const float s = (md + t * nd) / len2;
                if (s >= 0.0f && s <= 1.0f)
                {
                    best = t;
                    const Vector3 p = ray.GetPoint(t);
                    bestN = (p - (a + axis * s)).Normalized();
                }
            }
        }
    }
    // The caps are tested as whole spheres. Their inner halves do no harm, because the nearest hit
    // wins and the capsule's outer surface is reached first.
    for (const Vector3 c : {a, b})
    {
        Vector3 n;
        const float t = RaySphere(c, r, ray, maxDistance, n);
        if (t >= 0.0f && (best < 0.0f || t < best))
        {
            best = t;
            bestN = n;
        }
    }
    if (best >= 0.0f)
    {
        normal = bestN;
    }
    return best;
}

} // namespace

Bounds WorldShape::ComputeBounds() const
{
    switch (kind)
    {
    case ShapeKind::Sphere:
    {
        const Vector3 e{radius, radius, radius};
        return {center - e, center + e};
    }
    case ShapeKind::Capsule:
    {
        const Vector3 e{radius, radius, radius};
        const Vector3 lo{std::min(segA.x, segB.x), std::min(segA.y, segB.y), std::min(segA.z, segB.z)};
        const Vector3 hi{std::max(segA.x, segB.x), std::max(segA.y, segB.y), std::max(segA.z, segB.z)};
        return {lo - e, hi + e};
    }
    case ShapeKind::Box:
    default:
    {
        if (axisAligned)
        {
            return {center - half, center + half};
        }
        // Each box axis adds its half size times its share of the world axis. Unit half sizes
        // turned 45 degrees about y give x and z extents of about 1.414, while y stays 1.
        Vector3 e;
        const float h[3] = {half.x, half.y, half.z};
        for (int i = 0; i < 3; ++i)
        {
            e.x += Abs(axis[i].x) * h[i];
            e.y += Abs(axis[i].y) * h[i];
            e.z += Abs(axis[i].z) * h[i];
        }
        return {center - e, center + e};
    }
    }
}

namespace shape_tests
{

// A point inside the box comes back unchanged, up to rounding, so its distance is zero. The turned
// case clamps the offset along each box axis, which needs unit axes at right angles to each other.
Vector3 ClosestPointOnBox(const WorldShape& box, Vector3 p)
{
    if (box.axisAligned)
    {
        return {std::clamp(p.x, box.center.x - box.half.x, box.center.x + box.half.x),
                std::clamp(p.y, box.center.y - box.half.y, box.center.y + box.half.y),
                std::clamp(p.z, box.center.z - box.half.z, box.center.z + box.half.z)};
    }
    const Vector3 d = p - box.center;
    Vector3 q = box.center;
    const float h[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i)
    {
        q += box.axis[i] * std::clamp(Vector3::Dot(d, box.axis[i]), -h[i], h[i]);
    }
    return q;
}

bool OverlapsSphere(const WorldShape& s, Vector3 c, float r)
{
    switch (s.kind)
    {
    case ShapeKind::Sphere:
        return (s.center - c).LengthSquared() <= (s.radius + r) * (s.radius + r);
    case ShapeKind::Capsule:
        return (ClosestPointOnSegment(s.segA, s.segB, c) - c).LengthSquared() <=
               (s.radius + r) * (s.radius + r);
    case ShapeKind::Box:
        return PointBoxDistanceSq(s, c) <= r * r;
    }
    return false;
}

// Tests spheres first, then capsules, swapping the arguments where needed so that each mixed pair
// needs only one routine. Two boxes are what remains.
bool Overlaps(const WorldShape& a, const WorldShape& b)
{
    if (a.kind == ShapeKind::Sphere)
    {
        return OverlapsSphere(b, a.center, a.radius);
    }
    if (b.kind == ShapeKind::Sphere)
    {
        return OverlapsSphere(a, b.center, b.radius);
    }
    if (a.kind == ShapeKind::Capsule)
    {
        return CapsuleOverlaps(a.segA, a.segB, a.radius, b);
    }
    if (b.kind == ShapeKind::Capsule)
    {
        return CapsuleOverlaps(b.segA, b.segB, b.radius, a);
    }
    return BoxBoxOverlap(a, b);
}

// maxDistance is in units of the ray direction's length. A ray that starts inside the shape gives
// -1, so callers must test the sign before they use normal.
float Raycast(const WorldShape& s, const Ray& ray, float maxDistance, Vector3& normal)
{
    switch (s.kind)
    {
    case ShapeKind::Sphere:
        return RaySphere(s.center, s.radius, ray, maxDistance, normal);
    case ShapeKind::Capsule:
        return RayCapsule(s, ray, maxDistance, normal);
    case ShapeKind::Box:
        return RayBox(s, ray, maxDistance, normal);
    }
    return -1.0f;
}

} // namespace shape_tests

} // namespace engine
