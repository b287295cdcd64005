#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/StringHash.h"
#include "engine/scene/ComponentCasts.h"
#include "engine/scene/Task.h"

#include <cstdint>
#include <type_traits>

namespace engine
{

class Collider;
class GameTime;
class Scene;
class SceneObject;
class Transform;
class World;

/// Behaviour attached to a scene object. Ownership: a component is owned by its scene object
/// and destroyed with it; others hold Handle<T>. The frame loop calls the lifecycle hooks:
///
///   Awake       once, when added to an active object (or, inside a ConstructionScope, when the
///               scope closes; on an inactive object, when it first becomes active)
///   OnEnable    each time it becomes enabled and active in the hierarchy (after Awake)
///   Start       once, before its first Update/FixedUpdate, at the start of a frame
///   FixedUpdate each fixed step; Update each frame; LateUpdate each frame after Update
///   OnDisable   each time it stops being enabled and active (also before destruction)
///   OnDestroy   once, when destroyed at the end of the frame, if it was awoken
///
/// A subclass takes part in a per-frame phase only if it overrides that hook, so idle
/// components cost nothing per frame. The hooks are public for that detection only; nothing
/// but the engine calls them.
class Component : public Object
{
public:
    Component() = default;
    ~Component() override = default;

    /// The owning scene object.
    SceneObject& GetSceneObject() const { return *m_Owner; }
    /// The owner's transform.
    Transform& GetTransform() const;
    /// The owner's scene.
    Scene& GetScene() const;
    /// The world the owner lives in.
    World& GetWorld() const;
    /// The world's clocks.
    const GameTime& Time() const;

    /// The component's own enabled switch.
    bool IsEnabled() const { return m_Enabled; }
    /// Turns the component on or off (runs OnEnable/OnDisable when the owner is active).
    void SetEnabled(bool enabled);
    /// True while enabled and the owner is active in the hierarchy (OnEnable has run).
    bool IsActiveAndEnabled() const { return m_Live; }
    /// True once Destroy was called on it or its owner (gone at the end of the frame).
    bool IsPendingDestroy() const;

    /// First component of type T on the owner, or null.
    template <typename T>
    T* GetComponent() const;
    /// First T on the owner or its descendants (active ones unless `includeInactive`).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// First T on the owner or its ancestors.
    template <typename T>
    T* GetComponentInParent() const;

    /// Starts a frame task owned by this component; it runs at once up to its first wait and
    /// is stopped when the component is disabled or destroyed.
    TaskHandle StartTask(Task task);
    /// Stops a task and clears the handle; an unset handle is ignored.
    void StopTask(TaskHandle& handle);
    /// Stops every task of this component.
    void StopAllTasks();

    /// Calls `method` (one of this component's own operations) after `delaySeconds` of game
    /// time, under `name` for cancelling. Still fires while disabled; never after destruction.
    template <typename T>
    void Invoke(StringHash name, float delaySeconds, void (T::*method)());
    /// Cancels the pending delayed calls named `name`.
    void CancelInvoke(StringHash name);
    /// Cancels every pending delayed call of this component.
    void CancelAllInvokes();
    /// True when a delayed call named `name` is pending.
    bool IsInvoking(StringHash name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// This object's collider started touching the trigger `other` (or a trigger of this
    /// object started touching `other`).
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// The contact with `other` ended (also sent when either side is disabled or destroyed).
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// The application was sent to the background (`paused` true) or came back.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    /// The application window lost (`focused` false) or regained focus.
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

    /// Bit per optional phase a component type overrides.
    enum Callback : std::uint8_t
    {
        kFixedUpdate = 1u << 0u,
        kUpdate = 1u << 1u,
        kLateUpdate = 1u << 2u,
    };

    /// Which of FixedUpdate, Update and LateUpdate type T overrides.
    template <typename T>
    static constexpr std::uint8_t CallbacksOf()
    {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        {
            mask |= kFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        {
            mask |= kUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        {
            mask |= kLateUpdate;
        }
        return mask;
    }

private:
    friend class SceneObject;
    friend class World;
    friend class Scene;

    void ScheduleInvoke(StringHash name, float delaySeconds, void (Component::*method)());

    SceneObject* m_Owner = nullptr;
    TypeKey m_ConcreteType = nullptr; // the type AddComponent made
    std::int32_t m_PhaseSlots[3] = {-1, -1, -1};
    std::int32_t m_StartSlot = -1;
    std::uint8_t m_Callbacks = 0;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_AwakePending = false;
    bool m_Started = false;
    bool m_Live = false;
    bool m_Destroyed = false;  // Destroy requested (or its owner destroyed)
    bool m_Finalized = false;  // OnDestroy has run
};

template <typename T>
void Component::Invoke(StringHash name, float delaySeconds, void (T::*method)())
{
    static_assert(std::is_base_of_v<Component, T>, "Invoke calls one of the component's own operations");
    ScheduleInvoke(name, delaySeconds, static_cast<void (Component::*)()>(method));
}

} // namespace engine
