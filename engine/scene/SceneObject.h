#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

class Scene;
class World;

/// A node of a scene: a name, a tag, a layer, an active switch, a transform, and components.
/// Ownership: a scene object is owned by its scene (which destroys it when unloaded) and owns
/// its components. Destroy is deferred to the end of the frame; after that every Handle to it
/// or its components reads as none. Children belong to the same scene as their root.
class SceneObject : public Object
{
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    /// Name (free text, not unique).
    const std::string& GetName() const { return m_Name; }
    /// Renames the object.
    void SetName(std::string name) { m_Name = std::move(name); }
    /// The tag text ("Untagged" by default).
    const std::string& GetTag() const { return m_Tag; }
    /// Hash of the tag, for comparisons on hot paths.
    StringHash GetTagHash() const { return m_TagHash; }
    /// Sets the tag.
    void SetTag(std::string_view tag);
    /// True when the tag equals `tag`.
    bool CompareTag(StringHash tag) const { return m_TagHash == tag; }
    /// True when the tag equals `tag`.
    bool CompareTag(std::string_view tag) const { return m_TagHash == StringHash(tag); }
    /// Physics layer, 0 to 31.
    int GetLayer() const { return m_Layer; }
    /// Sets the physics layer (clamped to 0 to 31).
    void SetLayer(int layer);

    /// The object's own active switch.
    bool IsActiveSelf() const { return m_ActiveSelf; }
    /// True when this object and all its ancestors are active.
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activates or deactivates the object; components of the subtree whose state changes get
    /// Awake/OnEnable or OnDisable at once, in hierarchy order.
    void SetActive(bool active);

    /// The transform.
    Transform& GetTransform() { return m_Transform; }
    /// The transform.
    const Transform& GetTransform() const { return m_Transform; }
    /// The scene that owns this object.
    Scene& GetScene() const { return *m_Scene; }
    /// The world of the scene.
    World& GetWorld() const;

    /// Constructs a T on this object. Outside a ConstructionScope and on an active object,
    /// Awake and OnEnable run before this returns; inside a scope they run when it closes, so
    /// a builder can set fields first.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*owned).m_ConcreteType = TypeKeyOf<T>();
        T& ref = *owned;
        Attach(std::move(owned), Component::CallbacksOf<T>());
        return ref;
    }
    /// First component of type T (class or interface), or null; pending-destroy ones skipped.
    template <typename T>
    T* GetComponent() const
    {
        for (const auto& c : m_Components)
        {
            if (c->m_Destroyed)
            {
                continue;
            }
            if (T* t = As<T>(*c))
            {
                return t;
            }
        }
        return nullptr;
    }
    /// Appends every T on this object to `out`.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& c : m_Components)
        {
            if (T* t = c->m_Destroyed ? nullptr : As<T>(*c))
            {
                out.push_back(t);
            }
        }
    }
    /// First T on this object or its descendants, depth first; inactive objects are skipped
    /// unless `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
        {
            return nullptr;
        }
        if (T* t = GetComponent<T>())
        {
            return t;
        }
        for (const Transform* child : m_Transform.GetChildren())
        {
            if (T* t = child->GetSceneObject().GetComponentInChildren<T>(includeInactive))
            {
                return t;
            }
        }
        return nullptr;
    }
    /// Appends every T of this object and its descendants, depth first.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !m_ActiveInHierarchy)
        {
            return;
        }
        GetComponents<T>(out);
        for (const Transform* child : m_Transform.GetChildren())
        {
            child->GetSceneObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    /// First T on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &m_Transform; t; t = t->GetParent())
        {
            if (T* found = t->GetSceneObject().GetComponent<T>())
            {
                return found;
            }
        }
        return nullptr;
    }
    /// The components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return m_Components; }

    /// Keeps this object (its root, with the whole subtree) alive across scene unloads by
    /// moving it into the world's persistent scene.
    void MarkPersistent();
    /// Hides the object from scene listings and searches (engine-internal helpers).
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    /// True for hidden objects.
    bool IsHidden() const { return m_Hidden; }
    /// True once Destroy was called (the object is gone at the end of the frame).
    bool IsPendingDestroy() const { return m_PendingDestroy; }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component, std::uint8_t callbacks);
    // `c` as a T: its own type answers at once, any other pair through the world's cast table.
    template <typename T>
    T* As(Component& c) const
    {
        using Plain = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<Component, Plain>)
        {
            if (c.m_ConcreteType == TypeKeyOf<Plain>())
            {
                return static_cast<Plain*>(&c);
            }
        }
        return static_cast<Plain*>(CastComponent(c, TypeKeyOf<Plain>(), &Probe<Plain>));
    }
    template <typename T>
    static void* Probe(Component& c)
    {
        return dynamic_cast<T*>(&c);
    }
    void* CastComponent(Component& c, TypeKey to, ComponentCasts::Probe probe) const;
    void UpdateHierarchyActivation(bool parentActive);
    void MoveToScene(Scene& scene);

    std::string m_Name;
    std::string m_Tag = "Untagged";
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    Scene* m_Scene;
    StringHash m_TagHash{"Untagged"};
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_PendingDestroy = false;
    bool m_Hidden = false;
};

template <typename T>
T* Component::GetComponent() const
{
    return m_Owner->GetComponent<T>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_Owner->GetComponentInChildren<T>(includeInactive);
}

template <typename T>
T* Component::GetComponentInParent() const
{
    return m_Owner->GetComponentInParent<T>();
}

} // namespace engine
