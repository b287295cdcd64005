#pragma once

#include "engine/scene/Prefab.h"
#include "engine/core/Handle.h"
#include "engine/scene/WorldService.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

class SceneObject;
class World;

/// The world's prefabs by name, and one inspectable template object per prefab: an inactive,
/// hidden copy in the persistent scene that game code may read (a tile's model stages, say)
/// without spawning anything. Ownership: owns the prefabs and, through the persistent scene,
/// their template objects.
class PrefabLibrary : public WorldService
{
public:
    explicit PrefabLibrary(World& world) : m_World(world) {}

    /// Adds (or replaces) a prefab; returns it.
    const Prefab& Register(std::string name, Prefab::Factory factory);
    /// The prefab named `name`, or null.
    const Prefab* Find(const std::string& name) const;
    /// The inactive template object of `prefab`, built on first use.
    SceneObject& GetTemplateObject(const Prefab& prefab);

    /// The library of `world`, added on first use.
    static PrefabLibrary& Of(World& world);

private:
    World& m_World;
    std::unordered_map<std::string, std::unique_ptr<Prefab>> m_Prefabs;
    std::unordered_map<const Prefab*, Handle<SceneObject>> m_Templates;
};

} // namespace engine
