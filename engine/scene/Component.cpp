/*
 * Gives components access to their surroundings and forwards their requests to world services.
 * Owner, scene and world are all reached through the owning scene object, so these calls need an
 * owner. Tasks and delayed calls are kept by the world, keyed by this component's pointer.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{

Transform& Component::GetTransform() const
{
    return m_Owner->GetTransform();
}

Scene& Component::GetScene() const
{
    return m_Owner->GetScene();
}

World& Component::GetWorld() const
{
    return m_Owner->GetWorld();
}

const GameTime& Component::Time() const
{
    return GetWorld().Time();
}

bool Component::IsPendingDestroy() const
{
    return m_Destroyed || m_Owner->IsPendingDestroy();
}

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
    {
        return;
    }
    // Stored before the activity check, so a change made under an inactive owner is still
    // remembered.
    m_Enabled = enabled;
    if (!m_Owner->IsActiveInHierarchy() || m_Destroyed)
    {
        return;
    }
    World& world = GetWorld();
    if (enabled)
    {
        // A component still waiting for its Awake only records the switch here, since OnEnable
        // must not run before Awake.
        if (m_Awoken)
        {
            world.GoLive(*this);
        }
    }
    else
    {
        world.LeaveLive(*this);
    }
}

TaskHandle Component::StartTask(Task task)
{
    // Tasks stop when a component is disabled, so one that is not live gets an error and an empty
    // handle.
    if (!m_Live)
    {
        GetWorld().GetLog().Error("a frame task cannot start on '" + m_Owner->GetName() +
                                  "': the component is not active and enabled");
        return {};
    }
    return GetWorld().Tasks().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle& handle)
{
    GetWorld().Tasks().Stop(handle);
    handle = {};
}

void Component::StopAllTasks()
{
    GetWorld().Tasks().StopAllOwnedBy(this);
}

void Component::ScheduleInvoke(StringHash name, float delaySeconds, void (Component::*method)())
{
    GetWorld().DelayedCalls().Schedule(this, name, delaySeconds, method);
}

void Component::CancelInvoke(StringHash name)
{
    GetWorld().DelayedCalls().Cancel(this, name);
}

void Component::CancelAllInvokes()
{
    GetWorld().DelayedCalls().CancelAll(this);
}

bool Component::IsInvoking(StringHash name) const
{
    return GetWorld().DelayedCalls().IsPending(this, name);
}

} // namespace engine
