#pragma once

#include "engine/core/Handle.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine
{
class World;
} // namespace engine

/// The static `Instance` reference of a one-of-a-kind component class T, kept per world: a
/// test or a headless runner may hold several worlds, on one thread or on several, and each
/// has its own instance. The reference is weak (reads as none once the component is destroyed)
/// and never cleared explicitly.
template <typename T>
class StaticInstance
{
public:
    /// The instance registered for `world`, or null.
    static T* Get(const engine::World& world)
    {
        for (const auto& [owner, handle] : Slots())
        {
            if (owner == &world)
            {
                return handle.Get();
            }
        }
        return nullptr;
    }
    /// Makes `instance` the reference for its world (null for `world` clears it).
    static void Set(const engine::World& world, T* instance)
    {
        auto& slots = Slots();
        // Entries whose component is gone belong to finished worlds (or are none anyway).
        slots.erase(std::remove_if(slots.begin(), slots.end(),
                                   [&](const auto& s) { return s.first == &world || !s.second.IsAlive(); }),
                    slots.end());
        if (instance)
        {
            slots.emplace_back(&world, engine::Handle<T>(instance));
        }
    }

    /// The registered instance of `world`, else the first active T found in its loaded scenes
    /// (registered now), else null.
    static T* FindOrRegister(engine::World& world)
    {
        if (T* registered = Get(world))
        {
            return registered;
        }
        T* found = world.FindComponent<T>();
        Set(world, found);
        return found;
    }
    /// A T waking up: registers it when none is registered (or it already is the instance) and
    /// returns true; otherwise destroys its whole scene object and returns false.
    static bool Claim(T& candidate)
    {
        engine::World& world = candidate.GetWorld();
        T* registered = Get(world);
        if (registered && registered != &candidate)
        {
            world.Destroy(candidate.GetSceneObject());
            return false;
        }
        Set(world, &candidate);
        return true;
    }
    /// A new T on a new object named after the class, registered.
    static T& Create(engine::World& world)
    {
        T& created = world.CreateObject(engine::ShortTypeNameOf<T>()).template AddComponent<T>();
        Set(world, &created);
        return created;
    }

private:
    static std::vector<std::pair<const engine::World*, engine::Handle<T>>>& Slots()
    {
        thread_local std::vector<std::pair<const engine::World*, engine::Handle<T>>> slots;
        return slots;
    }
};
