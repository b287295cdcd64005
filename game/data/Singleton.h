#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/data/StaticInstance.h"

/// Base of a component that exists once and persists across scene loads (GameManager):
/// `T::Instance(world)` finds it or creates it on demand. The first T created (or found)
/// becomes the instance and its object is kept across scene loads; every later T destroys its
/// own scene object when it wakes. Worlds are passed explicitly because the search and the
/// creation need one; from a component, `T::Instance(GetWorld())`. Ownership: a component like
/// any other; the static reference is weak (StaticInstance) and reads as none once destroyed.
template <typename T>
class Singleton : public engine::Component
{
public:
    /// The one T of `world`: the registered one, else the first active T in the loaded scenes,
    /// else a new T on a new persistent object named after the class ("GameManager").
    static T& Instance(engine::World& world)
    {
        if (T* existing = StaticInstance<T>::FindOrRegister(world))
        {
            return *existing;
        }
        return SetupInstance(world);
    }
    /// The registered instance in `world`, or null (a destroyed one is none); finds nothing.
    static T* Registered(const engine::World& world) { return StaticInstance<T>::Get(world); }

    /// Creation step: registers this component or, when another is registered, destroys this
    /// component's scene object. A subclass overriding Awake calls Singleton<T>::Awake() first.
    void Awake() override { RemoveDuplicates(); }

protected:
    Singleton() = default;

private:
    static T& SetupInstance(engine::World& world)
    {
        if (T* found = StaticInstance<T>::FindOrRegister(world))
        {
            return *found;
        }
        T& created = StaticInstance<T>::Create(world);
        created.GetSceneObject().MarkPersistent();
        return created;
    }

    // An instance registered by a search before this component woke (its scene was still being
    // built) is this very component: it is spared rather than destroying itself.
    void RemoveDuplicates()
    {
        if (StaticInstance<T>::Claim(static_cast<T&>(*this)))
        {
            GetSceneObject().MarkPersistent();
        }
    }
};
