#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <cstdint>
#include <memory>

namespace engine
{
class StoreBatch;
class World;
} // namespace engine

namespace GameFlow
{
class LevelCompleteScreen;
class MainMenu;
} // namespace GameFlow

/// The player's gold wallet. Gold paid during a match is held as match gold and banked into
/// the total when the match ends, won or lost; the total is stored ("Currency") on every
/// change and shown on the main menu. Every addition saturates at the 32-bit range. A won
/// match's total is stored in one batch with the progress it earned (staged with the save
/// manager until the flow's win state stores both). Spending takes gold from the total, announces it on the
/// gold-used channel and stores the new total — together with whatever the spender needs
/// stored with it, in one store batch, so a purchase is never half saved.
///
/// There is one wallet per world, in the boot scene's preloaded objects: a second wallet
/// waking while one lives destroys itself (with a warning) before it ever subscribes, so no
/// stale copy can bank an old total over the stored one. Ownership: a component; the channels
/// are shared data assets, the views weak references.
class PlayerInventory : public engine::Component
{
public:
    std::shared_ptr<IntEventChannelSO> m_GoldCollectEventSO; ///< listened: gold paid out during the match
    std::shared_ptr<VoidEventChannelSO> m_GoldUsedEventSO;   ///< raised after gold has been spent
    std::shared_ptr<VoidEventChannelSO> m_GameStartEventSO;  ///< listened: a match starts
    std::shared_ptr<VoidEventChannelSO> m_GameWinEventSO;    ///< listened: the player won
    std::shared_ptr<VoidEventChannelSO> m_GameLoseEventSO;   ///< listened: the player lost

    /// The wallet of `world`, or null.
    static PlayerInventory* Instance(const engine::World& world);

    /// The banked gold.
    std::int32_t TotalGold() const { return m_TotalGold; }
    /// Gold of the running match, not yet banked.
    std::int32_t TempGold() const { return m_TempGold; }
    /// Spends `value` from the total (callers test TotalGold first), shows and announces it,
    /// and stores the new total.
    void ReduceGold(std::int32_t value);
    /// As ReduceGold(value), storing the writes of `alsoStore` in the same batch as the total.
    void ReduceGold(std::int32_t value, const engine::StoreBatch& alsoStore);

    /// Becomes the wallet, or destroys itself when another wallet lives.
    void Awake() override;
    /// Reads the stored total and shows it on the main menu.
    void Start() override;
    /// Subscribes the four handlers.
    void OnEnable() override;
    /// Unsubscribes them.
    void OnDisable() override;

private:
    void OnGameStarted();
    void OnGoldCollected(std::int32_t value);
    void OnWin();
    void OnLose();
    void OnGoldUsed(std::int32_t value, const engine::StoreBatch* alsoStore);
    void UpdateTotalGold();
    void ShowTotal();
    void FindViews();
    void Store(const engine::StoreBatch* alsoStore);

    std::int32_t m_TempGold = 0;
    std::int32_t m_TotalGold = 0;
    engine::Handle<GameFlow::MainMenu> m_MainMenu;
    engine::Handle<GameFlow::LevelCompleteScreen> m_LevelCompleteScreen;
};
