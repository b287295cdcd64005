#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine
{

class PhysicsWorld;

/// Makes the colliders on the same scene object one simulated body. Dynamic bodies are moved by
/// the simulation (gravity, forces, contacts) and write their pose back to the transform after
/// each fixed step; kinematic bodies follow their transform and push dynamic ones; static
/// bodies stay put. Ownership: owned by its scene object; registered with its scene's
/// PhysicsWorld while enabled. Forces and velocity changes take effect at the next fixed step.
class Rigidbody : public Component
{
public:
    /// How the body moves.
    BodyType GetBodyType() const { return m_Type; }
    /// Sets how the body moves.
    void SetBodyType(BodyType type);
    /// True for a kinematic body (shorthand).
    bool IsKinematic() const { return m_Type == BodyType::Kinematic; }
    /// Mass in kilograms.
    float GetMass() const { return m_Mass; }
    /// Sets the mass (values below 1e-4 kg become 1e-4 kg).
    void SetMass(float mass);
    /// True when world gravity acts on the body.
    bool GetUseGravity() const { return m_UseGravity; }
    /// Switches world gravity on or off for this body.
    void SetUseGravity(bool use);
    /// True when contacts and forces may not turn the body.
    bool GetFreezeRotation() const { return m_FreezeRotation; }
    /// Locks (true) or frees the body's rotation.
    void SetFreezeRotation(bool freeze);
    /// Linear damping in [0, 1] per second.
    float GetDrag() const { return m_Drag; }
    /// Sets the linear damping (clamped to [0, 1]).
    void SetDrag(float drag);

    /// Linear velocity in metres per second. For kinematic bodies it is measured from the
    /// transform's motion over the last fixed step.
    Vector3 GetVelocity() const { return m_Velocity; }
    /// Sets the linear velocity of a dynamic body (ignored for static and kinematic bodies).
    void SetVelocity(Vector3 velocity);
    /// Angular velocity in radians per second (world axes).
    Vector3 GetAngularVelocity() const { return m_AngularVelocity; }
    /// Sets the angular velocity of a dynamic body.
    void SetAngularVelocity(Vector3 velocity);
    /// Adds a force through the centre of mass of a dynamic body (see ForceMode for units).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Pushes a dynamic body away from `position`: the amount is `force` at the explosion point
    /// and falls linearly to zero at `radius` (measured to the closest point of the body's
    /// bounds; radius 0 applies the full amount at any distance). The push direction starts
    /// from the explosion point moved down by `upwardsModifier`, which lifts bodies.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// True while a dynamic body rests and is not simulated.
    bool IsSleeping() const { return m_Sleeping; }
    /// Wakes a resting body.
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void AddDeltaVelocity(Vector3 dv) { m_PendingDeltaV += dv; }
    void Touch();

    PhysicsWorld* m_World = nullptr;
    std::int32_t m_Slot = -1;
    BodyType m_Type = BodyType::Dynamic;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    bool m_UseGravity = true;
    bool m_FreezeRotation = false;
    bool m_Sleeping = false;
    bool m_VelocitySet = false;
    Vector3 m_Velocity;
    Vector3 m_AngularVelocity;
    Vector3 m_PendingDeltaV;
};

} // namespace engine
