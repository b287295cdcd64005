#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine
{
class SceneObject;
} // namespace engine

/// Shows carried items as a neat stack on the character: a fixed lattice of slots computed
/// once on start (a pile upward first, then the next pile along z, then the next row along
/// x); an added item becomes a child of the stack and flies to the next free slot at 15 units
/// per second while turning upright in 0.15 s; removal hands the top item (last in, first out)
/// back to the item, which flies to its drop target. It knows nothing of kinds or counts.
/// Items past the lattice (the carrying limits keep within it) continue the lattice's
/// pattern instead of reading past the slot list. Ownership: a component; the items are
/// pooled objects it only refers to.
class StackController : public engine::Component
{
public:
    engine::Vector3 spawnAreaMin;      ///< local position of slot 0
    float m_SpacingX = 1.0f;           ///< distance between piles along local x
    float m_SpacingY = 1.0f;           ///< height of one item (local y)
    float m_SpacingZ = 1.0f;           ///< distance between piles along local z
    std::int32_t m_GridSizeX = 4;      ///< piles along x
    std::int32_t m_GridSizeZ = 4;      ///< piles along z
    std::int32_t m_MaxStackHeight = 4; ///< slots in one pile

    /// Appends `item` and flies it into its slot.
    void AddToStack(engine::SceneObject& item);
    /// Takes the top item off and hands it `dropTargetPosition` (world); nothing when empty.
    void RemoveFromStack(engine::Vector3 dropTargetPosition);

    /// Number of slots of the lattice (X·Z·H, 0 when that is below 1).
    std::int32_t GetSlotCount() const;
    /// Local position of slot `index` (any index ≥ 0; beyond the lattice it extends along x).
    engine::Vector3 GetSlotPosition(std::int32_t index) const;
    /// The carried items, bottom (first added) to top.
    const std::vector<engine::Handle<engine::SceneObject>>& StackedItems() const { return m_StackedItem; }
    /// The slot positions computed on start (local space).
    const std::vector<engine::Vector3>& SpawnPoints() const { return m_SpawnPoints; }

    void Start() override;

    static constexpr float kMoveSpeed = 15.0f;   ///< units per second into the slot
    static constexpr float kTurnSeconds = 0.15f; ///< seconds to turn upright

private:
    void GenerateItemPositions();

    std::vector<engine::Handle<engine::SceneObject>> m_StackedItem;
    std::vector<engine::Vector3> m_SpawnPoints;
};
