#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class SceneObject;
class World;
} // namespace engine

class CollectibleArea;

/// Hands out the collectible areas as the characters start: the player's area to the player,
/// the others to opponents, one each, from the front of the list. Ownership: a component of
/// the battle scene; the areas are weak references.
class CollectibleAreaManager : public engine::Component
{
public:
    engine::Handle<CollectibleArea> m_PlayerCollectibleArea;           ///< the player's area
    std::vector<engine::Handle<CollectibleArea>> m_AiCollectibleAreas; ///< the opponents' areas, in order

    /// The manager created last in `world`, or null.
    static CollectibleAreaManager* Instance(const engine::World& world);

    /// Gives `character` its area: the player's to the player, the next opponent area to an
    /// opponent, none to anything else (or when none is left).
    void AssignCollectibleArea(engine::SceneObject& character);

    void Awake() override;
};
