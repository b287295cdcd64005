/*
 * Fires along the muzzle on each pass of the fire-rate gate, and separately computes a launch from
 * a chosen flight time. The timed launch yields an angle and a speed, and LookAtAngle can turn the
 * object to such an angle.
 */
#include "game/weapons/Canon.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/weapons/LaunchAngle.h"

#include <cmath>

void Canon::Update()
{
    Shoot();
}

void Canon::Shoot()
{
    if (!PassFireRateGate())
    {
        return;
    }
    const engine::SceneObject* firePoint = m_FirePoint.Get();
    // Without a muzzle the projectile gets the identity rotation.
    SpawnProjectile(firePoint ? firePoint->GetTransform().GetRotation() : engine::Quaternion::Identity());
}

Canon::TimedLaunch Canon::ComputeTimedLaunch() const
{
    const engine::SceneObject* target = m_TempTargetPoint.Get();
    // Also keeps the divisions by m_Time below away from zero and negative times.
    if (!target || m_Time <= 0.0f)
    {
        return {};
    }
    const engine::Vector3 from = GetTransform().GetPosition();
    const engine::Vector3 to = target->GetTransform().GetPosition();
    const float g = engine::PhysicsWorld::Of(GetScene()).GetGravity().y;
    const float x = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    const float dy = to.y - from.y;
    const float horizontal = x / m_Time;
    // Gravity is negative when it points down, so this term adds lift. With x = 10, dy = 0, g =
    // -10 and 1 second, horizontal is 10 and vertical 5, about 26.6 degrees.
    const float vertical = dy / m_Time - g * m_Time / 2.0f;
    TimedLaunch launch;
    launch.angle = std::atan2(vertical, horizontal) * LaunchAngle::kRadToDeg;
    const float tangent = std::tan(launch.angle / LaunchAngle::kRadToDeg);
    const float denominator = 2.0f * (x * tangent - dy);
    if (denominator != 0.0f)
    {
        // The arc equation solved for speed squared. The same example has tangent 0.5 and
        // denominator 10, giving 125, or about 11.2 units per second, which matches the length of
        // (10, 5).
        const float square = -g * x * x * (1.0f + tangent * tangent) / denominator;
        launch.speed = square > 0.0f ? std::sqrt(square) : 0.0f;
    }
    return launch;
}

void Canon::LookAtAngle(float angle)
{
    const engine::SceneObject* target = m_TempTargetPoint.Get();
    if (!target)
    {
        return;
    }
    engine::Transform& t = GetTransform();
    const engine::Vector3 forward =
        LaunchAngle::RaisedDirection(t.GetPosition(), target->GetTransform().GetPosition(), angle);
    if (forward.LengthSquared() > 0.0f)
    {
        t.SetRotation(engine::Quaternion::LookRotation(forward));
    }
}
