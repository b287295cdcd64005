#pragma once

#include "engine/scene/ConstructionScope.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/EconomyAssets.h"
#include "game/economy/EconomySetup.h"
#include "game/economy/PlayerInventory.h"
#include "game/economy/UpgradeButtonUI.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/save/SaveManager.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiRootBuilder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace economy_test
{

/// A memory store that also keeps every batch it was asked to apply.
class RecordingStore : public engine::MemoryStore
{
public:
    engine::Status Apply(const engine::StoreBatch& batch) override
    {
        batches.push_back(batch);
        return engine::MemoryStore::Apply(batch);
    }
    std::vector<engine::StoreBatch> batches;
};

/// The boot scene as the menu needs it: the save manager, the UI root with every screen, the
/// wallet and the three upgrade cards on the main menu, wired with the authored assets, over
/// a recording store. Nothing is shown until ShowMenu.
class EconomyFixture : public ::testing::Test
{
protected:
    EconomyFixture()
    {
        auto owned = std::make_unique<RecordingStore>();
        store = owned.get();
        engine::StoreService::Of(World()).SetStore(std::move(owned));
    }

    engine::World& World() { return m_Harness.GetWorld(); }

    /// Builds the scene; stored values written before this are what the menu finds.
    void Build()
    {
        auto loaded = EconomyAssets::Load(World());
        ASSERT_TRUE(loaded) << loaded.Error();
        assets = loaded.Value();
        engine::Scene& scene = m_Harness.GetScene();
        save = &scene.CreateObject("SaveManager").AddComponent<GameFlow::SaveManager>();
        events.continueEvent = std::make_shared<GameFlow::LevelCompletedEvent>();
        events.backEvent = std::make_shared<GameFlow::LevelCompletedEvent>();
        events.pauseEvent = std::make_shared<GameFlow::LevelCompletedEvent>();
        GameFlow::UiRootBuilder::RegisterPrefabs(World(), events);
        engine::PrefabLibrary::Of(World()).Find("UIRoot")->Instantiate(scene, {},
                                                                       engine::Quaternion::Identity());
        ui = &GameFlow::UIManager::Instance(World());
        menu = ui->GetView<GameFlow::MainMenu>();
        levelComplete = ui->GetView<GameFlow::LevelCompleteScreen>();
        {
            engine::ConstructionScope scope(World());
            wallet = &EconomySetup::AddWallet(scene, assets);
            EconomySetup::AddUpgradeCards(*menu, assets);
        }
        m_Harness.Step();
    }
    /// Shows the main menu and announces it in the same frame, as the flow does (so the
    /// notice reaches the menu's components after they are enabled but before they start).
    void ShowMenu()
    {
        ui->Show<GameFlow::MainMenu>(true);
        assets.mainMenuDisplayed->RaiseEvent();
        m_Harness.Step();
    }
    /// Leaves the menu for the battle screen.
    void LeaveMenu()
    {
        ui->Show<GameFlow::LevelCompleteScreen>(true);
        m_Harness.Step();
    }
    /// The card named `name`.
    UpgradeButtonUI& Card(std::string_view name)
    {
        std::vector<UpgradeButtonUI*> cards;
        menu->GetSceneObject().GetComponentsInChildren<UpgradeButtonUI>(cards, true);
        for (UpgradeButtonUI* card : cards)
        {
            if (card->m_UpgradeNameText == name)
            {
                return *card;
            }
        }
        ADD_FAILURE() << "no card " << name;
        return *cards.front();
    }
    static std::string LevelText(UpgradeButtonUI& card) { return card.m_LevelTextMesh->GetText(); }
    static std::string CostText(UpgradeButtonUI& card) { return card.m_UpgradeCostTextMesh->GetText(); }
    static bool TooDear(UpgradeButtonUI& card) { return card.m_BlackImageGO->IsActiveSelf(); }
    engine::KeyValueStore& Store() { return *store; }
    /// Stores an integer as an earlier run would have.
    void Put(std::string_view key, std::int32_t value) { ASSERT_TRUE(store->SetInt(key, value).IsOk()); }

    engine::testing::Harness m_Harness;
    RecordingStore* store = nullptr;
    EconomyAssets assets;
    GameFlow::ScreenEvents events;
    GameFlow::SaveManager* save = nullptr;
    GameFlow::UIManager* ui = nullptr;
    GameFlow::MainMenu* menu = nullptr;
    GameFlow::LevelCompleteScreen* levelComplete = nullptr;
    PlayerInventory* wallet = nullptr;
};

} // namespace economy_test
