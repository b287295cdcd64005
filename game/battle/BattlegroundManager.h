#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "game/battle/GroundState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
class World;
} // namespace engine

class Ground;
class PlayerDataSO;
class PlayerGround;

/// The one component that knows the whole battleground. On start it takes the two sides (the
/// player's character first, then the opponent's), lays a tile from each side's template on
/// every visible grid cell — the first half of them the player's, the rest the opponent's —
/// and keeps the sides' ground ledgers and the list of destroyed tiles waiting for a rebuild.
/// Tiles report to it; the match asks it for the winner, the opponent for targets.
/// Ownership: a component of the battle scene; sides, ledgers and tiles are weak references
/// (the tiles are pooled copies parented under the manager's object).
class BattlegroundManager : public engine::Component
{
public:
    /// The manager created last in `world`, or null (none once it is destroyed).
    static BattlegroundManager* Instance(const engine::World& world);

    /// Raised when a standing tile goes from one side to another (a rebuild by the other
    /// side): the tile, the side that lost it, the side that won it. Laying out the field is
    /// not a change of sides.
    engine::Signal<engine::SceneObject&, engine::SceneObject&, engine::SceneObject&> GroundChangedSides;
    /// Every tile's state notice, raised after the tile's own: the tile and the notice. One
    /// subscription hears the whole field (a 256×256 one is 65,536 tiles).
    engine::Signal<Ground&, GroundState> GroundStateChanged;

    /// The registered ledger of side `player`, or null for a side that is not registered.
    PlayerGround* GetPlayerGround(const engine::SceneObject& player) const;
    /// Lists a tile in side `player`'s ledger; nothing for an unregistered side.
    void AddGroundToPlayer(engine::SceneObject& groundGO, const engine::SceneObject& player);
    /// Takes a tile out of side `player`'s ledger; nothing for an unregistered side.
    void RemoveGroundFromPlayer(engine::SceneObject& groundGO, const engine::SceneObject& player);
    /// A random tile owned by a side other than `player` (destroyed ones included); null when
    /// the other sides own no tile.
    engine::SceneObject* GetOpponentGround(const engine::SceneObject& player);
    /// The side with strictly the most tiles, ties to the side registered first (the player);
    /// null when every side owns none.
    engine::SceneObject* GetWinner() const;
    /// Every registered side except the winner, in registration order (all with no winner).
    std::vector<engine::SceneObject*> GetLosersList() const;

    /// The destroyed tiles, earliest destroyed first.
    const std::vector<engine::Handle<engine::SceneObject>>& EmptyGrounds() const { return m_EmptyGrounds; }
    /// Appends a destroyed tile (no duplicate check).
    void AddGroundToEmptyGroundsList(engine::SceneObject& groundGO);
    /// Removes a tile from the destroyed list if it is there.
    void RemoveGroundFromEmptyGroundsList(engine::SceneObject& groundGO);
    /// The destroyed tile that has waited longest, or null.
    engine::SceneObject* GetEmptyGround() const;
    /// Number of destroyed tiles.
    std::int32_t GetEmptyGroundsCount() const { return static_cast<std::int32_t>(m_EmptyGrounds.size()); }

    /// Number of tiles laid out.
    std::int32_t TotalGroundCount() const { return m_TotalGroundCount; }
    /// The player's side (its character's scene object), once started.
    engine::SceneObject* Player() const { return m_Player.Get(); }
    /// The opponent's side, once started.
    engine::SceneObject* Opponent() const { return m_Opponent.Get(); }
    /// The ledgers in registration order.
    const std::vector<engine::Handle<PlayerGround>>& PlayerGroundsList() const { return m_PlayerGroundsList; }

    void Awake() override;
    void Start() override;

private:
    struct Side
    {
        engine::Handle<engine::SceneObject> owner;
        engine::Handle<PlayerGround> ledger;
    };

    void GenerateBattleGround();
    void RegisterSide(engine::SceneObject* side);
    void LayTile(const PlayerDataSO* data, engine::SceneObject* side, engine::Vector3 cellPosition,
                 engine::Vector2 cellSize);
    const Side* FindSide(const engine::SceneObject& player) const;

    engine::Handle<engine::SceneObject> m_Player;
    engine::Handle<engine::SceneObject> m_Opponent;
    std::shared_ptr<PlayerDataSO> playerDataSO;
    std::shared_ptr<PlayerDataSO> opponentDataSO;
    std::vector<Side> m_PlayerGrounds;
    std::vector<engine::Handle<PlayerGround>> m_PlayerGroundsList;
    std::vector<engine::Handle<engine::SceneObject>> m_EmptyGrounds;
    std::int32_t m_TotalGroundCount = 0;
};
