/*
 * Keeps prefabs under their names and builds one template object per prefab on demand. The
 * template is made in the persistent scene and remembered by handle, so later requests return the
 * same object while it lives.
 */
#include "engine/scene/PrefabLibrary.h"

#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine
{

const Prefab& PrefabLibrary::Register(std::string name, Prefab::Factory factory)
{
    // The name is copied here because it is still needed as the map key below.
    auto prefab = std::make_unique<Prefab>(name, std::move(factory));
    const Prefab& ref = *prefab;
    // Reusing a name destroys the earlier Prefab, which ends the life of references handed out for
    // it.
    m_Prefabs[std::move(name)] = std::move(prefab);
    return ref;
}

const Prefab* PrefabLibrary::Find(const std::string& name) const
{
    const auto it = m_Prefabs.find(name);
    return it == m_Prefabs.end() ? nullptr : it->second.get();
}

SceneObject& PrefabLibrary::GetTemplateObject(const Prefab& prefab)
{
    if (SceneObject* existing = m_Templates[&prefab].Get())
    {
        return *existing;
    }
    Scene& persistent = m_World.Scenes().GetPersistentScene();
    SceneObject& root = persistent.CreateObject(prefab.GetName());
    root.SetHidden(true);
    // Inactive before the factory runs: a template never wakes, it is only read.
    root.SetActive(false);
    {
        ConstructionScope scope(m_World);
        prefab.Build(root);
    }
    m_Templates[&prefab] = Handle<SceneObject>(root);
    return root;
}

PrefabLibrary& PrefabLibrary::Of(World& world)
{
    if (auto* lib = world.FindService<PrefabLibrary>())
    {
        return *lib;
    }
    return world.EmplaceService<PrefabLibrary>(world);
}

} // namespace engine
