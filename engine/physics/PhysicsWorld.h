#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/ColliderIndex.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

class BulletBackend;
struct BodyPart;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// The physics of one scene: its colliders, bodies, queries and trigger contacts. Created on
/// first use by `scene.GetSystem<PhysicsWorld>()` (every Collider and Rigidbody does so when
/// enabled) and torn down with the scene. Ownership: owned by its scene; it references the
/// registered colliders and bodies, which unregister themselves when disabled.
///
/// Each fixed step (after the FixedUpdate walk): moved transforms are synced, the simulation
/// advances one step, dynamic bodies write their pose back, then trigger contacts are compared
/// with the previous step and OnTriggerExit / OnTriggerEnter go to every component of both
/// objects (ended contacts first). A contact needs a trigger on one side and a Rigidbody on at
/// least one side, and the two layers must collide in the layer matrix. Disabling or destroying
/// a collider ends its contacts at once. Static colliders at rest cost nothing per step: they are
/// only re-read when their transform changes.
///
/// A dynamic body that has fallen below every static solid ever placed, and below every body
/// still up among them, moving down, can meet nothing of them again: it leaves Bullet's world
/// and falls on its own (gravity and damping, as a step would move it), passing through other
/// bodies down there, until it moves up or something comes down within reach. Its trigger
/// contacts go on.
///
/// Queries see every registered collider (moved transforms are synced first) and report them
/// in creation order; hits are in distance order.
class PhysicsWorld : public SceneSystem
{
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// The physics world of `scene` (created on first use).
    static PhysicsWorld& Of(Scene& scene) { return scene.GetSystem<PhysicsWorld>(); }

    /// World gravity in m/s² (default (0, −9.81, 0)).
    Vector3 GetGravity() const { return m_Gravity; }
    /// Sets world gravity.
    void SetGravity(Vector3 gravity);
    /// Whether layers `a` and `b` collide (and may touch as triggers); all pairs do by default.
    bool GetLayerCollision(int a, int b) const;
    /// Sets whether layers `a` and `b` (0–31) collide; the matrix stays symmetric.
    void SetLayerCollision(int a, int b, bool collide);
    /// The layers that `layer` collides with.
    LayerMask GetLayerCollisionMask(int layer) const { return m_LayerMasks[layer & 31]; }
    /// Edge of the query grid's cells in world units (default 1). Set it to the ground tile size
    /// before the first collider registers; later calls are ignored.
    void SetQueryCellSize(float size);
    /// Makes room for `colliders` more colliders and lays the query grid over `area` (X and Z)
    /// at once: a field of tens of thousands of tiles then fills storage of its own size
    /// instead of storage grown by doubling (up to twice as much). Call it before laying them.
    void Reserve(std::size_t colliders, const Bounds& area);

    /// Replaces `out` with every collider that shares a point with the sphere, in creation order.
    void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
    /// The first collider along the ray within `maxDistance`; fills `hit` (out). Colliders that
    /// contain the ray's origin are not hit.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, LayerMask mask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Replaces `out` with every collider along the ray within `maxDistance`, nearest first.
    void RaycastAll(const Ray& ray, float maxDistance, std::vector<RaycastHit>& out,
                    LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// Sweeps a capsule (inner segment `p1`→`p2`, `radius`) along `direction` for up to
    /// `maxDistance` against solid colliders; the body `ignore` (the caster's own) is skipped.
    /// Fills `hit` (out) with the first contact.
    bool CapsuleCast(Vector3 p1, Vector3 p2, float radius, Vector3 direction, float maxDistance,
                     SweepHit& hit, LayerMask mask = kAllLayers, const Rigidbody* ignore = nullptr);
    /// Brings the query index and the simulation up to date with moved transforms and changed
    /// colliders now (queries and steps do it themselves).
    void SyncTransforms();

    /// Number of registered colliders.
    std::size_t GetColliderCount() const { return m_Index.Count(); }
    /// Number of current trigger contacts.
    std::size_t GetTriggerContactCount() const { return m_Pairs.Count(); }
    /// Number of objects the simulation holds (merged ground chunks count once each).
    int GetSimulationObjectCount() const;

    void OnFixedStep(float dt) override;
    void OnFrameEnd() override;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Presence : std::uint8_t
    {
        None,   // triggers, or part of a body
        Field,  // a box of the merged static ground
        Static, // a static solid of its own
    };

    struct ColliderRecord
    {
        Collider* collider = nullptr;
        WorldShape shape;
        Bounds bounds;
        std::uint32_t serial = 0;
        std::uint32_t version = 0;
        std::int32_t body = -1;
        std::int32_t nextOnObject = -1; // the next collider on the same transform, -1 at the end
        std::int32_t presenceId = -1;
        std::int32_t layer = 0;
        Presence presence = Presence::None;
        bool trigger = false;
        bool simDirty = false;
        bool live = false;
    };

    struct BodyRecord
    {
        Rigidbody* body = nullptr;
        std::int32_t backendId = -1;
        std::uint32_t writtenVersion = 0;
        Vector3 lastPosition;
        std::int32_t layer = 0;
        bool passThrough = false; // every collider a trigger: it pushes and stops nothing
        bool dirty = false;
        bool live = false;
        bool alone = false;  // dynamic, moved on its own out of Bullet's world (fallen, or passing through)
        bool parked = false; // kinematic or static that no simulated body could meet: out of Bullet's world
        bool posePending = false; // kinematic moved since its pose was last handed to Bullet
    };

    // What sits on one watched transform, so that a moved transform finds its colliders and
    // body without looking through its object's components.
    struct WatchRecord
    {
        Transform* transform = nullptr;
        std::int32_t firstCollider = -1;
        std::int32_t body = -1;
    };

    struct TriggerEvent
    {
        Handle<Collider> a;
        Handle<Collider> b;
        std::uint32_t slotA = 0;
        std::uint32_t slotB = 0;
        bool enter = false;
    };

    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void OnColliderChanged(Collider& c);
    void OnTriggerSwitched(Collider& c);
    void RegisterBody(Rigidbody& b);
    void UnregisterBody(Rigidbody& b);
    void OnBodyChanged(Rigidbody& b);

    void RefreshShape(std::uint32_t slot, bool changed = false);
    void NoteTriggerBottom(const ColliderRecord& r);
    void UpdateTriggerFloors();
    void MarkColliderDirty(std::uint32_t slot);
    void MarkSimDirty(std::uint32_t slot);
    void MarkBodyDirty(std::int32_t body);
    void RemovePresence(ColliderRecord& r);
    void ApplyPresence(std::uint32_t slot);
    void RebuildBody(std::int32_t body);
    void SyncMovedTransform(Transform& t);
    void FlushPendingPoses();
    WatchRecord* FindWatch(const Transform& t);
    WatchRecord& Watch(Transform& t);
    void ReleaseWatchIfEmpty(Transform& t);
    void WriteBackBodies(float dt);
    void SortOutFallingBodies();
    void ParkUnmetBodies();
    void WakeBodiesNear(const Bounds& box);
    Bounds BodyBounds(std::int32_t body);
    void FindTriggerContacts();
    void DeliverTrigger(SceneObject& target, Collider& other, bool enter);
    Collider* ResolveSweepHit(int kind, int id, Vector3 point, Vector3 normal);
    const std::vector<IndexEntry>& SolidsNear(const Bounds& area);
    // The solids near a sweep: the exact sweep of an upright capsule (`exactField`) against the
    // field boxes among them; every other solid (not of the body `ignoreBody`) goes to
    // m_SweepOthers for Bullet, and `fieldNear` (out) tells whether a field box is near.
    bool SweepGround(Vector3 p1, Vector3 p2, float radius, Vector3 dir, float maxDistance, LayerMask mask,
                     std::int32_t ignoreBody, bool exactField, SweepHit& hit, bool& fieldNear);
    // Filter bits the index keeps beside each entry: the layer, the trigger switch, whether the
    // entry's bounds are its exact volume (an axis-aligned box), and whether it is a box of the
    // merged static ground (its presence once the step's changes are applied), so that sweeps
    // over the ground never read the collider's record.
    static constexpr std::uint32_t kTagLayerMask = 31u;
    static constexpr std::uint32_t kTagTrigger = 1u << 5u;
    static constexpr std::uint32_t kTagExactBounds = 1u << 6u;
    static constexpr std::uint32_t kTagField = 1u << 7u;
    static std::uint32_t MakeTag(const ColliderRecord& r)
    {
        const bool exact = r.shape.kind == ShapeKind::Box && r.shape.axisAligned;
        return (static_cast<std::uint32_t>(r.layer) & kTagLayerMask) | (r.trigger ? kTagTrigger : 0u) |
               (exact ? kTagExactBounds : 0u) | (exact && !r.trigger && r.body < 0 ? kTagField : 0u);
    }
    static bool PassesFilter(std::uint32_t tag, LayerMask mask, QueryTriggers triggers)
    {
        return (mask & LayerBit(static_cast<int>(tag & kTagLayerMask))) != 0 &&
               (triggers == QueryTriggers::Collide || (tag & kTagTrigger) == 0);
    }

    std::unique_ptr<BulletBackend> m_Backend;
    ColliderIndex m_Index;
    TriggerPairs m_Pairs;
    std::vector<ColliderRecord> m_Colliders;
    std::vector<std::uint32_t> m_FreeColliders;
    std::vector<BodyRecord> m_Bodies;
    std::vector<std::int32_t> m_FreeBodies;
    std::vector<std::uint32_t> m_Movers;
    std::vector<WatchRecord> m_Watches;
    std::vector<std::int32_t> m_FreeWatches;
    std::vector<std::int32_t> m_StaticOwner;
    std::vector<std::uint32_t> m_SimDirty;
    std::vector<std::int32_t> m_DirtyBodies;
    std::vector<std::int32_t> m_PendingPoses; // kinematic bodies whose pose Bullet has yet to take
    std::vector<float> m_BodyTops;            // SortOutFallingBodies' scratch: each body's top this step
    std::vector<Transform*> m_Changed;
    std::vector<TriggerPairs::Change> m_Changes;
    std::vector<std::uint32_t> m_Partners;
    std::vector<std::uint32_t> m_PartnerStack; // partners still to hear an exit, nested calls on top
    std::vector<BodyPart> m_SolidParts;        // RebuildBody's scratch lists, kept for their capacity
    std::vector<BodyPart> m_TriggerParts;
    std::vector<TriggerEvent> m_Events;
    std::vector<std::pair<std::uint32_t, Collider*>> m_Found;
    std::vector<std::pair<int, int>> m_SweepOthers; // (backend hit kind, id) of the solids near a sweep
    // The solids around the last sweeps, kept while the index holds still: a character's lift,
    // walk and ground probe in one step look at nearly the same place.
    std::vector<IndexEntry> m_SweepNear;
    Bounds m_SweepNearArea;
    std::uint64_t m_SweepNearVersion = ~std::uint64_t{0};
    Vector3 m_Gravity{0.0f, -9.81f, 0.0f};
    static constexpr float kNoFloor = 3.0e38f;
    float m_LowestSolid = kNoFloor; // the lowest bottom of any static solid ever placed
    float m_LowestTrigger[32];      // per layer, the lowest bottom any trigger on it ever had
    float m_TriggerFloor[32];       // per layer, the lowest of m_LowestTrigger over the layers it meets
    bool m_TriggerFloorsStale = true;
    bool m_ParkStale = true; // bodies or layers changed since ParkUnmetBodies last sorted them
    std::uint32_t m_LayerMasks[32];
    std::uint32_t m_NextSerial = 0;
};

} // namespace engine
