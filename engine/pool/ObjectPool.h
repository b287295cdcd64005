#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/pool/PooledCopy.h"
#include "engine/scene/WorldService.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

class Prefab;
class Scene;
class SceneObject;
class Transform;
class World;

/// Copies of prefabs handed out and taken back instead of being created and destroyed.
///
/// Reset contract — what "a respawned copy is indistinguishable from a fresh one" means:
///  * On return the copy is deactivated (OnDisable runs, its frame tasks stop), its delayed
///    calls are cancelled, the tweens of its subtree are killed without completing, it leaves
///    its parent, objects that were parented under it during its life are moved out (to their
///    scene's root, keeping their world pose; the pool never destroys what it does not own),
///    components added during its life are destroyed, and every object and component of the
///    prefab's own subtree gets back the local pose, active flag, tag, layer and enabled flag
///    the prefab's factory gave it (the root its scale: its place is the next spawn's). Then OnPoolReset runs on components that implement
///    PoolResettable (for their own fields). The copy waits inactive and hidden from searches.
///  * On spawn it is placed (parent, then world pose) and activated: OnEnable runs. Awake and
///    Start run once per copy, in its first life, exactly as for a fresh copy; component fields
///    not reset by OnPoolReset keep their values.
///  * A copy whose prefab structure was broken during its life (a child destroyed or moved out
///    of the subtree) is not reused: it is destroyed on return.
///
/// Lifetime: a copy destroyed with its scene (or by anyone) is forgotten: it is never handed
/// out again and a delayed return pending for it is ignored. A delayed return is also ignored
/// when the copy was returned (and maybe respawned) before it fell due, so a copy is never
/// returned twice for one life. Returning a copy that is already in the pool is ignored with a
/// warning; "returning" an object that is not a pooled copy destroys it with a warning. Delays
/// run on game time and fall due after the Update walk (OnPostUpdate).
///
/// Copies stay in the scene they were used in. Spawning without a parent takes a free copy of
/// the active scene (or makes one there); spawning under a parent takes any free copy and moves
/// it into the parent's scene. Ownership: a world service; copies belong to their scenes, the
/// pool holds weak handles. Prefabs must outlive their copies' use of the pool.
class ObjectPool : public WorldService
{
public:
    /// Creates the pool of `world`.
    explicit ObjectPool(World& world);

    /// The pool of `world`, added on first use.
    static ObjectPool& Of(World& world);

    /// Hands out an active copy of `prefab` at a world pose, under `parent` when given.
    SceneObject& Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation,
                       Transform* parent = nullptr);
    /// Takes a copy back at once (`delaySeconds` 0) or after `delaySeconds` of game time.
    void Despawn(SceneObject& copy, float delaySeconds = 0.0f);
    /// Makes sure at least `count` free copies of `prefab` wait in `scene` (the active scene when null).
    void Prewarm(const Prefab& prefab, int count, Scene* scene = nullptr);

    /// True when `object` is the root of a live pooled copy.
    static bool IsPooledCopy(const SceneObject& object);
    /// Free copies of `prefab` in every scene.
    std::size_t GetFreeCount(const Prefab& prefab) const;
    /// Delayed returns waiting to fall due (stale ones included until they do).
    std::size_t GetPendingReturnCount() const { return m_Pending.size(); }

    void OnPostUpdate() override;
    void OnFrameEnd() override;

private:
    struct FreeList
    {
        const Prefab* prefab = nullptr;
        std::uint32_t scene = 0;
        std::vector<Handle<PooledCopy>> copies;
    };
    struct PendingReturn
    {
        Handle<PooledCopy> copy;
        double due = 0.0;
        std::uint32_t life = 0;
    };

    static void Capture(PooledCopy& copy, PooledCopy::Shape& shape, SceneObject& object, std::int32_t parent);
    std::shared_ptr<const PooledCopy::Shape> SharedShape(const Prefab& prefab, const PooledCopy::Shape& shape);
    static void CountSubtree(const SceneObject& object, std::size_t& objects, std::size_t& components);
    FreeList& ListFor(const Prefab& prefab, std::uint32_t scene);
    PooledCopy* TakeFree(const Prefab& prefab, const Scene* requiredScene);
    PooledCopy& Create(const Prefab& prefab, Scene& scene, bool active, Vector3 position, Quaternion rotation,
                       Transform* parent);
    void Return(PooledCopy& copy);
    bool Restore(PooledCopy& copy);
    void DropDeadEntries();

    World& m_World;
    std::vector<FreeList> m_Free;
    std::vector<PendingReturn> m_Pending;
    std::vector<SceneObject*> m_Scratch;
    PooledCopy::Shape m_ShapeScratch; // the copy being captured
    std::vector<std::pair<const Prefab*, std::shared_ptr<const PooledCopy::Shape>>> m_Shapes; // last by prefab
    std::uint32_t m_FramesSincePurge = 0;
};

} // namespace engine
