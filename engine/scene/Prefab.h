#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <functional>
#include <string>

namespace engine
{

class Scene;
class SceneObject;
class Transform;

/// A template written as a factory: given an empty root object, it adds the components and
/// children of one copy and sets their fields. Instantiating runs it inside a
/// ConstructionScope, so every component of the copy wakes only once the whole copy is wired.
/// Ownership: prefabs are immutable recipes owned by a PrefabLibrary; copies belong to the
/// scene they are created in.
class Prefab
{
public:
    using Factory = std::function<void(SceneObject& root)>;

    /// A prefab named `name` built by `factory`.
    Prefab(std::string name, Factory factory) : m_Name(std::move(name)), m_Factory(std::move(factory)) {}

    /// The prefab's name (also the name of every copy's root).
    const std::string& GetName() const { return m_Name; }
    /// Creates an active copy in `scene` at a world pose, under `parent` when given.
    SceneObject& Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    /// Runs the factory on an existing root (the caller opens the ConstructionScope).
    void Build(SceneObject& root) const { m_Factory(root); }

private:
    std::string m_Name;
    Factory m_Factory;
};

} // namespace engine
