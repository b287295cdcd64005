/*
 * Stores a scene's objects and its queue of changed transforms, and tears both down in a fixed
 * order. Objects enter through CreateObject or Adopt and leave one at a time through Release or
 * together through DestroyAllObjects. The list keeps insertion order, which searches and teardown
 * follow.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

Scene::Scene(World& world, std::uint32_t id, std::string name, std::string path)
    : m_World(world), m_Name(std::move(name)), m_Path(std::move(path)), m_Id(id)
{
}

Scene::~Scene()
{
    // Objects go before the systems they registered with.
    m_Objects.clear();
    // Popping from the back destroys systems in reverse creation order, so a later system can
    // still reach an earlier one from its destructor.
    while (!m_Systems.empty())
    {
        m_Systems.pop_back();
    }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent)
{
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *owned;
    m_Objects.push_back(std::move(owned));
    if (parent)
    {
        ref.GetTransform().SetParent(parent, false);
    }
    return ref;
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const
{
    for (const auto& obj : m_Objects)
    {
        if (!obj->GetTransform().GetParent() && !obj->IsHidden() && !obj->IsPendingDestroy())
        {
            out.push_back(obj.get());
        }
    }
}

void Scene::TakeChangedTransforms(std::vector<Transform*>& out)
{
    for (Transform* t : m_ChangedTransforms)
    {
        // The flag mirrors membership in this list, and MoveToScene relies on it to decide whether
        // ForgetTransform is needed.
        t->m_QueuedChange = false;
        out.push_back(t);
    }
    m_ChangedTransforms.clear();
}

void Scene::ForgetTransform(const Transform& t)
{
    m_ChangedTransforms.erase(std::remove(m_ChangedTransforms.begin(), m_ChangedTransforms.end(), &t),
                              m_ChangedTransforms.end());
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object)
{
    // Moving the pointer out before erasing keeps the object alive; an object not found gives
    // null, which Adopt ignores.
    for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it)
    {
        if (it->get() == &object)
        {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            m_Objects.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object)
{
    if (object)
    {
        m_Objects.push_back(std::move(object));
    }
}

void Scene::DestroyAllObjects()
{
    World& world = m_World;
    // Disable everything first (OnDisable in creation order), then destroy (OnDestroy), so
    // that no OnDestroy sees a sibling that is still enabled.
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        SceneObject& obj = *m_Objects[i];
        for (std::size_t k = 0; k < obj.m_Components.size(); ++k)
        {
            world.LeaveLive(*obj.m_Components[k]);
        }
    }
    for (std::size_t i = 0; i < m_Objects.size(); ++i)
    {
        SceneObject& obj = *m_Objects[i];
        // Set before the components are finalized, so searches run from OnDestroy already skip
        // this object.
        obj.m_PendingDestroy = true;
        for (std::size_t k = 0; k < obj.m_Components.size(); ++k)
        {
            world.FinalizeComponent(*obj.m_Components[k]);
        }
    }
    // These raw pointers lead into the objects freed next.
    m_ChangedTransforms.clear();
    m_Objects.clear();
}

} // namespace engine
