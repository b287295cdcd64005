#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{
class GridLayout;
class SceneObject;
} // namespace engine

class PlayerDataSO;

/// A plain layout of tiles without ledgers or a destroyed list: on start it lays a tile on
/// every cell of the grid, visible or not — the first half from the player's template, owned
/// by the player, the rest from the opponent's template with no owner — and switches the
/// grid's cell display off. Ownership: a component; all fields are weak or shared references.
class BattleGroundGenerator : public engine::Component
{
public:
    engine::Handle<engine::GridLayout> m_GridLayout; ///< the grid to cover
    engine::Handle<engine::SceneObject> m_Player;    ///< owner of the first half
    engine::Handle<engine::SceneObject> m_Opponent;  ///< the opponent's side (its tiles stay unowned)
    std::shared_ptr<PlayerDataSO> playerDataSO;      ///< the player's tile template
    std::shared_ptr<PlayerDataSO> opponentDataSO;    ///< the opponent's tile template

    void Start() override;
};
