/*
 * Hands out copies of prefabs and takes them back, so that repeated spawning reuses objects
 * instead of building and destroying them. Create builds a copy and snapshots its subtree through
 * Capture; Return undoes what a life changed, checks and resets the copy through Restore, and
 * files it in the free list of its prefab and scene, where TakeFree finds it for the next Spawn.
 * Lists and delayed returns hold handles that can go dead, so their readers check each entry, and
 * a periodic purge clears the rest. The in-pool flag and the life count on the marker decide
 * whether a return still applies, and handlers run during a return may call back into the pool.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/pool/PoolResettable.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine
{

namespace
{

// Frames between two purges of dead handles. Lookups skip dead entries anyway, so this only bounds
// how long they take up room.
constexpr std::uint32_t kPurgeEveryFrames = 120;

} // namespace

ObjectPool::ObjectPool(World& world) : m_World(world)
{
    m_Pending.reserve(256);
}

ObjectPool& ObjectPool::Of(World& world)
{
    if (auto* pool = world.FindService<ObjectPool>())
    {
        return *pool;
    }
    return world.EmplaceService<ObjectPool>(world);
}

// Walks depth-first, appending to the copy's handles and to the shape in step, so one index means
// the same object in both. A root with children A and C, where A has a child B, is stored as root
// 0, A 1, B 2, C 3 with parents -1, 0, 1, 0. A parent thus comes before its children, which
// Restore relies on.
void ObjectPool::Capture(PooledCopy& copy, PooledCopy::Shape& shape, SceneObject& object, std::int32_t parent)
{
    copy.m_Objects.emplace_back(&object);
    PooledCopy::ObjectShape& state = shape.objects.emplace_back();
    state.parent = parent;
    const Transform& t = object.GetTransform();
    if (parent >= 0) // the root's place is the spawn's (each copy was made somewhere else)
    {
        state.localPosition = t.GetLocalPosition();
        state.localRotation = t.GetLocalRotation();
    }
    state.localScale = t.GetLocalScale();
    state.tag = object.GetTag();
    state.layer = object.GetLayer();
    state.active = parent < 0 || object.IsActiveSelf(); // the root's own flag belongs to the pool
    state.firstComponent = static_cast<std::uint32_t>(copy.m_Components.size());
    for (const auto& c : object.GetComponents())
    {
        copy.m_Components.emplace_back(c.get());
        shape.enabled.push_back(c->IsEnabled() ? 1 : 0);
    }
    // Counted before the children are visited, so that an object's components form one unbroken
    // range starting at firstComponent.
    state.componentCount = static_cast<std::uint32_t>(copy.m_Components.size()) - state.firstComponent;
    const auto self = static_cast<std::int32_t>(copy.m_Objects.size()) - 1;
    const auto& children = t.GetChildren();
    // The state reference must not be used from here on: the recursion appends to shape.objects,
    // which may move its elements.
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        Capture(copy, shape, children[i]->GetSceneObject(), self);
    }
}

// Prefabs are told apart by address. When a factory's new copy differs from the last known shape,
// only the table entry is replaced; earlier copies hold their own shared pointer and are still
// restored to the shape they were built with.
std::shared_ptr<const PooledCopy::Shape> ObjectPool::SharedShape(const Prefab& prefab, const PooledCopy::Shape& shape)
{
    for (auto& [of, known] : m_Shapes)
    {
        if (of == &prefab)
        {
            if (*known != shape)
            {
                known = std::make_shared<const PooledCopy::Shape>(shape); // a factory that varies
            }
            return known;
        }
    }
    return m_Shapes.emplace_back(&prefab, std::make_shared<const PooledCopy::Shape>(shape)).second;
}

// Adds to the caller's totals, which must therefore start at zero. The object passed in is counted
// too.
void ObjectPool::CountSubtree(const SceneObject& object, std::size_t& objects, std::size_t& components)
{
    ++objects;
    components += object.GetComponents().size();
    for (const Transform* child : object.GetTransform().GetChildren())
    {
        CountSubtree(child->GetSceneObject(), objects, components);
    }
}

// The marker sits on the root, so a child inside a copy is not itself reported as pooled.
bool ObjectPool::IsPooledCopy(const SceneObject& object)
{
    return object.GetComponent<PooledCopy>() != nullptr;
}

// Finds the list for this pair of prefab and scene, or adds an empty one. The reference points
// into m_Free, so it holds only until a call for a new pair makes that vector grow.
ObjectPool::FreeList& ObjectPool::ListFor(const Prefab& prefab, std::uint32_t scene)
{
    for (FreeList& list : m_Free)
    {
        if (list.prefab == &prefab && list.scene == scene)
        {
            return list;
        }
    }
    FreeList& list = m_Free.emplace_back();
    list.prefab = &prefab;
    list.scene = scene;
    return list;
}

// Takes the most recently returned copy first. Entries that turn out dead, in use or about to be
// destroyed are popped for good on the way. A null requiredScene accepts a copy from whichever
// scene has one. The caller must clear the in-pool flag, as the copy is still marked as waiting.
PooledCopy* ObjectPool::TakeFree(const Prefab& prefab, const Scene* requiredScene)
{
    for (FreeList& list : m_Free)
    {
        if (list.prefab != &prefab || (requiredScene && list.scene != requiredScene->GetHandle().id))
        {
            continue;
        }
        while (!list.copies.empty())
        {
            PooledCopy* copy = list.copies.back().Get();
            list.copies.pop_back();
            if (copy && copy->m_InPool && !copy->GetSceneObject().IsPendingDestroy())
            {
                return copy;
            }
        }
    }
    return nullptr;
}

PooledCopy& ObjectPool::Create(const Prefab& prefab, Scene& scene, bool active, Vector3 position,
                               Quaternion rotation, Transform* parent)
{
    PooledCopy* marker = nullptr;
    {
        ConstructionScope scope(m_World);
        SceneObject& root = scene.CreateObject(prefab.GetName());
        if (!active)
        {
            // Inactive before the factory runs, like a template: nothing wakes until it is spawned.
            root.SetActive(false);
            root.SetHidden(true);
        }
        if (parent)
        {
            root.GetTransform().SetParent(parent, false);
        }
        root.GetTransform().SetPositionAndRotation(position, rotation);
        prefab.Build(root);
        // Added before Capture so that the marker is part of the snapshot. Otherwise Restore would
        // take it for a component added during the copy's life and destroy it.
        marker = &root.AddComponent<PooledCopy>();
        marker->m_Prefab = &prefab;
        // Exactly as long as the copy: a field of tiles is tens of thousands of copies, and
        // lists grown by doubling would keep up to twice the room each.
        std::size_t objects = 0;
        std::size_t components = 0;
        CountSubtree(root, objects, components);
        marker->m_Objects.reserve(objects);
        marker->m_Components.reserve(components);
        // Clearing keeps the scratch vectors' capacity, so capturing many copies in a row does not
        // allocate the snapshot anew each time.
        m_ShapeScratch.objects.clear();
        m_ShapeScratch.enabled.clear();
        Capture(*marker, m_ShapeScratch, root, -1);
        marker->m_Shape = SharedShape(prefab, m_ShapeScratch);
        marker->m_InPool = !active;
    }
    if (!active)
    {
        ListFor(prefab, scene.GetHandle().id).copies.emplace_back(marker);
    }
    return *marker;
}

SceneObject& ObjectPool::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    Scene* scene = parent ? &parent->GetSceneObject().GetScene() : m_World.Scenes().GetActiveScene();
    if (!scene)
    {
        scene = &m_World.Scenes().CreateScene("Main");
    }
    // A copy already in the target scene is preferred; only a spawn under a parent may fall back
    // to one from another scene.
    PooledCopy* copy = TakeFree(prefab, scene);
    if (!copy && parent)
    {
        copy = TakeFree(prefab, nullptr); // re-parenting carries it into the parent's scene
    }
    if (!copy)
    {
        return Create(prefab, *scene, true, position, rotation, parent).GetSceneObject();
    }
    SceneObject& root = copy->GetSceneObject();
    root.SetHidden(false);
    if (parent)
    {
        root.GetTransform().SetParent(parent, false);
    }
    // Placed before activation, so OnEnable handlers already see the new parent and pose.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    // Cleared before activation: an OnEnable handler that despawns the copy at once would
    // otherwise be turned away as returning something already in the pool.
    copy->m_InPool = false;
    root.SetActive(true);
    return root;
}

void ObjectPool::Prewarm(const Prefab& prefab, int count, Scene* scene)
{
    if (!scene)
    {
        scene = m_World.Scenes().GetActiveScene();
    }
    if (!scene)
    {
        scene = &m_World.Scenes().CreateScene("Main");
    }
    const FreeList& list = ListFor(prefab, scene->GetHandle().id);
    int waiting = 0;
    for (const auto& h : list.copies)
    {
        const PooledCopy* c = h.Get();
        waiting += (c && c->m_InPool) ? 1 : 0;
    }
    // Tops the list up rather than adding count copies: with 4 waiting and a count of 10, it makes
    // 6. A count at or below the number waiting makes none.
    for (int i = waiting; i < count; ++i)
    {
        Create(prefab, *scene, false, Vector3::Zero(), Quaternion::Identity(), nullptr);
    }
}

void ObjectPool::Despawn(SceneObject& copy, float delaySeconds)
{
    PooledCopy* marker = copy.GetComponent<PooledCopy>();
    // A child of a pooled copy carries no marker either, so despawning it by itself destroys it,
    // and its copy then fails the structure check on return.
    if (!marker)
    {
        m_World.GetLog().Warning("object pool: '" + copy.GetName() +
                                 "' was returned but is not a pooled copy; it is destroyed instead");
        m_World.Destroy(copy);
        return;
    }
    if (copy.IsPendingDestroy())
    {
        return; // it is going away with its scene or its owner; nothing to take back
    }
    if (marker->m_InPool)
    {
        m_World.GetLog().Warning("object pool: '" + copy.GetName() +
                                 "' was returned while already in the pool");
        return;
    }
    if (delaySeconds > 0.0f)
    {
        // The current life is stored with the request. If the copy is returned earlier and spawned
        // again, its life has moved on, say from 3 to 4, and the request for life 3 is dropped
        // when it falls due.
        m_Pending.push_back(
            PendingReturn{marker, m_World.Time().TimeAsDouble() + delaySeconds, marker->m_Life});
        return;
    }
    Return(*marker);
}

void ObjectPool::Return(PooledCopy& copy)
{
    SceneObject& root = copy.GetSceneObject();
    // Bumped at the start of the return, so delayed returns still queued for the life now ending
    // no longer match.
    ++copy.m_Life;
    copy.m_InPool = true; // before any OnDisable runs, so a handler returning it again is ignored
    if (auto* tweens = m_World.FindService<TweenSystem>())
    {
        tweens->KillTweensOf(root, true);
    }
    // Objects parented under the copy during its life are not the pool's: they leave first, so
    // that the deactivation below does not reach them.
    const PooledCopy::Shape& shape = *copy.m_Shape;
    for (std::size_t i = 0; i < copy.m_Objects.size(); ++i)
    {
        SceneObject* o = copy.m_Objects[i].Get();
        if (!o)
        {
            continue;
        }
        // Foreign children are collected first and moved afterwards, because SetParent changes the
        // child list being walked.
        m_Scratch.clear();
        for (Transform* child : o->GetTransform().GetChildren())
        {
            bool own = false;
            for (std::size_t j = 0; j < copy.m_Objects.size() && !own; ++j)
            {
                // A child belongs here only if it is one of the copy's objects and the snapshot
                // names object i as its parent.
                own = copy.m_Objects[j].Get() == &child->GetSceneObject() &&
                      shape.objects[j].parent == static_cast<std::int32_t>(i);
            }
            if (!own)
            {
                m_Scratch.push_back(&child->GetSceneObject());
            }
        }
        for (SceneObject* foreign : m_Scratch)
        {
            foreign->GetTransform().SetParent(nullptr, true);
        }
    }
    root.SetActive(false);
    // Runs after the deactivation, so delayed calls that an OnDisable handler schedules are
    // cancelled as well.
    for (const auto& object : copy.m_Objects)
    {
        if (SceneObject* o = object.Get())
        {
            for (const auto& c : o->GetComponents())
            {
                c->CancelAllInvokes();
            }
        }
    }
    // Must come before Restore, which expects the root to have no parent.
    root.GetTransform().SetParent(nullptr, false);
    if (!Restore(copy))
    {
        m_World.GetLog().Warning("object pool: a copy of '" + copy.m_Prefab->GetName() +
                                 "' lost part of its prefab structure and is destroyed instead of reused");
        m_World.Destroy(root);
        return;
    }
    // Reached only by copies that will be reused, and after Restore, so OnPoolReset sees the
    // prefab's poses and flags in place.
    for (const auto& object : copy.m_Objects)
    {
        if (SceneObject* o = object.Get())
        {
            for (const auto& c : o->GetComponents())
            {
                if (auto* resettable = dynamic_cast<PoolResettable*>(c.get()))
                {
                    resettable->OnPoolReset();
                }
            }
        }
    }
    root.SetHidden(true);
    // Listed last: a handler that spawns the same prefab during the return cannot be given this
    // half-reset copy. The list is that of the scene the root is in now, which may not be the one
    // it was made in.
    ListFor(*copy.m_Prefab, root.GetScene().GetHandle().id).copies.emplace_back(&copy);
}

// Works in two passes. The first only checks that each object is alive and under its recorded
// parent, and the second writes the state back, so a broken copy is rejected before anything is
// changed.
bool ObjectPool::Restore(PooledCopy& copy)
{
    const PooledCopy::Shape& shape = *copy.m_Shape;
    for (std::size_t i = 0; i < copy.m_Objects.size(); ++i)
    {
        SceneObject* o = copy.m_Objects[i].Get();
        if (!o || o->IsPendingDestroy())
        {
            return false;
        }
        const std::int32_t parent = shape.objects[i].parent;
        // Dereferencing the parent's handle is sound here, because a parent has a lower index and
        // has passed the check above already.
        const Transform* expected =
            parent < 0 ? nullptr : &copy.m_Objects[static_cast<std::size_t>(parent)]->GetTransform();
        if (o->GetTransform().GetParent() != expected)
        {
            return false;
        }
    }
    for (std::size_t i = 0; i < copy.m_Objects.size(); ++i)
    {
        const PooledCopy::ObjectShape& state = shape.objects[i];
        SceneObject& o = *copy.m_Objects[i].Get();
        Transform& t = o.GetTransform();
        if (state.parent >= 0)
        {
            t.SetLocalPositionAndRotation(state.localPosition, state.localRotation);
        }
        t.SetLocalScale(state.localScale);
        if (o.GetTag() != state.tag)
        {
            o.SetTag(state.tag);
        }
        o.SetLayer(state.layer);
        if (state.parent >= 0)
        {
            o.SetActive(state.active);
        }
        // The object's slice of the component list: with firstComponent 3 and componentCount 2,
        // entries 3 and 4 are searched. The position found, counted from the start of the whole
        // list, also indexes the enabled flags.
        const auto first = copy.m_Components.begin() + state.firstComponent;
        const auto last = first + state.componentCount;
        for (const auto& c : o.GetComponents())
        {
            const auto it = std::find_if(first, last, [&](const auto& own) { return own.Get() == c.get(); });
            if (it == last)
            {
                m_World.Destroy(*c); // added during the copy's life; a fresh copy has none
            }
            else
            {
                c->SetEnabled(shape.enabled[static_cast<std::size_t>(it - copy.m_Components.begin())] != 0);
            }
        }
    }
    return true;
}

// Applies the same tests as TakeFree, so entries that could not be handed out are not counted.
std::size_t ObjectPool::GetFreeCount(const Prefab& prefab) const
{
    std::size_t n = 0;
    for (const FreeList& list : m_Free)
    {
        if (list.prefab != &prefab)
        {
            continue;
        }
        for (const auto& h : list.copies)
        {
            const PooledCopy* c = h.Get();
            n += (c && c->m_InPool && !c->GetSceneObject().IsPendingDestroy()) ? 1 : 0;
        }
    }
    return n;
}

void ObjectPool::OnPostUpdate()
{
    if (m_Pending.empty())
    {
        return;
    }
    // The small margin absorbs rounding in the summed times: a return due at 2.5 still fires when
    // the clock reads 2.4999999995.
    const double now = m_World.Time().TimeAsDouble() + 1e-9;
    bool fired = false;
    // Index loop: a return runs OnDisable handlers, which may schedule more returns.
    for (std::size_t i = 0; i < m_Pending.size(); ++i)
    {
        if (m_Pending[i].due > now || !m_Pending[i].copy.Key())
        {
            continue;
        }
        // Moved out of the vector because Return may run handlers that append to m_Pending and
        // reallocate it. The emptied handle marks the slot as done.
        const PendingReturn due = std::move(m_Pending[i]);
        m_Pending[i].copy.Reset();
        fired = true;
        PooledCopy* copy = due.copy.Get();
        // Destroyed with its scene, already back in the pool, or back and out again in a new
        // life: this return is not for the copy as it is now.
        if (copy && !copy->m_InPool && copy->m_Life == due.life && !copy->GetSceneObject().IsPendingDestroy())
        {
            Return(*copy);
        }
    }
    // Spent slots are erased only after the loop, so the indexes stay valid while it runs.
    if (fired)
    {
        m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(),
                                       [](const PendingReturn& p) { return !p.copy.Key(); }),
                        m_Pending.end());
    }
}

void ObjectPool::OnFrameEnd()
{
    if (++m_FramesSincePurge >= kPurgeEveryFrames)
    {
        m_FramesSincePurge = 0;
        DropDeadEntries();
    }
}

// Removes handles whose copy no longer exists, including those of prefabs that are no longer
// spawned and so are not cleaned up by TakeFree. The emptied lists themselves stay.
void ObjectPool::DropDeadEntries()
{
    for (FreeList& list : m_Free)
    {
        list.copies.erase(std::remove_if(list.copies.begin(), list.copies.end(),
                                         [](const Handle<PooledCopy>& h) { return !h.IsAlive(); }),
                          list.copies.end());
    }
    m_Pending.erase(std::remove_if(m_Pending.begin(), m_Pending.end(),
                                   [](const PendingReturn& p) { return !p.copy.IsAlive(); }),
                    m_Pending.end());
}

} // namespace engine
