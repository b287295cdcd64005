/*
 * Keeps two sums, match gold and banked total, and moves the first into the second when a match
 * ends. Channel notices drive the match side, while direct ReduceGold calls drive spending. Each
 * change of the total is shown on the menu first and then handed to EconomyStore, at once or
 * staged with a win.
 */
#include "game/economy/PlayerInventory.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/StoreBatch.h"
#include "game/data/StaticInstance.h"
#include "game/economy/EconomyStore.h"
#include "game/save/SaveManager.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

#include <string>

PlayerInventory* PlayerInventory::Instance(const engine::World& world)
{
    return StaticInstance<PlayerInventory>::Get(world);
}

void PlayerInventory::Awake()
{
    const PlayerInventory* existing = Instance(GetWorld());
    if (existing && existing != this)
    {
        GetWorld().GetLog().Warning("PlayerInventory on \"" + GetSceneObject().GetName() +
                                    "\": a wallet already lives on \"" +
                                    existing->GetSceneObject().GetName() + "\"; this second one is removed");
        GetWorld().Destroy(*this);
        return;
    }
    // Reached only by the surviving wallet, so a duplicate does not replace the registered one.
    StaticInstance<PlayerInventory>::Set(GetWorld(), this);
}

void PlayerInventory::Start()
{
    m_TotalGold = EconomyStore::Currency(GetWorld());
    FindViews();
    ShowTotal();
}

void PlayerInventory::OnEnable()
{
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Connect<&PlayerInventory::OnGameStarted>(this);
    }
    if (m_GoldCollectEventSO)
    {
        m_GoldCollectEventSO->OnEventRaised.Connect<&PlayerInventory::OnGoldCollected>(this);
    }
    if (m_GameWinEventSO)
    {
        m_GameWinEventSO->OnEventRaised.Connect<&PlayerInventory::OnWin>(this);
    }
    if (m_GameLoseEventSO)
    {
        m_GameLoseEventSO->OnEventRaised.Connect<&PlayerInventory::OnLose>(this);
    }
}

// Disconnects from whatever the fields hold now, so the channel pointers must not be swapped while
// the component is enabled.
void PlayerInventory::OnDisable()
{
    if (m_GameStartEventSO)
    {
        m_GameStartEventSO->OnEventRaised.Disconnect<&PlayerInventory::OnGameStarted>(this);
    }
    if (m_GoldCollectEventSO)
    {
        m_GoldCollectEventSO->OnEventRaised.Disconnect<&PlayerInventory::OnGoldCollected>(this);
    }
    if (m_GameWinEventSO)
    {
        m_GameWinEventSO->OnEventRaised.Disconnect<&PlayerInventory::OnWin>(this);
    }
    if (m_GameLoseEventSO)
    {
        m_GameLoseEventSO->OnEventRaised.Disconnect<&PlayerInventory::OnLose>(this);
    }
}

void PlayerInventory::OnGameStarted()
{
    // Drops gold left from a match that ended without a win or loss notice, which would otherwise
    // be banked with the next one.
    m_TempGold = 0;
}

void PlayerInventory::OnGoldCollected(std::int32_t value)
{
    m_TempGold = engine::math::SaturatingAdd(m_TempGold, value);
}

void PlayerInventory::FindViews()
{
    // The UI may come after the wallet; the views are looked for again until they are found.
    if (m_MainMenu && m_LevelCompleteScreen)
    {
        return;
    }
    if (GameFlow::UIManager* ui = GameFlow::UIManager::Registered(GetWorld()))
    {
        m_MainMenu = ui->GetView<GameFlow::MainMenu>();
        m_LevelCompleteScreen = ui->GetView<GameFlow::LevelCompleteScreen>();
    }
}

void PlayerInventory::OnWin()
{
    FindViews();
    if (GameFlow::LevelCompleteScreen* screen = m_LevelCompleteScreen.Get())
    {
        // Must come before UpdateTotalGold, which zeroes the match gold. With 40 collected and 100
        // banked, the screen gets 40 and the total becomes 140.
        screen->SetGoldValue(m_TempGold);
    }
    UpdateTotalGold();
    // The won gold is stored with the level progress it earned, in one batch (see SaveManager).
    engine::StoreBatch batch;
    batch.SetInt(GameFlow::SaveManager::kCurrency, m_TotalGold);
    EconomyStore::ApplyWin(GetWorld(), batch, "PlayerInventory: gold total " + std::to_string(m_TotalGold));
}

void PlayerInventory::OnLose()
{
    // A loss has no progress to be stored with, so the total goes out at once instead of being
    // staged.
    UpdateTotalGold();
    Store(nullptr);
}

void PlayerInventory::UpdateTotalGold()
{
    m_TotalGold = engine::math::SaturatingAdd(m_TotalGold, m_TempGold);
    // Cleared so that a second end-of-match notice adds nothing.
    m_TempGold = 0;
    ShowTotal();
}

void PlayerInventory::ReduceGold(std::int32_t value)
{
    OnGoldUsed(value, nullptr);
}

void PlayerInventory::ReduceGold(std::int32_t value, const engine::StoreBatch& alsoStore)
{
    OnGoldUsed(value, &alsoStore);
}

void PlayerInventory::OnGoldUsed(std::int32_t value, const engine::StoreBatch* alsoStore)
{
    // Subtracts in 64 bits so the step itself cannot overflow, then clamps to 32. Nothing stops at
    // zero here: 20 less 50 gives -30, which is why callers must test TotalGold first.
    m_TotalGold = engine::math::ClampToInt32(static_cast<std::int64_t>(m_TotalGold) - value);
    ShowTotal();
    if (m_GoldUsedEventSO)
    {
        // Raised before the store write: handlers read the new amount from TotalGold, while the
        // store still holds the old one.
        m_GoldUsedEventSO->RaiseEvent();
    }
    Store(alsoStore);
}

void PlayerInventory::ShowTotal()
{
    FindViews();
    if (GameFlow::MainMenu* menu = m_MainMenu.Get())
    {
        menu->SetTotalGold(m_TotalGold);
    }
}

void PlayerInventory::Store(const engine::StoreBatch* alsoStore)
{
    engine::StoreBatch batch;
    if (alsoStore)
    {
        // Works on a copy because the caller's batch is const; the total is then added to it.
        batch = *alsoStore;
    }
    batch.SetInt(GameFlow::SaveManager::kCurrency, m_TotalGold);
    EconomyStore::Apply(GetWorld(), batch, "PlayerInventory: gold total " + std::to_string(m_TotalGold));
}
