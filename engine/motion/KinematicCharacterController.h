#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine
{

class CapsuleCollider;
class PhysicsWorld;
class Rigidbody;

/// Moves a character's capsule without simulating it: each fixed step it accelerates toward
/// `moveDirection × speed`, applies gravity while not grounded, and moves by collide-and-slide
/// on capsule sweeps against solid colliders (so walking onto a hole — a tile turned trigger —
/// makes it fall). Each frame it runs `HandleInput`, then, unless paused, turns toward its
/// motion and runs `Animate`. The capsule and a kinematic Rigidbody on the same object are
/// found on creation (and added when missing); the body's velocity follows the real motion.
/// Ownership: owned by its scene object; holds handles to the capsule and body only.
///
/// Subclasses override the hooks; one that overrides Awake, Update or FixedUpdate calls the
/// base version first.
class KinematicCharacterController : public Component
{
public:
    /// Maximum running speed (units per second).
    float GetSpeed() const { return m_Speed; }
    /// Sets the maximum running speed (clamped to 0 or more).
    void SetSpeed(float speed) { m_Speed = speed < 0.0f ? 0.0f : speed; }
    /// Desired motion in world space (length ≤ 1; the vertical part is ignored).
    Vector3 GetMoveDirection() const { return m_MoveDirection; }
    /// Sets the desired motion; vectors longer than 1 are shortened to unit length.
    void SetMoveDirection(Vector3 direction) { m_MoveDirection = direction.ClampedLength(1.0f); }
    /// True while paused: turning and the animation hook are skipped.
    bool IsPaused() const { return m_Paused; }
    /// Pauses or resumes turning and animation.
    void SetPaused(bool paused) { m_Paused = paused; }

    /// Rate of speeding up toward the desired velocity (units/s²).
    float GetAcceleration() const { return m_Acceleration; }
    /// Sets the acceleration (clamped to 0 or more; 0 means instant).
    void SetAcceleration(float a) { m_Acceleration = a < 0.0f ? 0.0f : a; }
    /// Rate of slowing down when the desired velocity is smaller (units/s²).
    float GetDeceleration() const { return m_Deceleration; }
    /// Sets the deceleration (clamped to 0 or more; 0 means instant).
    void SetDeceleration(float d) { m_Deceleration = d < 0.0f ? 0.0f : d; }
    /// Turning speed toward the direction of motion (degrees per second).
    float GetTurnSpeed() const { return m_TurnSpeed; }
    /// Sets the turning speed.
    void SetTurnSpeed(float degreesPerSecond) { m_TurnSpeed = degreesPerSecond; }
    /// Steepest walkable ground (degrees from level).
    float GetSlopeLimit() const { return m_SlopeLimit; }
    /// Sets the steepest walkable ground.
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }

    /// Highest step a walk climbs (world units).
    float GetStepOffset() const { return m_StepOffset; }
    /// Sets the step height (clamped to 0 or more).
    void SetStepOffset(float height) { m_StepOffset = height < 0.0f ? 0.0f : height; }

    /// True while standing on walkable ground.
    bool IsGrounded() const { return m_Grounded; }
    /// The controller's velocity over the last fixed step (units per second).
    Vector3 GetVelocity() const { return m_Velocity; }
    /// The kinematic body on the same object.
    Rigidbody* GetBody() const { return m_Body.Get(); }
    /// The capsule moved by the controller.
    CapsuleCollider* GetCapsule() const { return m_Capsule.Get(); }
    /// Moves the capsule by `displacement` with collide-and-slide now; returns the distance moved.
    float Move(Vector3 displacement);

    /// Finds or adds the capsule and the kinematic body (an overriding Awake calls this first).
    void Awake() override;
    /// Forgets the velocity, so a re-enabled character starts from rest.
    void OnDisable() override;
    /// HandleInput, then (unless paused) the turn toward the motion and Animate.
    void Update() override;
    /// Accelerates, applies gravity and moves the capsule by collide-and-slide.
    void FixedUpdate() override;

protected:
    /// First step of every frame: set the move direction here.
    virtual void HandleInput() {}
    /// Last step of every frame, after turning; skipped while paused.
    virtual void Animate() {}
    /// The fastest the character may move this step (units per second); no limit by default.
    virtual float GetStepSpeedLimit() const;

private:
    PhysicsWorld& Physics() const;
    // Collide-and-slide of `shape` placed `from` away from where it was computed; returns the
    // motion made.
    Vector3 SlideMove(const WorldShape& shape, Vector3 from, Vector3 displacement, bool vertical, bool& grounded,
                      Vector3& groundNormal);
    void TurnTowardMotion(float dt);

    Handle<CapsuleCollider> m_Capsule;
    Handle<Rigidbody> m_Body;
    Vector3 m_MoveDirection;
    Vector3 m_Velocity;
    float m_Speed = 5.0f;
    float m_Acceleration = 40.0f;
    float m_Deceleration = 40.0f;
    float m_TurnSpeed = 720.0f;
    float m_SlopeLimit = 50.0f;
    float m_SkinWidth = 0.02f;
    float m_SnapDistance = 0.05f;
    float m_StepOffset = 0.1f;
    bool m_Paused = false;
    bool m_Grounded = false;
};

} // namespace engine
