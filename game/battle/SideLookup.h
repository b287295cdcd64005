#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

/// The scene object of the first component in `world` (active or not) that implements the side
/// marker `Marker` (IPlayerSide, IOpponentSide), or null. The controllers that carry the
/// markers live in layers above the battleground, so they are found by what they implement.
template <typename Marker>
engine::SceneObject* FindSideObject(const engine::World& world)
{
    auto* component = dynamic_cast<engine::Component*>(world.FindComponent<Marker>(true));
    return component ? &component->GetSceneObject() : nullptr;
}
