#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class Collider;
} // namespace engine

class BattleInventorySystem;
class StackController;

/// Spends a character's bricks: every m_BuildInterval seconds it takes the nearest tile within
/// 2 units that still needs bricks and, when the character carries the kind the tile asks
/// for, commits one brick to it, takes it out of the inventory and throws the top brick of
/// the back stack there. It does not look at ownership: any tile in reach is rebuilt, and
/// the builder whose last brick lands takes it over. Ownership: a component of the character;
/// the stack and inventory are weak references to parts of the same character.
class GroundBuilder : public engine::Component
{
public:
    engine::LayerMask m_LayerMask = engine::kAllLayers; ///< layers the tile search sees
    float m_BuildInterval = 0.1f;                       ///< seconds between two attempts

    /// Finds the inventory and the character's back stack.
    void Awake() override;
    void Update() override;

    static constexpr float kBuildRadius = 2.0f; ///< reach of the tile search (world units)

private:
    bool CarriesAnything() const;

    engine::Handle<StackController> m_BricksStackController;
    engine::Handle<BattleInventorySystem> m_BattleInventorySystem;
    double m_NextTimeToBuild = 0.0;
    std::vector<engine::Collider*> m_Hits;
};
