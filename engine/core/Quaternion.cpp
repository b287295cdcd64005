/*
 * Builds, blends and converts rotations. The formulas expect unit quaternions, and q and -q stand
 * for the same rotation, which Slerp and Angle both allow for. RotateTowards measures with Angle
 * and then steps with Slerp, while EulerAngles undoes the order that Euler composes.
 */
#include "engine/core/Quaternion.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    const Vector3 n = axis.Normalized();
    // Rotating a vector applies the quaternion on both sides, hence the half angle: 90 degrees
    // about Y gives y and w of about 0.7071.
    const float half = degrees * math::kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg)
{
    const Quaternion qx = AngleAxis(xDeg, Vector3::Right());
    const Quaternion qy = AngleAxis(yDeg, Vector3::Up());
    const Quaternion qz = AngleAxis(zDeg, Vector3::Forward());
    return qy * qx * qz;
}

Vector3 Quaternion::operator*(Vector3 v) const
{
    const Vector3 u{x, y, z};
    // Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two full
    // quaternion products.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const
{
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f)
    {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.Normalized();
    if (f.LengthSquared() == 0.0f)
    {
        return Identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    if (r.LengthSquared() < 1e-10f)
    {
        // Looking straight along `up`: any right axis perpendicular to forward serves.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::Right() : Vector3::Forward(), f);
    }
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large, which avoids dividing by
    // nearly zero. For forward -Z and up +Y the diagonal is -1, 1, -1, so the m11 branch runs with
    // s = 4 and gives (0, 1, 0, 0), a half turn about Y.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = math::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below roughly 3.6 degrees of rotation sinTheta gets too small to divide by, so a normalized
    // linear blend stands in.
    if (d > 0.9995f)
    {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // Rounding can push the dot product above 1, where acos would return NaN.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Angles under about 0.16 degrees read as exactly zero, which makes RotateTowards snap to its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * math::kRadToDeg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f)
    {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t,
    // which Slerp clamps to 0.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of Euler(): q = qy * qx * qz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex = 0.0f;
    float ey = 0.0f;
    float ez = 0.0f;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis, so
    // roll is set to 0 and yaw takes the whole turn.
    if (std::fabs(sinX) >= 0.99999f)
    {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * -math::kRadToDeg;
        ez = 0.0f;
    }
    else
    {
        ex = std::asin(sinX) * math::kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * math::kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * math::kRadToDeg;
    }
    // The inputs lie between -180 and 180, so adding one turn is enough: -30 becomes 330.
    auto wrap = [](float a) { return a < 0.0f ? a + 360.0f : (a >= 360.0f ? a - 360.0f : a); };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace engine
