#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace engine
{
class SceneObject;
} // namespace engine

class BattleInventorySystem;
class InventoryItemDataSO;

/// The first battle's guide: an arrow that rides with the player's character (at height 1)
/// and points at the current goal — the bomb pile, the drop point on the opponent's ground
/// (then "tap" while a bomb is carried), the brick pile, the drop point again to rebuild — and
/// moves on when the player comes within 1.5 units of it. Each step shows its own marker. It
/// stores nothing and ends by switching its own object off. Ownership: a component of the
/// guide object in a battle scene; markers, the player and the inventory are weak references.
class Tutorial3D : public engine::Component
{
public:
    /// The steps, in the order they are walked through.
    enum class TutorialState : std::int32_t
    {
        BombCollection = 0,
        GoToBombDropPoint = 1,
        DropBomb = 2,
        BrickCollection = 3,
        BuildGround = 4,
        TutorialDone = 5,
    };

    engine::Handle<engine::SceneObject> m_BombCollectionPoint; ///< marker at the bomb pile (authored)
    engine::Handle<engine::SceneObject> m_BombDropPoint;       ///< marker on the opponent's ground (authored)
    engine::Handle<engine::SceneObject> m_BrickCollectionPoint;    ///< marker at the brick pile (authored)
    engine::Handle<engine::SceneObject> m_ArrowGO;                 ///< the arrow (authored)
    engine::Handle<engine::SceneObject> m_TapTextGO;               ///< the "tap" hint (authored)
    std::shared_ptr<InventoryItemDataSO> m_BombSO;                 ///< the bomb's item kind (authored)
    std::int32_t m_TutorialIndex = 0;                              ///< steps finished
    engine::Handle<engine::SceneObject> m_Player;                  ///< the player's character, found on start
    engine::Handle<engine::SceneObject> m_TargetPoint;             ///< the marker pointed at now
    engine::Handle<BattleInventorySystem> m_BattleInventorySystem; ///< the player's inventory, found on start
    TutorialState m_CurrentTutorialState = TutorialState::BombCollection; ///< the current step

    /// Finds the player's character and its inventory.
    void Start() override;
    /// Works the current step, then follows the player and points at the goal.
    void Update() override;

    static constexpr float kHeight = 1.0f;        ///< height of the guide above the ground
    static constexpr float kReachDistance = 1.5f; ///< how close counts as reaching a goal

private:
    void Advance();
    static void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown);
};
