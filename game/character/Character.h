#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"
#include "engine/scene/Task.h"
#include "game/battle/IBattleCharacter.h"
#include "game/data/ItemType.h"

#include <cstdint>
#include <memory>

namespace engine
{
class Animator;
class Collider;
} // namespace engine

namespace GameFlow
{
class EffectCue;
} // namespace GameFlow

class BattleDataSO;
class BattleInventorySystem;
class CollectibleSpawner;
class InventoryItemDataSO;
class PlayerDataSO;
class StackController;

/// What the player's and the opponent's characters share: their data, inventory and two
/// stacks (bombs in front, bricks on the back). Standing in one of its own spawners it takes
/// the spawner's top item every 0.1 s while the carrying limit of the item's kind allows (a
/// refusal stops collecting until it enters anew); it drops bombs on request, reports
/// entering the fall trigger, and strikes the win or lose pose at the end of a match. Each
/// pick-up sounds the pickup cue when it has one (the player's character does).
/// Movement belongs to the controller on the same object. Ownership: a component; the stacks,
/// inventory and animator are weak references to parts of the same character.
class Character : public engine::Component, public IBattleCharacter
{
public:
    std::shared_ptr<BattleDataSO> m_CharacterBattleDataSO;  ///< stats (speed, blast radius, limits)
    std::shared_ptr<PlayerDataSO> m_PlayerDataSO;           ///< the side's colour and templates
    engine::Handle<StackController> m_StackFrontController; ///< carries bombs
    engine::Handle<StackController> m_StackBackController;  ///< carries bricks
    engine::Handle<GameFlow::EffectCue> m_PickupCue;        ///< sounded on each pick-up (none: silent)

    /// Raised when the character enters the trigger tagged "GameFailedTrigger".
    engine::Signal<> CharacterFellEvent;

    /// The battle stats.
    const std::shared_ptr<BattleDataSO>& GetCharacterBattleDataSO() const override
    {
        return m_CharacterBattleDataSO;
    }
    /// The side's presentation data.
    const std::shared_ptr<PlayerDataSO>& GetPlayerDataSO() const override { return m_PlayerDataSO; }
    /// The back stack (bricks).
    StackController* StackBackController() const { return m_StackBackController.Get(); }
    /// True while the collecting task may go on.
    bool CanCollect() const { return m_CanCollect; }

    /// True when one more item of `kind` fits: fewer held than the kind's carrying limit,
    /// which never exceeds the slots of the stack that carries the kind.
    bool CanStack(const InventoryItemDataSO& kind) const;
    /// Items of `type` held now.
    std::int32_t Carried(ItemType type) const;
    /// Most items of `type` the character may hold now: its limit, never above the slots of
    /// the stack that carries the kind.
    std::int32_t CarryLimit(ItemType type) const;
    /// Drops one carried bomb 1.5 units ahead; nothing when none is carried.
    void DropBomb();
    /// Stops the character and shows the win pose.
    void GameWin() override;
    /// Stops the character and shows the lose pose.
    void GameLose() override;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static constexpr engine::StringHash winHash{"Win"};   ///< animator bool of the win pose
    static constexpr engine::StringHash loseHash{"Lose"}; ///< animator bool of the lose pose
    static constexpr engine::StringHash kDisableCharacterController{
        "DisableCharacterController"};               ///< delayed call
    static constexpr float kCollectInterval = 0.1f;  ///< seconds between two pick-ups
    static constexpr float kBombDropDistance = 1.5f; ///< how far ahead a bomb is dropped (world units)

private:
    engine::Task StartCollectingItem(engine::Handle<CollectibleSpawner> collectibleSpawner);
    void EndMatch(engine::StringHash pose);
    void DisableCharacterController();

    engine::Handle<engine::Animator> m_AnimationController;
    engine::Handle<BattleInventorySystem> m_BattleInventorySystem;
    bool m_CanCollect = false;
};
