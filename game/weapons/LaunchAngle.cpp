/*
 * Reduces a 3D shot to a vertical plane, with x the horizontal distance and dy the height
 * difference, and solves for the angles that hit the target at a fixed speed.
 */
#include "game/weapons/LaunchAngle.h"

#include <cmath>

std::optional<LaunchAngle> LaunchAngle::Solve(engine::Vector3 start, engine::Vector3 target, float speed,
                                              float gravityY)
{
    const float dx = target.x - start.x;
    const float dz = target.z - start.z;
    const float x = std::sqrt(dx * dx + dz * dz);
    const float dy = target.y - start.y;
    if (x < kMinHorizontalDistance)
    {
        return std::nullopt;
    }
    const float v2 = speed * speed;
    // The tangent t of the launch angle solves P·t² + Q·t + R = 0.
    const float p = gravityY * x * x;
    const float q = 2.0f * v2 * x;
    const float r = gravityY * x * x - 2.0f * v2 * dy;
    if (p == 0.0f)
    {
        // No gravity: a straight line, one arc.
        const float angle = std::atan(dy / x) * kRadToDeg;
        return LaunchAngle{angle, angle};
    }
    const float d = q * q - 4.0f * p * r;
    // No real root means the target is out of reach at this speed.
    if (d < 0.0f)
    {
        return std::nullopt;
    }
    const float root = std::sqrt(d);
    // With downward gravity p is negative, so the second root is the flatter. For speed 10,
    // gravity -10, x = 8 and dy = 0, the tangents are 2 and 0.5, about 63.4 and 26.6 degrees.
    return LaunchAngle{std::atan((-q - root) / (2.0f * p)) * kRadToDeg,
                       std::atan((root - q) / (2.0f * p)) * kRadToDeg};
}

engine::Vector3 LaunchAngle::RaisedDirection(engine::Vector3 from, engine::Vector3 to, float angleDegrees)
{
    engine::Vector3 d = to - from;
    d.y = 0.0f;
    d = d.Normalized();
    // Points on one vertical line give no heading; callers test for this zero vector before
    // turning.
    if (d.LengthSquared() == 0.0f)
    {
        return {};
    }
    const float radians = angleDegrees / kRadToDeg;
    return d * std::cos(radians) + engine::Vector3::Up() * std::sin(radians);
}
