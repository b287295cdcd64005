#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine
{
class Collider;
} // namespace engine

class BattleInventorySystem;
class InventoryItemDataSO;
class StackController;

/// Spends a character's bricks: every m_BuildInterval seconds it takes the nearest tile within
/// 2 units that still needs bricks and, when the character carries the kind the tile asks
/// for, commits one brick to it, takes it out of the inventory and throws the top brick of
/// the back stack there. It does not look at ownership: any tile in reach is rebuilt, and
/// the builder whose last brick lands takes it over. With m_BuildMaterial set (the kind every
/// tile asks for), it searches only while carrying some of it. Ownership: a component of the
/// character; the stack and inventory are weak references to parts of the same character.
class GroundBuilder : public engine::Component
{
public:
    engine::LayerMask m_LayerMask = engine::kAllLayers; ///< layers the tile search sees
    float m_BuildInterval = 0.1f;                       ///< seconds between two attempts
    /// The kind the field's tiles are built from (null: any kind carried may suit some tile).
    std::shared_ptr<InventoryItemDataSO> m_BuildMaterial;

    /// Finds the inventory and the character's back stack.
    void Awake() override;
    void Update() override;

    static constexpr float kBuildRadius = 2.0f; ///< reach of the tile search (world units)

private:
    bool CarriesBuildMaterial() const;

    engine::Handle<StackController> m_BricksStackController;
    engine::Handle<BattleInventorySystem> m_BattleInventorySystem;
    double m_NextTimeToBuild = 0.0;
    std::vector<engine::Collider*> m_Hits;
};
