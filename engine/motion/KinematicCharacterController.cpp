/*
 * Turns a wished direction into swept capsule motion on a kinematic body. Each frame picks up
 * input and turns the object to face the velocity left by the last fixed step. Each fixed step
 * eases that velocity toward the wish, then sweeps the capsule up, across and down, and writes the
 * transform once at the end. The velocity and the grounded flag carry over from step to step, so
 * each step starts from what the previous one achieved. Awake has to run first, because stepping
 * and direct moves do nothing without a capsule.
 */
#include "engine/motion/KinematicCharacterController.h"

#include "engine/core/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/GameTime.h"

#include <cmath>
#include <limits>

namespace engine
{

namespace
{
// Upper bound on sweeps per move; motion still left after the fourth is dropped, so a tight corner
// cannot loop on.
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;
} // namespace

void KinematicCharacterController::Awake()
{
    CapsuleCollider* capsule = GetComponent<CapsuleCollider>();
    if (!capsule)
    {
        // These dimensions apply only to an added capsule; one already on the object keeps its
        // own.
        capsule = &GetSceneObject().AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body)
    {
        body = &GetSceneObject().AddComponent<Rigidbody>();
    }
    // Applied to a body that was already there too, overriding its settings.
    body->SetBodyType(BodyType::Kinematic);
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    m_Capsule = capsule;
    m_Body = body;
}

void KinematicCharacterController::OnDisable()
{
    m_Velocity = Vector3::Zero();
}

PhysicsWorld& KinematicCharacterController::Physics() const
{
    return PhysicsWorld::Of(GetScene());
}

float KinematicCharacterController::GetStepSpeedLimit() const
{
    return std::numeric_limits<float>::infinity();
}

void KinematicCharacterController::Update()
{
    HandleInput();
    if (m_Paused)
    {
        return;
    }
    // Pausing ends only the frame work here; FixedUpdate does not test the flag and keeps moving
    // the character.
    TurnTowardMotion(Time().DeltaTime());
    Animate();
}

void KinematicCharacterController::TurnTowardMotion(float dt)
{
    const Vector3 planar{m_Velocity.x, 0.0f, m_Velocity.z};
    // Squared, so below 0.01 units/s the facing is kept, as so short a vector gives no dependable
    // direction.
    if (planar.LengthSquared() < 1e-4f)
    {
        return;
    }
    Transform& t = GetTransform();
    const Quaternion target = Quaternion::LookRotation(planar, Vector3::Up());
    t.SetRotation(Quaternion::RotateTowards(t.GetRotation(), target, m_TurnSpeed * dt));
}

void KinematicCharacterController::FixedUpdate()
{
    const float dt = Time().DeltaTime();
    // The step's end divides by dt, so a zero step must leave here.
    if (dt <= 0.0f || !m_Capsule)
    {
        return;
    }
    // Planar velocity eases toward the wish; a stop uses the deceleration.
    const Vector3 wish = Vector3{m_MoveDirection.x, 0.0f, m_MoveDirection.z}.ClampedLength(1.0f) * m_Speed;
    Vector3 planar{m_Velocity.x, 0.0f, m_Velocity.z};
    const bool speedingUp = wish.LengthSquared() > 1e-8f && Vector3::Dot(wish, planar) >= 0.0f &&
                            wish.LengthSquared() >= planar.LengthSquared() - 1e-6f;
    const float rate = speedingUp ? m_Acceleration : m_Deceleration;
    // At 40 units/s² and a 0.02 s step the velocity changes by at most 0.8, so reaching 5 from
    // rest takes seven steps. A wish pointing more than 90 degrees away from the motion uses the
    // deceleration.
    planar = rate > 0.0f ? Vector3::MoveTowards(planar, wish, rate * dt) : wish;
    planar = planar.ClampedLength(GetStepSpeedLimit());

    float vy = m_Velocity.y;
    if (!m_Grounded)
    {
        vy += Physics().GetGravity().y * dt;
    }
    else
    {
        vy = 0.0f;
    }

    // The capsule is placed once for the whole step: the sweeps skip the character's own body,
    // so moving its transform between them would only make each sweep re-sync it.
    const Vector3 start = GetTransform().GetPosition();
    const WorldShape shape = m_Capsule->ComputeWorldShape();
    bool hitGround = false;
    Vector3 groundNormal = Vector3::Up();
    bool unused = false;
    Vector3 unusedNormal;
    Vector3 pos = start;
    // A grounded walk lifts the capsule by the step offset first: the walk then clears the
    // ground it stands on (no sweep contact with it) and climbs steps up to that height; the
    // probe below puts it back down.
    float lifted = 0.0f;
    if (m_Grounded && planar.LengthSquared() > 0.0f)
    {
        // The lift actually made is kept, since a low ceiling can shorten it and the probe must
        // undo exactly that much.
        lifted = SlideMove(shape, Vector3::Zero(), {0.0f, m_StepOffset, 0.0f}, false, unused, unusedNormal).y;
        pos.y += lifted;
    }
    pos += SlideMove(shape, pos - start, planar * dt, false, unused, unusedNormal);
    // Gravity, or a short probe that keeps a walking character on the ground.
    const float down = m_Grounded ? -(lifted + m_SkinWidth + m_SnapDistance) : vy * dt;
    // With default values and a full lift the probe goes 0.1 + 0.02 + 0.05 = 0.17 down. Ground
    // steeper than the slope limit does not set hitGround.
    const Vector3 vertical = SlideMove(shape, pos - start, {0.0f, down, 0.0f}, true, hitGround, groundNormal);
    if (m_Grounded && !hitGround)
    {
        // Walked off an edge: drop the lift; the fall starts with the next step.
        pos.y -= lifted;
        // The probe's motion is discarded and vy is 0 here, so the fall begins from rest.
        m_Grounded = false;
    }
    else
    {
        pos += vertical;
        m_Grounded = hitGround;
    }
    GetTransform().SetPosition(pos);
    const Vector3 moved = pos - start;
    // Planar speed comes from the distance really covered, so a character stopped by a wall does
    // not keep its speed.
    m_Velocity = {moved.x / dt, m_Grounded ? 0.0f : (hitGround ? 0.0f : vy), moved.z / dt};
}

// Leaves the velocity and grounded flag untouched; the result is the straight-line length, not the
// path slid.
float KinematicCharacterController::Move(Vector3 displacement)
{
    bool grounded = false;
    Vector3 normal;
    if (!m_Capsule)
    {
        return 0.0f;
    }
    const Vector3 moved = SlideMove(m_Capsule->ComputeWorldShape(), Vector3::Zero(), displacement, false, grounded, normal);
    GetTransform().SetPosition(GetTransform().GetPosition() + moved);
    return moved.Length();
}

Vector3 KinematicCharacterController::SlideMove(const WorldShape& shape, Vector3 from, Vector3 displacement,
                                                bool vertical, bool& grounded, Vector3& groundNormal)
{
    // Reset before the early return, so a negligible move reports no ground; groundNormal is
    // written only on landing.
    grounded = false;
    if (displacement.LengthSquared() < kMinMove * kMinMove)
    {
        return Vector3::Zero();
    }
    PhysicsWorld& physics = Physics();
    const LayerMask mask = physics.GetLayerCollisionMask(GetSceneObject().GetLayer());
    // For a 50 degree limit this is about 0.643; flatter ground has a larger normal.y.
    const float minGroundY = std::cos(m_SlopeLimit * math::kDegToRad);
    Vector3 offset = from;
    Vector3 remaining = displacement;
    for (int i = 0; i < kSlideIterations && remaining.LengthSquared() > kMinMove * kMinMove; ++i)
    {
        const float distance = remaining.Length();
        const Vector3 dir = remaining / distance;
        SweepHit hit;
        if (!physics.CapsuleCast(shape.segA + offset, shape.segB + offset, shape.radius, dir,
                                 distance + m_SkinWidth, hit, mask, m_Body.Get()))
        {
            offset += remaining;
            break;
        }
        // Stops a skin width short: a hit at 0.5 allows 0.48, and one nearer than 0.02 allows none
        // rather than backing off.
        const float travel = std::fmax(0.0f, hit.distance - m_SkinWidth);
        offset += dir * travel;
        if (vertical && hit.normal.y >= minGroundY)
        {
            grounded = true;
            groundNormal = hit.normal;
            break;
        }
        remaining = remaining - dir * travel;
        Vector3 n = hit.normal;
        if (!vertical)
        {
            n.y = 0.0f; // walls stop the walk, they do not lift it
        }
        n = n.Normalized();
        // During a walk, a floor or ceiling contact has nothing left once flattened, so there is
        // no direction to slide along.
        if (n.LengthSquared() == 0.0f)
        {
            break;
        }
        const float into = Vector3::Dot(remaining, n);
        // Only the part heading into the surface is removed: (0.3, 0, 0.4) against normal (-1, 0,
        // 0) leaves (0, 0, 0.4).
        if (into < 0.0f)
        {
            remaining -= n * into;
        }
    }
    return offset - from;
}

} // namespace engine
