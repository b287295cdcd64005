#pragma once

#include "tests/game/ui/PressButton.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/Ground.h"
#include "game/battle/PlayerGround.h"
#include "game/character/PlayerController.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StatsProgressionSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/economy/EconomySetup.h"
#include "game/economy/PlayerInventory.h"
#include "game/economy/UpgradeButtonUI.h"
#include "game/flow/GameBoot.h"
#include "game/save/SaveManager.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace economy_test
{

using namespace GameFlow;

/// One run of the shipped game: a world on the SQLite store in `dataDirectory`, booted the way
/// the front end boots it, driven through its buttons.
class GameRun
{
public:
    explicit GameRun(const std::filesystem::path& dataDirectory)
    {
        engine::StoreService::OpenPersistent(World(), engine::StoreOptions{dataDirectory, "groundbreak.db"});
        EXPECT_TRUE(engine::StoreService::Of(World()).IsPersistent());
        GameBootOptions options;
        options.dataDirectory = dataDirectory;
        const engine::Status setup = GameBoot::Setup(World(), options);
        EXPECT_TRUE(setup) << setup.Error();
    }

    engine::World& World() { return m_Harness.GetWorld(); }
    UIManager& Ui() { return UIManager::Instance(World()); }
    PlayerInventory& Wallet() { return *PlayerInventory::Instance(World()); }
    template <typename T>
    T* Current()
    {
        return dynamic_cast<T*>(Ui().CurrentView());
    }
    template <typename T>
    bool WaitFor(int frames = 600)
    {
        return m_Harness.StepUntil([&] { return UIManager::Registered(World()) && Current<T>(); }, frames);
    }
    bool Press(const engine::Handle<MenuButton>& button)
    {
        return button && gbtest::PressButton(m_Harness, *button);
    }
    template <typename T>
    std::shared_ptr<T> Asset(const char* name)
    {
        return engine::AssetRegistry::Of(World()).Load<T>(name).Value();
    }

    /// The upgrade card named `name` on the main menu.
    UpgradeButtonUI& Card(std::string_view name)
    {
        std::vector<UpgradeButtonUI*> cards;
        Ui().GetView<MainMenu>()->GetSceneObject().GetComponentsInChildren<UpgradeButtonUI>(cards, true);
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
    /// Presses a card with a finger, as a player does.
    void Buy(std::string_view name)
    {
        const auto* rect = Card(name).GetComponent<engine::RectTransform>();
        const engine::Vector2 centre = rect->GetScreenRect().Center();
        engine::InputSystem& input = engine::InputSystem::Of(World());
        input.PointerDown(3, centre);
        m_Harness.Step();
        input.PointerUp(3, centre);
        m_Harness.Step();
    }

    /// Main menu → level select → the button of `level` → the battle screen.
    void Play(int level)
    {
        ASSERT_TRUE(Press(Current<MainMenu>()->m_StartButton));
        ASSERT_TRUE(WaitFor<LevelSelectionScreen>());
        m_Harness.Step(); // the level buttons are made on the screen's first start
        ASSERT_TRUE(Press(Current<LevelSelectionScreen>()->Buttons().at(static_cast<std::size_t>(level))));
        ASSERT_TRUE(WaitFor<Hud>());
        m_Harness.Step(5);
    }
    /// Ends the running match on time: the countdown's notice, without waiting the minute.
    void TimeOver() { Asset<VoidEventChannelSO>("data/channels/TimeOver")->RaiseEvent(); }
    /// Hands two of the player's tiles to the opponent, so the opponent is ahead at time-over.
    void OpponentTakesTiles()
    {
        engine::SceneObject& player = PlayerController::Instance(World())->GetSceneObject();
        engine::SceneObject& opponent = AIController::Instance(World())->GetSceneObject();
        PlayerGround* ledger = BattlegroundManager::Instance(World())->GetPlayerGround(player);
        ASSERT_NE(ledger, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            ledger->Grounds().front()->GetComponent<Ground>()->SetOwner(&opponent);
        }
    }

    engine::testing::Harness m_Harness;
};

} // namespace economy_test
