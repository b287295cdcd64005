#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentCasts.h"
#include "engine/scene/DelayedCallScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TaskScheduler.h"
#include "engine/scene/UpdateList.h"
#include "engine/scene/WorldService.h"
#include "engine/time/GameTime.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

/// Construction settings of a world.
struct WorldSettings
{
    std::uint64_t seed = 1;        ///< seed of the world's random generator
    bool echoLog = true;           ///< print log lines to standard error
    float fixedDeltaTime = 0.02f;  ///< seconds per fixed step
};

/// One running game: clocks, random generator, log, scenes, the per-frame phase lists, frame
/// tasks, delayed calls and services. Ownership: owns its scene manager (and through it every
/// scene and object) and its services; destroying the world unloads every scene (running each
/// OnDisable and OnDestroy) before the services go. Single-threaded: a world and its objects
/// are used from one thread; separate worlds may run on separate threads.
///
/// Frame order of Tick(dt):
///  1. clocks advance (dt × time scale); scene loads and unloads progress
///  2. services' OnFrameBegin (input)
///  3. Start of components enabled since the last frame
///  4. fixed steps due: FixedUpdate walk, then scene systems' OnFixedStep (physics, triggers)
///  5. Start of components enabled during the fixed steps
///  6. Update walk
///  7. delayed calls due, then frame tasks due
///  8. services' then scene systems' OnPostUpdate (tweens)
///  9. LateUpdate walk, services' then scene systems' OnLateUpdate (cameras)
/// 10. deferred destructions, scene systems' then services' OnFrameEnd
class World
{
public:
    explicit World(const WorldSettings& settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Runs one frame covering `unscaledDeltaSeconds` of real time.
    void Tick(float unscaledDeltaSeconds);

    /// The clocks.
    GameTime& Time() { return m_Time; }
    /// The clocks.
    const GameTime& Time() const { return m_Time; }
    /// The world's one random generator.
    Random& GetRandom() { return m_Random; }
    /// The error log.
    Log& GetLog() { return m_Log; }
    /// Scenes.
    SceneManager& Scenes() { return *m_Scenes; }
    /// Frame tasks.
    TaskScheduler& Tasks() { return m_Tasks; }
    /// Delayed calls.
    DelayedCallScheduler& DelayedCalls() { return m_DelayedCalls; }

    /// Creates an object in the active scene (creating a scene named "Main" if none exists).
    SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);
    /// Destroys `object` and its subtree at the end of the frame.
    void Destroy(SceneObject& object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component& component);
    /// Destroys `object` and its subtree now. Only for code that owns the object's whole life
    /// (pools tearing down, scene unloads); never inside a walk of that object's components.
    void DestroyImmediate(SceneObject& object);

    /// First T in any loaded scene, the persistent scene last (see Scene::FindComponent).
    template <typename T>
    T* FindComponent(bool includeInactive = false) const
    {
        for (const auto& scene : m_Scenes->GetLoadedScenes())
        {
            if (T* t = scene->FindComponent<T>(includeInactive))
            {
                return t;
            }
        }
        if (Scene* p = m_Scenes->FindPersistentScene())
        {
            return p->FindComponent<T>(includeInactive);
        }
        return nullptr;
    }

    /// Adds a service; the world owns it. Returns it.
    template <typename T>
    T& AddService(std::unique_ptr<T> service)
    {
        T& ref = *service;
        m_Services.emplace_back(TypeKeyOf<T>(), std::move(service));
        return ref;
    }
    /// Constructs and adds a service.
    template <typename T, typename... Args>
    T& EmplaceService(Args&&... args)
    {
        return AddService(std::make_unique<T>(std::forward<Args>(args)...));
    }
    /// The service of exactly type T, or null.
    template <typename T>
    T* FindService() const
    {
        // Keys are addresses: comparing type_info names (strcmp) for each service passed over
        // showed in every frame, as services are looked up all over it.
        for (const auto& [type, service] : m_Services)
        {
            if (type == TypeKeyOf<T>())
            {
                return static_cast<T*>(service.get());
            }
        }
        return nullptr;
    }

    /// Tells every live component that the application was paused or resumed.
    void NotifyApplicationPause(bool paused);
    /// Tells every live component that the application lost or regained focus.
    void NotifyApplicationFocus(bool focused);
    /// Tears every scene down now (each OnDisable and OnDestroy runs), persistent scene last;
    /// the world can still be destroyed afterwards but runs no more frames.
    void Shutdown();
    /// True after Shutdown.
    bool IsShutDown() const { return m_ShutDown; }

    /// True while a ConstructionScope is open.
    bool IsConstructing() const { return m_ConstructionDepth > 0; }

private:
    friend class SceneObject;
    friend class Component;
    friend class ConstructionScope;
    friend class Scene;
    friend class SceneManager;

    // Lifecycle plumbing used by SceneObject and Component.
    void OnComponentAttached(Component& c);
    void Wake(Component& c);
    void GoLive(Component& c);
    void LeaveLive(Component& c);
    void RegisterPhases(Component& c);
    void UnregisterPhases(Component& c);
    void RunStarts();
    void OpenConstruction() { ++m_ConstructionDepth; }
    void CloseConstruction();
    void DestroyNow(SceneObject& object);
    void FinalizeComponent(Component& c);
    void DestroyComponentNow(Component& c);
    void ProcessDestroyQueue();
    template <typename Fn>
    void ForEachLiveComponent(Fn&& fn);

    ComponentCasts m_Casts; // first in, last out: the scenes' teardown still looks components up
    GameTime m_Time;
    Random m_Random;
    Log m_Log;
    std::vector<std::pair<TypeKey, std::unique_ptr<WorldService>>> m_Services;
    TaskScheduler m_Tasks;
    DelayedCallScheduler m_DelayedCalls;
    UpdateList m_FixedList{UpdateList::Phase::FixedUpdate};
    UpdateList m_UpdateList{UpdateList::Phase::Update};
    UpdateList m_LateList{UpdateList::Phase::LateUpdate};
    std::vector<Component*> m_StartQueue;
    std::vector<Component*> m_StartWork;
    std::vector<Handle<Component>> m_PendingAwake;
    std::vector<Handle<SceneObject>> m_DestroyObjects;
    std::vector<Handle<Component>> m_DestroyComponents;
    std::unique_ptr<SceneManager> m_Scenes;
    int m_ConstructionDepth = 0;
    bool m_ShutDown = false;
};

} // namespace engine
