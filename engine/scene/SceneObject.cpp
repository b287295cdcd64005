/*
 * Keeps an object's components, active state and owning scene in step with its place in the
 * hierarchy. Attach hands new components to the world, SetActive pushes a change down the subtree,
 * and MoveToScene carries a subtree over to another scene. Ownership moves without the object
 * changing address.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

SceneObject::SceneObject(Scene& scene, std::string name)
    : m_Name(std::move(name)), m_Transform(*this), m_Scene(&scene)
{
}

SceneObject::~SceneObject() = default;

World& SceneObject::GetWorld() const
{
    return m_Scene->GetWorld();
}

void SceneObject::SetTag(std::string_view tag)
{
    m_Tag = std::string(tag);
    // Both forms change together because CompareTag looks only at the hash.
    m_TagHash = StringHash(tag);
}

void SceneObject::SetLayer(int layer)
{
    m_Layer = std::clamp(layer, 0, 31);
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks)
{
    Component& c = *component;
    // Owner and callbacks must be in place before the world is told, as Awake may run at once.
    c.m_Owner = this;
    c.m_Callbacks = callbacks;
    m_Components.push_back(std::move(component));
    GetWorld().OnComponentAttached(c);
}

void* SceneObject::CastComponent(Component& c, TypeKey to, ComponentCasts::Probe probe) const
{
    // AddComponent records the concrete type; without one the table has no source key, so the
    // probe's dynamic_cast runs directly.
    return c.m_ConcreteType ? GetWorld().m_Casts.Cast(c, c.m_ConcreteType, to, probe) : probe(c);
}

void SceneObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
    {
        return;
    }
    m_ActiveSelf = active;
    const Transform* parent = m_Transform.GetParent();
    UpdateHierarchyActivation(parent ? parent->GetSceneObject().IsActiveInHierarchy() : true);
}

void SceneObject::UpdateHierarchyActivation(bool parentActive)
{
    const bool now = parentActive && m_ActiveSelf;
    // An unchanged result ends the walk: under an inactive parent, flipping this object's own
    // switch still gives false, so descendants are unaffected.
    if (now == m_ActiveInHierarchy)
    {
        return;
    }
    m_ActiveInHierarchy = now;
    World& world = GetWorld();
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < m_Components.size(); ++i)
    {
        Component& c = *m_Components[i];
        // If a callback flips this object's state, the nested call has already handled the
        // components, so the outer loop skips the rest.
        if (c.m_Destroyed || m_ActiveInHierarchy != now)
        {
            continue;
        }
        if (now)
        {
            if (!c.m_Awoken)
            {
                if (world.IsConstructing())
                {
                    // Prevents a second queue entry when the object is switched off and on within
                    // one construction scope.
                    if (!c.m_AwakePending)
                    {
                        c.m_AwakePending = true;
                        world.m_PendingAwake.emplace_back(&c);
                    }
                    continue;
                }
                world.Wake(c);
            }
            world.GoLive(c);
        }
        else
        {
            world.LeaveLive(c);
        }
    }
    const auto& children = m_Transform.GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        // Passes the member, not the local result, so children follow the latest state after
        // callbacks.
        children[i]->GetSceneObject().UpdateHierarchyActivation(m_ActiveInHierarchy);
    }
}

void SceneObject::MarkPersistent()
{
    SceneObject& root = m_Transform.GetRoot().GetSceneObject();
    Scene& persistent = GetWorld().Scenes().GetPersistentScene();
    if (&root.GetScene() != &persistent)
    {
        root.MoveToScene(persistent);
    }
}

void SceneObject::MoveToScene(Scene& scene)
{
    Scene& old = *m_Scene;
    if (&old == &scene)
    {
        return;
    }
    if (m_Transform.m_QueuedChange)
    {
        // The old scene's list holds raw pointers and must not keep one to an object it no longer
        // owns.
        old.ForgetTransform(m_Transform);
        m_Transform.m_QueuedChange = false;
    }
    scene.Adopt(old.Release(*this));
    m_Scene = &scene;
    if (m_Transform.m_Watched)
    {
        m_Transform.m_QueuedChange = true;
        scene.QueueChangedTransform(m_Transform);
    }
    const auto& children = m_Transform.GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        children[i]->GetSceneObject().MoveToScene(scene);
    }
}

} // namespace engine
