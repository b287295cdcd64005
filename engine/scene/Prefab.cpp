/*
 * Stamps out one copy of a prefab by creating a named root, parenting and posing it, then running
 * the stored factory, which therefore finds the root already placed.
 */
#include "engine/scene/Prefab.h"

#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine
{

SceneObject& Prefab::Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent) const
{
    ConstructionScope scope(scene.GetWorld());
    SceneObject& root = scene.CreateObject(m_Name);
    if (parent)
    {
        root.GetTransform().SetParent(parent, false);
    }
    root.GetTransform().SetPositionAndRotation(position, rotation);
    m_Factory(root);
    return root;
}

} // namespace engine
