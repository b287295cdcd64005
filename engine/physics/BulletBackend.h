#pragma once

#include "engine/core/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldShape.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

/// One collider's share of a simulated body, in the body's local frame.
struct BodyPart
{
    ShapeKind kind = ShapeKind::Box; ///< volume kind
    Vector3 half{0.5f, 0.5f, 0.5f};  ///< box half extents (world units)
    float radius = 0.5f;             ///< sphere or capsule radius
    float segment = 0.0f;            ///< capsule inner segment length
    Vector3 localPosition;           ///< offset from the body origin
    Quaternion localRotation;        ///< orientation relative to the body
};

/// Settings of a simulated body.
struct BodySettings
{
    BodyType type = BodyType::Dynamic; ///< how it moves
    float mass = 1.0f;                 ///< kilograms (dynamic only)
    float drag = 0.0f;                 ///< linear damping
    bool useGravity = true;            ///< world gravity applies
    bool freezeRotation = false;       ///< rotation locked
    bool passThrough = false;          ///< no contact response (all its colliders are triggers)
    int layer = 0;                     ///< physics layer
};

/// What a sweep touched, in backend terms: a field box chunk, a static solid or a body.
struct BackendHit
{
    enum class Kind : std::uint8_t
    {
        Field,
        Static,
        Body,
    };
    Kind kind = Kind::Static; ///< which table `id` indexes
    int id = -1;              ///< static or body id (unused for the field)
    Vector3 point;            ///< contact point
    Vector3 normal;           ///< contact normal toward the swept shape
    float fraction = 1.0f;    ///< fraction of the sweep travelled
};

/// The simulation behind a PhysicsWorld, on Bullet. Static axis-aligned boxes (the ground
/// field) are not Bullet objects of their own: they are grouped into square chunks per layer,
/// and each chunk is one static object holding a compound of greedy-merged boxes, re-merged
/// when one of its boxes changes. Everything else solid is one Bullet object. Triggers never
/// reach Bullet. Ownership: owned by the PhysicsWorld; owns every Bullet object it makes. Its
/// interface speaks only engine types.
class BulletBackend
{
public:
    /// A simulation whose field chunks are `chunkSize` world units square.
    explicit BulletBackend(float chunkSize);
    ~BulletBackend();
    BulletBackend(const BulletBackend&) = delete;
    BulletBackend& operator=(const BulletBackend&) = delete;

    /// Sets world gravity (m/s²).
    void SetGravity(Vector3 g);
    /// Sets the collision mask of every layer (bit n of masks[l]: layer l meets layer n).
    void SetLayerMasks(const std::uint32_t (&masks)[32]);

    /// Adds a static axis-aligned box to the field; returns its id.
    int AddFieldBox(const Bounds& box, int layer);
    /// Removes a field box.
    void RemoveFieldBox(int id);
    /// Re-merges the chunks whose boxes changed since the last call.
    void RebuildDirtyChunks();
    /// True when the field box `id` covers the point (used to name a swept-into tile).
    const Bounds& GetFieldBox(int id) const;

    /// Adds a static solid that is not a field box; returns its id.
    int AddStatic(const BodyPart& part, Vector3 position, Quaternion rotation, int layer);
    /// Removes a static solid.
    void RemoveStatic(int id);
    /// Moves a static solid.
    void SetStaticPose(int id, Vector3 position, Quaternion rotation);

    /// Adds a body made of `parts`; returns its id.
    int AddBody(const std::vector<BodyPart>& parts, const BodySettings& settings, Vector3 position,
                Quaternion rotation);
    /// Removes a body.
    void RemoveBody(int id);
    /// Replaces a body's parts and settings, keeping its pose and velocity.
    void RebuildBody(int id, const std::vector<BodyPart>& parts, const BodySettings& settings);
    /// Teleports a dynamic body, or sets the pose a kinematic body moves to during the next step.
    void SetBodyPose(int id, Vector3 position, Quaternion rotation);
    /// A body's pose.
    void GetBodyPose(int id, Vector3& position, Quaternion& rotation) const;
    /// Linear velocity (m/s).
    Vector3 GetLinearVelocity(int id) const;
    /// Angular velocity (rad/s).
    Vector3 GetAngularVelocity(int id) const;
    /// Sets linear and angular velocity and wakes the body.
    void SetVelocities(int id, Vector3 linear, Vector3 angular);
    /// Adds a velocity change through the centre of mass and wakes the body.
    void AddDeltaVelocity(int id, Vector3 dv);
    /// True while the body is simulated (not resting).
    bool IsAwake(int id) const;
    /// Wakes a resting body.
    void Wake(int id);

    /// Takes a body out of the simulated world or puts it back (`inWorld`), keeping its pose and
    /// velocity; out of it, the body meets nothing and moves only by `StepAlone`.
    void SetBodyInWorld(int id, bool inWorld);
    /// Advances a body that is out of the world by `dt` seconds as a step of the world would
    /// with nothing to meet: gravity, damping, then the motion.
    void StepAlone(int id, float dt);

    /// Advances the simulation by `dt` seconds, exactly one step.
    void Step(float dt);
    /// Sweeps a capsule (segment a→b, radius) by `delta` against solids on `mask` in the world,
    /// ignoring the body `ignoreBody` (-1 for none), the field boxes unless `withField`, and all
    /// else when `fieldOnly`; fills `hit` (out) with the closest contact.
    bool SweepCapsule(Vector3 a, Vector3 b, float radius, Vector3 delta, LayerMask mask, int ignoreBody,
                      BackendHit& hit, bool withField = true, bool fieldOnly = false) const;
    /// Sweeps a capsule as SweepCapsule does against the one static solid or body (`kind`, `id`),
    /// in the world or not; fills `hit` (out) when it is met.
    bool SweepCapsuleAgainst(BackendHit::Kind kind, int id, Vector3 a, Vector3 b, float radius, Vector3 delta,
                             BackendHit& hit) const;
    /// Number of Bullet collision objects (for tests and benchmarks).
    int GetObjectCount() const;
    /// Number of merged boxes in all chunks (for tests).
    int GetMergedBoxCount() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace engine
