#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine
{
class SceneObject;
} // namespace engine

/// A group of spawners (those on this object and its active descendants) that belongs to one
/// character, with the two spots where an opponent stands to collect bricks and bombs.
/// Ownership: a component; the collection points are weak references to scene objects.
class CollectibleArea : public engine::Component
{
public:
    engine::Handle<engine::SceneObject> m_BrickCollectionPoint; ///< where an opponent collects bricks
    engine::Handle<engine::SceneObject> m_BombCollectionPoint;  ///< where an opponent collects bombs

    /// Gives every spawner of the area to `owner`; an opponent also learns the collection points.
    void SetOwner(engine::SceneObject& owner);
};
