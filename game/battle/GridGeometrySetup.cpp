/*
 * Switches off the mesh renderer and the collider on its own object at start, skipping whichever
 * of them is absent.
 */
#include "game/battle/GridGeometrySetup.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

void GridGeometrySetup::Start()
{
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
    {
        renderer->SetEnabled(false);
    }
    if (auto* volume = GetComponent<engine::Collider>())
    {
        volume->SetEnabled(false);
    }
}
