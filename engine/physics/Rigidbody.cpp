/*
 * Holds one body's settings and motion state, and turns outside pushes into velocity changes that
 * wait in m_PendingDeltaV. The setters for type, mass, gravity, rotation lock and drag store their
 * value and report it to the world through Touch. Velocities and forces are accepted from dynamic
 * bodies only, and they also clear the sleeping flag. AddExplosionForce works out a direction and
 * a falloff, then hands over to AddForce.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void Rigidbody::Touch()
{
    // Before the first OnEnable there is no world and the slot is -1, so a setter called then only
    // stores its value.
    if (m_World && m_Slot >= 0)
    {
        m_World->OnBodyChanged(*this);
    }
}

void Rigidbody::SetBodyType(BodyType type)
{
    if (m_Type != type)
    {
        m_Type = type;
        // Pushes gathered while dynamic are dropped, so none are left waiting on a kinematic or
        // static body.
        if (type != BodyType::Dynamic)
        {
            m_PendingDeltaV = Vector3::Zero();
        }
        Touch();
    }
}

void Rigidbody::SetMass(float mass)
{
    // The floor keeps the divisions by m_Mass in AddForce finite: a mass of 0 is stored as 0.0001.
    m_Mass = std::max(mass, 1e-4f);
    Touch();
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    Touch();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    m_FreezeRotation = freeze;
    Touch();
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = std::clamp(drag, 0.0f, 1.0f);
    Touch();
}

void Rigidbody::SetVelocity(Vector3 velocity)
{
    if (m_Type != BodyType::Dynamic)
    {
        return;
    }
    m_Velocity = velocity;
    // An AddForce made before this call is discarded, while one made after it adds to the new
    // velocity.
    m_PendingDeltaV = Vector3::Zero();
    m_VelocitySet = true;
    m_Sleeping = false;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity)
{
    if (m_Type != BodyType::Dynamic)
    {
        return;
    }
    m_AngularVelocity = velocity;
    m_VelocitySet = true;
    m_Sleeping = false;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode)
{
    if (m_Type != BodyType::Dynamic)
    {
        return;
    }
    const float dt = GetWorld().Time().FixedDeltaTime();
    // Each mode is reduced to a velocity change. With mass 2, a step of 0.02 s and a force of 10,
    // Force gives 0.1, Impulse 5, VelocityChange 10 and Acceleration 0.2.
    switch (mode)
    {
    case ForceMode::Force:
        AddDeltaVelocity(force * (dt / m_Mass));
        break;
    case ForceMode::Impulse:
        AddDeltaVelocity(force / m_Mass);
        break;
    case ForceMode::VelocityChange:
        AddDeltaVelocity(force);
        break;
    case ForceMode::Acceleration:
        AddDeltaVelocity(force * dt);
        break;
    }
    m_Sleeping = false;
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (m_Type != BodyType::Dynamic)
    {
        return;
    }
    // The distance runs to the nearest point of the body's volume, so a large body grazed by the
    // blast is still pushed; the push itself goes through the centre of mass (no spin).
    const Vector3 centre = GetTransform().GetPosition();
    // Starting from the centre gives a body without usable colliders a distance too; colliders can
    // only shorten it.
    float bestSq = (centre - position).LengthSquared();
    for (const auto& component : GetSceneObject().GetComponents())
    {
        const auto* c = dynamic_cast<const Collider*>(component.get());
        if (!c || c->IsTrigger() || !c->IsActiveAndEnabled())
        {
            continue;
        }
        const Bounds b = c->GetBounds();
        // Clamping the blast point to the bounds gives their nearest point; a blast inside them
        // yields itself and a distance of 0.
        const Vector3 p{std::clamp(position.x, b.min.x, b.max.x), std::clamp(position.y, b.min.y, b.max.y),
                        std::clamp(position.z, b.min.z, b.max.z)};
        const float d = (p - position).LengthSquared();
        if (d < bestSq)
        {
            bestSq = d;
        }
    }
    const float distance = std::sqrt(bestSq);
    float scale = 1.0f;
    if (radius > 0.0f)
    {
        if (distance >= radius)
        {
            return;
        }
        // With radius 10 and distance 4 the scale is 0.6.
        scale = 1.0f - distance / radius;
    }
    // Lowering the origin tilts the push upwards; the falloff above still uses the real blast
    // point.
    const Vector3 origin = position - Vector3::Up() * upwardsModifier;
    Vector3 dir = (centre - origin).Normalized();
    // A blast right at the centre gives no direction, so the body is pushed straight up.
    if (dir.LengthSquared() == 0.0f)
    {
        dir = Vector3::Up();
    }
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::WakeUp()
{
    m_Sleeping = false;
    Touch();
}

void Rigidbody::OnEnable()
{
    m_World = &GetScene().GetSystem<PhysicsWorld>();
    m_World->RegisterBody(*this);
}

void Rigidbody::OnDisable()
{
    // m_World stays set afterwards, so from then on only the slot test in Touch can hold back a
    // notification.
    if (m_World)
    {
        m_World->UnregisterBody(*this);
    }
}

} // namespace engine
