/*
 * Drives one world's frame and carries components through their lifecycle. OnComponentAttached
 * wakes a component at once, or parks it in m_PendingAwake while a construction scope is open;
 * GoLive then queues it for Start, and RunStarts enters it in the phase lists. Destroy only marks
 * and queues; ProcessDestroyQueue, late in Tick, does the freeing. LeaveLive undoes GoLive, and
 * both destruction paths pass through it, so OnDisable comes before OnDestroy.
 */
#include "engine/scene/World.h"

#include "engine/scene/ConstructionScope.h"

#include <algorithm>
#include <cassert>

namespace engine
{

// Members are built in header order: m_Time exists before the two schedulers that take it, and
// SceneManager receives the world when the clocks, phase lists and queues are ready, but before
// m_ConstructionDepth and m_ShutDown are initialised.
World::World(const WorldSettings& settings)
    : m_Random(settings.seed), m_Log(settings.echoLog), m_Tasks(m_Time), m_DelayedCalls(m_Time),
      m_Scenes(std::make_unique<SceneManager>(*this))
{
    m_Time.SetFixedDeltaTime(settings.fixedDeltaTime);
}

World::~World()
{
    if (!m_ShutDown)
    {
        Shutdown();
    }
    // Must precede m_Services.clear(): left to member destruction, the scenes would go only after
    // this body, with the services already gone.
    m_Scenes.reset();
    m_Tasks.StopAll();
    m_Services.clear();
}

void World::Shutdown()
{
    if (m_ShutDown)
    {
        return;
    }
    // Services hear of the shutdown while the scenes are still loaded.
    for (auto& [type, service] : m_Services)
    {
        service->OnShutdown();
    }
    m_Scenes->UnloadAll();
    m_Tasks.StopAll();
    // Cleared after the unload because OnDisable and OnDestroy handlers may have queued more; Tick
    // returns early from now on, so nothing would process these entries.
    m_DestroyObjects.clear();
    m_DestroyComponents.clear();
    m_PendingAwake.clear();
    m_StartQueue.clear();
    m_ShutDown = true;
}

SceneObject& World::CreateObject(std::string name, Transform* parent)
{
    // A parent decides the scene, even when another scene is active.
    if (parent)
    {
        return parent->GetSceneObject().GetScene().CreateObject(std::move(name), parent);
    }
    Scene* scene = m_Scenes->GetActiveScene();
    if (!scene)
    {
        scene = &m_Scenes->CreateScene("Main");
    }
    return scene->CreateObject(std::move(name));
}

// --- lifecycle -------------------------------------------------------------------------------

void World::OnComponentAttached(Component& c)
{
    SceneObject& owner = c.GetSceneObject();
    if (owner.IsPendingDestroy())
    {
        // Marked destroyed so it can never go live. It was never awoken either, so
        // FinalizeComponent will skip its OnDestroy.
        c.m_Destroyed = true;
        return;
    }
    if (!owner.IsActiveInHierarchy())
    {
        return; // woken when the object first becomes active
    }
    if (m_ConstructionDepth > 0)
    {
        c.m_AwakePending = true;
        m_PendingAwake.emplace_back(&c);
        return;
    }
    Wake(c);
    GoLive(c);
}

void World::Wake(Component& c)
{
    assert(!c.m_Awoken);
    // Set before Awake runs, so code called from it already sees the component as awoken.
    // FinalizeComponent later calls OnDestroy only when this flag is set.
    c.m_Awoken = true;
    c.m_AwakePending = false;
    c.Awake();
}

void World::GoLive(Component& c)
{
    // An object already marked for destruction (a duplicate singleton destroying itself in
    // Awake, say) never goes live: no OnEnable, no Start, no subscriptions for the rest of the frame.
    if (c.m_Live || !c.m_Enabled || !c.m_Awoken || c.m_Destroyed || !c.GetSceneObject().IsActiveInHierarchy() ||
        c.GetSceneObject().IsPendingDestroy())
    {
        return;
    }
    // Set before OnEnable: if OnEnable disables the component, LeaveLive needs the flag to do its
    // work, and the check below then notices.
    c.m_Live = true;
    c.OnEnable();
    if (!c.m_Live)
    {
        return; // OnEnable switched it off again
    }
    if (c.m_Started)
    {
        // A component that had its Start before being disabled goes straight back into the phase
        // lists and gets no second Start.
        RegisterPhases(c);
    }
    else
    {
        // Disabling and enabling a component before its first Start queues it twice; RunStarts
        // skips the second entry because m_Started is set by then.
        m_StartQueue.push_back(&c);
    }
}

void World::LeaveLive(Component& c)
{
    if (!c.m_Live)
    {
        return;
    }
    // Cleared first, so a nested call from OnDisable stops at the check above.
    c.m_Live = false;
    UnregisterPhases(c);
    // Pending starts are dropped lazily: RunStarts skips components that are not live.
    m_Tasks.StopAllOwnedBy(&c);
    // By now the component is out of the phase lists and its tasks are stopped. Its delayed calls
    // are left alone here; only FinalizeComponent cancels them.
    c.OnDisable();
}

// A negative slot means "not in that list", which makes repeated calls harmless. If Start disables
// and re-enables its component, GoLive registers it since m_Started is already set, and RunStarts
// then calls this again without adding it twice.
void World::RegisterPhases(Component& c)
{
    if ((c.m_Callbacks & Component::kFixedUpdate) && c.m_PhaseSlots[0] < 0)
    {
        m_FixedList.Add(&c, c.m_PhaseSlots[0]);
    }
    if ((c.m_Callbacks & Component::kUpdate) && c.m_PhaseSlots[1] < 0)
    {
        m_UpdateList.Add(&c, c.m_PhaseSlots[1]);
    }
    if ((c.m_Callbacks & Component::kLateUpdate) && c.m_PhaseSlots[2] < 0)
    {
        m_LateList.Add(&c, c.m_PhaseSlots[2]);
    }
}

// Also reached by components that never got their Start, so Remove has to accept negative slots.
void World::UnregisterPhases(Component& c)
{
    m_FixedList.Remove(c.m_PhaseSlots[0]);
    m_UpdateList.Remove(c.m_PhaseSlots[1]);
    m_LateList.Remove(c.m_PhaseSlots[2]);
}

void World::RunStarts()
{
    // Components enabled by a Start get their own Start in the same pass.
    while (!m_StartQueue.empty())
    {
        m_StartWork.clear();
        // The batch moves to a member, not a local, so FinalizeComponent can null entries in it
        // while it is walked. If A's Start enables B, B lands in the emptied m_StartQueue and the
        // outer loop takes it as a second batch.
        std::swap(m_StartWork, m_StartQueue);
        for (std::size_t i = 0; i < m_StartWork.size(); ++i)
        {
            Component* c = m_StartWork[i];
            // A queued component may have been switched off (or destroyed, which switches it
            // off first) since; destroyed ones are removed from the queue in FinalizeComponent.
            if (!c || !c->m_Live || c->m_Started)
            {
                continue;
            }
            // Set before Start, so a re-enable inside Start registers the phases instead of
            // queueing another Start.
            c->m_Started = true;
            c->Start();
            if (c->m_Live)
            {
                RegisterPhases(*c);
            }
        }
    }
    m_StartWork.clear();
}

void World::CloseConstruction()
{
    assert(m_ConstructionDepth > 0);
    // Only the outermost scope wakes components: with two scopes open, the inner close takes the
    // depth from 2 to 1 and returns.
    if (--m_ConstructionDepth > 0)
    {
        return;
    }
    // Wake in the order components were added; Awake may add more (appended, also woken here).
    for (std::size_t i = 0; i < m_PendingAwake.size(); ++i)
    {
        Component* c = m_PendingAwake[i].Get();
        if (!c || !c->m_AwakePending)
        {
            continue;
        }
        // Marks the entry as handled. A scope closed inside an Awake walks the list again from
        // index 0 and passes over entries whose flag is cleared.
        c->m_AwakePending = false;
        if (c->m_Awoken || c->m_Destroyed || !c->GetSceneObject().IsActiveInHierarchy())
        {
            continue;
        }
        Wake(*c);
        GoLive(*c);
        if (m_ConstructionDepth > 0)
        {
            // An Awake opened its own scope; its close will carry on from here.
            return;
        }
    }
    // When a nested close gets here first, the outer loop finds the size 0 and ends.
    m_PendingAwake.clear();
}

// --- destruction -----------------------------------------------------------------------------

void World::Destroy(SceneObject& object)
{
    if (object.m_PendingDestroy)
    {
        return;
    }
    struct Mark
    {
        static void Apply(SceneObject& o)
        {
            // Marking the whole subtree at once keeps its components from going live for the rest
            // of the frame.
            o.m_PendingDestroy = true;
            for (Transform* child : o.GetTransform().GetChildren())
            {
                Apply(child->GetSceneObject());
            }
        }
    };
    Mark::Apply(object);
    // Only the root is queued, as DestroyNow collects the subtree itself. If a child was queued
    // earlier, it is freed first and is no longer in the tree when the parent's turn comes.
    m_DestroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component)
{
    if (component.m_Destroyed)
    {
        return;
    }
    // This does not disable the component: if live, it stays registered in its phase lists until
    // the queue is processed.
    component.m_Destroyed = true;
    m_DestroyComponents.emplace_back(&component);
}

void World::FinalizeComponent(Component& c)
{
    if (c.m_Finalized)
    {
        return;
    }
    c.m_Destroyed = true;
    LeaveLive(c);
    // Set before OnDestroy, so OnDestroy runs at most once even if destruction is requested again
    // from inside it.
    c.m_Finalized = true;
    // Entries are nulled, not erased, because RunStarts may be walking m_StartWork by index. Both
    // vectors hold raw pointers that would otherwise dangle.
    std::replace(m_StartQueue.begin(), m_StartQueue.end(), &c, static_cast<Component*>(nullptr));
    std::replace(m_StartWork.begin(), m_StartWork.end(), &c, static_cast<Component*>(nullptr));
    // LeaveLive does not cover everything: it returns early for a component that is not live, and
    // OnDisable may have started new tasks.
    m_Tasks.StopAllOwnedBy(&c);
    m_DelayedCalls.CancelAll(&c);
    if (c.m_Awoken)
    {
        c.OnDestroy();
    }
    // OnDestroy may have started tasks or delayed calls on itself; they cannot outlive it.
    m_Tasks.StopAllOwnedBy(&c);
    m_DelayedCalls.CancelAll(&c);
}

void World::DestroyComponentNow(Component& c)
{
    FinalizeComponent(c);
    SceneObject& owner = c.GetSceneObject();
    auto& comps = owner.m_Components;
    // Searched only after finalizing, since OnDisable or OnDestroy may have changed the vector.
    // The erase frees the component, so `c` must not be used after it.
    auto it = std::find_if(comps.begin(), comps.end(), [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != comps.end())
    {
        comps.erase(it);
    }
}

void World::DestroyNow(SceneObject& object)
{
    std::vector<SceneObject*> subtree;
    struct Collect
    {
        static void Apply(SceneObject& o, std::vector<SceneObject*>& out)
        {
            out.push_back(&o);
            for (Transform* child : o.GetTransform().GetChildren())
            {
                Apply(child->GetSceneObject(), out);
            }
        }
    };
    Collect::Apply(object, subtree);
    // Works in passes over the subtree, so every component present gets OnDisable before the first
    // OnDestroy runs. Index loops tolerate handlers that add components.
    for (SceneObject* o : subtree)
    {
        o->m_PendingDestroy = true;
        for (std::size_t k = 0; k < o->m_Components.size(); ++k)
        {
            LeaveLive(*o->m_Components[k]);
        }
    }
    for (SceneObject* o : subtree)
    {
        for (std::size_t k = 0; k < o->m_Components.size(); ++k)
        {
            FinalizeComponent(*o->m_Components[k]);
        }
    }
    // Takes the root out of its surviving parent before anything is freed.
    object.GetTransform().DetachFromParent();
    // Children first, so that no destructor sees a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        SceneObject* o = *it;
        Scene& scene = o->GetScene();
        // The scene must drop its queued change before the transform is freed.
        if (o->GetTransform().m_QueuedChange)
        {
            scene.ForgetTransform(o->GetTransform());
        }
        std::unique_ptr<SceneObject> owned = scene.Release(*o);
        owned.reset();
    }
}

void World::DestroyImmediate(SceneObject& object)
{
    DestroyNow(object);
}

void World::ProcessDestroyQueue()
{
    while (!m_DestroyComponents.empty() || !m_DestroyObjects.empty())
    {
        if (!m_DestroyComponents.empty())
        {
            std::vector<Handle<Component>> batch;
            // Swapping lets handlers call Destroy during the walk: new requests go into the
            // emptied member and the outer loop handles them in the same frame. Handles come back
            // null for entries already freed, for instance with their parent.
            batch.swap(m_DestroyComponents);
            for (const auto& h : batch)
            {
                if (Component* c = h.Get())
                {
                    DestroyComponentNow(*c);
                }
            }
        }
        if (!m_DestroyObjects.empty())
        {
            std::vector<Handle<SceneObject>> batch;
            batch.swap(m_DestroyObjects);
            for (const auto& h : batch)
            {
                if (SceneObject* o = h.Get())
                {
                    DestroyNow(*o);
                }
            }
        }
    }
}

// --- frame loop ------------------------------------------------------------------------------

void World::Tick(float unscaledDeltaSeconds)
{
    if (m_ShutDown)
    {
        return;
    }
    m_Time.BeginFrame(unscaledDeltaSeconds);
    m_Scenes->ProcessOperations();
    for (std::size_t i = 0; i < m_Services.size(); ++i)
    {
        m_Services[i].second->OnFrameBegin();
    }
    RunStarts();

    const auto& scenes = m_Scenes->GetLoadedScenes();
    // Visits the systems of the loaded scenes, then those of the persistent scene. Indices and
    // re-read sizes allow a hook to add systems.
    auto forEachSystem = [this, &scenes](auto&& fn) {
        for (std::size_t s = 0; s < scenes.size(); ++s)
        {
            Scene& scene = *scenes[s];
            for (std::size_t k = 0; k < scene.m_Systems.size(); ++k)
            {
                fn(*scene.m_Systems[k].second);
            }
        }
        if (Scene* p = m_Scenes->FindPersistentScene())
        {
            for (std::size_t k = 0; k < p->m_Systems.size(); ++k)
            {
                fn(*p->m_Systems[k].second);
            }
        }
    };

    while (m_Time.BeginFixedStep())
    {
        // The destructor closes the step at the end of each iteration, after the systems'
        // OnFixedStep, and also if a callback throws.
        struct EndStep
        {
            GameTime& time;
            ~EndStep() { time.EndFixedStep(); }
        } endStep{m_Time};
        m_FixedList.Walk();
        const float dt = m_Time.FixedDeltaTime();
        forEachSystem([dt](SceneSystem& s) { s.OnFixedStep(dt); });
    }
    RunStarts();

    // A component first enabled during this walk gets OnEnable at once, but its Start waits for
    // RunStarts in the next Tick, just ahead of its first Update.
    m_UpdateList.Walk();
    m_DelayedCalls.FireDue();
    m_Tasks.ResumeDue();
    for (std::size_t i = 0; i < m_Services.size(); ++i)
    {
        m_Services[i].second->OnPostUpdate();
    }
    forEachSystem([](SceneSystem& s) { s.OnPostUpdate(); });

    m_LateList.Walk();
    for (std::size_t i = 0; i < m_Services.size(); ++i)
    {
        m_Services[i].second->OnLateUpdate();
    }
    forEachSystem([](SceneSystem& s) { s.OnLateUpdate(); });

    // Destroys requested later, in an OnFrameEnd, stay queued until the next Tick.
    ProcessDestroyQueue();
    forEachSystem([](SceneSystem& s) { s.OnFrameEnd(); });
    for (std::size_t i = 0; i < m_Services.size(); ++i)
    {
        m_Services[i].second->OnFrameEnd();
    }
}

// Takes a snapshot of handles first, because `fn` may add or destroy components and so change the
// vectors being walked. Each one is checked again before its call: those destroyed or disabled
// meanwhile are skipped, and those added meanwhile are not told.
template <typename Fn>
void World::ForEachLiveComponent(Fn&& fn)
{
    std::vector<Handle<Component>> live;
    auto collect = [&live](Scene& scene) {
        for (const auto& obj : scene.GetObjects())
        {
            for (const auto& c : obj->GetComponents())
            {
                if (c->IsActiveAndEnabled())
                {
                    live.emplace_back(c.get());
                }
            }
        }
    };
    for (const auto& scene : m_Scenes->GetLoadedScenes())
    {
        collect(*scene);
    }
    if (Scene* p = m_Scenes->FindPersistentScene())
    {
        collect(*p);
    }
    for (const auto& h : live)
    {
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled())
        {
            fn(*c);
        }
    }
}

void World::NotifyApplicationPause(bool paused)
{
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyApplicationFocus(bool focused)
{
    ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

} // namespace engine
