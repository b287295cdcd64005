#pragma once

#include "engine/scene/ComponentCasts.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class World;

/// Names a scene; stays safe to hold after the scene is unloaded (it then reads as invalid).
struct SceneHandle
{
    std::uint32_t id = 0; ///< world-wide id, 0 for none
    bool operator==(const SceneHandle&) const = default;
};

/// A set of scene objects loaded and unloaded together. Ownership: owned by the world's
/// scene manager; owns its objects (in creation order) and its scene systems (destroyed after
/// the objects). Searches visit objects in creation order and skip hidden objects and objects
/// waiting to be destroyed.
class Scene
{
public:
    Scene(World& world, std::uint32_t id, std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The world.
    World& GetWorld() const { return m_World; }
    /// Display name.
    const std::string& GetName() const { return m_Name; }
    /// The path it was loaded from (empty for a created scene).
    const std::string& GetPath() const { return m_Path; }
    /// Handle for validity checks.
    SceneHandle GetHandle() const { return SceneHandle{m_Id}; }

    /// Creates an active object in this scene, optionally under `parent` (local pose zero).
    SceneObject& CreateObject(std::string name = "SceneObject", Transform* parent = nullptr);
    /// Every object, in creation order (hidden ones included).
    const std::vector<std::unique_ptr<SceneObject>>& GetObjects() const { return m_Objects; }
    /// Appends the root objects (no parent), in creation order, hidden ones excluded.
    void GetRootObjects(std::vector<SceneObject*>& out) const;

    /// First T on an object of this scene; only enabled components of active objects unless
    /// `includeInactive`.
    template <typename T>
    T* FindComponent(bool includeInactive = false) const
    {
        for (const auto& obj : m_Objects)
        {
            if (obj->IsPendingDestroy() || obj->IsHidden() || (!includeInactive && !obj->IsActiveInHierarchy()))
            {
                continue;
            }
            for (const auto& c : obj->GetComponents())
            {
                if (c->IsPendingDestroy() || (!includeInactive && !c->IsEnabled()))
                {
                    continue;
                }
                if (auto* t = obj->As<T>(*c)) // the world's cast table, not a dynamic_cast each
                {
                    return t;
                }
            }
        }
        return nullptr;
    }
    /// Appends every T of this scene (same filter as FindComponent).
    template <typename T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const
    {
        for (const auto& obj : m_Objects)
        {
            if (obj->IsPendingDestroy() || obj->IsHidden() || (!includeInactive && !obj->IsActiveInHierarchy()))
            {
                continue;
            }
            for (const auto& c : obj->GetComponents())
            {
                if (c->IsPendingDestroy() || (!includeInactive && !c->IsEnabled()))
                {
                    continue;
                }
                if (auto* t = obj->As<T>(*c))
                {
                    out.push_back(t);
                }
            }
        }
    }

    /// The scene's system of type T, created (with the scene) on first use.
    template <typename T>
    T& GetSystem()
    {
        if (T* existing = FindSystem<T>())
        {
            return *existing;
        }
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        m_Systems.emplace_back(TypeKeyOf<T>(), std::move(owned));
        return ref;
    }
    /// The scene's system of type T, or null when it was never created.
    template <typename T>
    T* FindSystem() const
    {
        for (const auto& [type, system] : m_Systems)
        {
            if (type == TypeKeyOf<T>()) // an address, where type_info compares names
            {
                return static_cast<T*>(system.get());
            }
        }
        return nullptr;
    }
    /// The scene's systems in creation order.
    const std::vector<std::pair<TypeKey, std::unique_ptr<SceneSystem>>>& GetSystems() const
    {
        return m_Systems;
    }

    /// Moves the transforms whose world pose changed since the last call (and that asked to be
    /// watched) into `out`, clearing the list.
    void TakeChangedTransforms(std::vector<Transform*>& out);

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;
    friend class SceneManager;

    void QueueChangedTransform(Transform& t) { m_ChangedTransforms.push_back(&t); }
    void ForgetTransform(const Transform& t);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void Adopt(std::unique_ptr<SceneObject> object);
    void DestroyAllObjects();

    World& m_World;
    std::vector<std::unique_ptr<SceneObject>> m_Objects;
    std::vector<std::pair<TypeKey, std::unique_ptr<SceneSystem>>> m_Systems;
    std::vector<Transform*> m_ChangedTransforms;
    std::string m_Name;
    std::string m_Path;
    std::uint32_t m_Id;
};

} // namespace engine
