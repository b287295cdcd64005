#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/battle/IBattleProgressModel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
} // namespace engine

class SceneObjectEventChannelSO;
class VoidEventChannelSO;

/// A side's ground ledger: the tiles the side owns, destroyed ones included, in the order they
/// were added. Sits on the side's character object; only the battleground manager changes it.
/// Every change is announced on the battle-progress channel with the ledger's own scene object
/// as payload (listeners read the numbers through IBattleProgressModel), and again when the
/// match starts. Ownership: a component; the tiles are weak references.
class PlayerGround : public engine::Component, public IBattleProgressModel
{
public:
    std::shared_ptr<VoidEventChannelSO> m_GameStartEventSO; ///< game-start channel (listened to)
    std::shared_ptr<SceneObjectEventChannelSO>
        m_BattleProgressUpdateEventSO; ///< battle-progress channel (raised)

    /// Appends a tile (no duplicate check) and announces.
    void AddGround(engine::SceneObject& cube);
    /// Removes the first occurrence of a tile if listed, and announces either way.
    void RemoveGround(engine::SceneObject& ground);
    /// A uniformly random tile of the ledger; null when the side owns none.
    engine::SceneObject* GetRandomGround();
    /// The tiles in the order they were added.
    const std::vector<engine::Handle<engine::SceneObject>>& Grounds() const { return m_Grounds; }

    /// Tile count ÷ the battleground's total; 0 while the total is 0.
    float GetBattleProgressValue() const override;
    /// Number of tiles listed.
    std::int32_t GetPlayerGroundCount() const override { return static_cast<std::int32_t>(m_Grounds.size()); }
    /// The colour of the side's player data (that of the Character on the same object).
    engine::Color GetPlayerColor() const override;

    /// The battleground's tile count.
    std::int32_t TotalGroundCountInBattleground() const { return m_TotalGroundCountInBattleground; }
    /// Stores the battleground's tile count (no announcement) and makes room for every tile,
    /// so that tiles changing sides later never grow the list.
    void SetTotalGroundCountInBattleground(std::int32_t value);

    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBattleProgress();
    void OnGameStart() { UpdateBattleProgress(); }

    std::vector<engine::Handle<engine::SceneObject>> m_Grounds;
    std::int32_t m_TotalGroundCountInBattleground = 0;
};
