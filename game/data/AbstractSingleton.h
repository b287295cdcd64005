#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "game/data/StaticInstance.h"

/// Base of a component that exists once but belongs to its scene (UIManager, SequenceManager,
/// the audio manager): `T::Instance(world)` finds it or creates it on demand, and the instance
/// goes with its scene (the next read finds or creates another). Every later T destroys its
/// own scene object when it wakes. Constructed only through T. Ownership: a component; the
/// static reference is weak (StaticInstance) and reads as none once destroyed.
template <typename T>
class AbstractSingleton : public engine::Component
{
public:
    /// The one T of `world`: the registered one, else the first active T in the loaded scenes,
    /// else a new T on a new object (in the active scene) named after the class.
    static T& Instance(engine::World& world)
    {
        if (T* existing = StaticInstance<T>::FindOrRegister(world))
        {
            return *existing;
        }
        return StaticInstance<T>::Create(world);
    }
    /// The registered instance in `world`, or null (a destroyed one is none); finds nothing.
    static T* Registered(const engine::World& world) { return StaticInstance<T>::Get(world); }

    /// Creation step: registers this component or, when another is registered, destroys this
    /// component's scene object. A subclass overriding Awake calls AbstractSingleton<T>::Awake().
    void Awake() override { StaticInstance<T>::Claim(static_cast<T&>(*this)); }

protected:
    AbstractSingleton() = default;
};
