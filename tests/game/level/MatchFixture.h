#pragma once

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/KinematicCharacterController.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/TextLabel.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Ground.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/PlayerGround.h"
#include "game/battle/TimerUI.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/TimerSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/items/BattleInventorySystem.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Battle-progress announcements: how many per side and the last value each reported.
struct ProgressLog
{
    ProgressLog(engine::SceneObject& p, engine::SceneObject& o) : playerSide(&p), opponentSide(&o) {}
    engine::SceneObject* playerSide;
    engine::SceneObject* opponentSide;
    int players = 0;
    int opponents = 0;
    std::vector<std::pair<engine::SceneObject*, float>> values;
    void On(engine::SceneObject* ledger)
    {
        players += ledger == playerSide ? 1 : 0;
        opponents += ledger == opponentSide ? 1 : 0;
        values.emplace_back(ledger, ledger->GetComponent<PlayerGround>()->GetBattleProgressValue());
    }
};

// A battle scene built from a level file, played headless on the real frame loop with one
// fixed step per frame. The boot scene holds what the flow would keep there: the save
// manager and a HUD object with the countdown.
class MatchFixture : public ::testing::Test
{
protected:
    MatchFixture() { harness.SetFrameDelta(0.02f); }

    engine::World& World() { return harness.GetWorld(); }

    template <typename T>
    std::shared_ptr<T> Asset(const char* name)
    {
        auto loaded = engine::AssetRegistry::Of(World()).Load<T>(name);
        EXPECT_TRUE(loaded.IsOk()) << loaded.Error();
        return loaded ? loaded.Value() : nullptr;
    }

    // Loads `level` as level index `index`, makes it the active scene and runs the frames that
    // lay the tiles and hand out the areas. The opponent is held still (its controller off, so
    // it neither decides nor walks) unless `liveOpponent`: these scenarios move it by hand.
    void Load(const std::string& level = "levels/test_small", int index = 0, bool liveOpponent = false)
    {
        boot = &World().Scenes().CreateScene("Boot");
        boot->CreateObject("Save").AddComponent<GameFlow::SaveManager>();
        engine::PublisherSdk::Install(World(), data.Path());
        LevelBuilder::Register(World(), level, index);
        engine::AsyncOperation op = World().Scenes().LoadSceneAsync(level);
        ASSERT_TRUE(harness.StepUntil([&] { return op.IsDone(); }, 10));
        ASSERT_FALSE(op.Failed()) << op.Error();
        battle = World().Scenes().GetSceneByPath(level);
        ASSERT_NE(battle, nullptr);
        World().Scenes().SetActiveScene(battle->GetHandle());
        if (!liveOpponent)
        {
            Opponent().SetEnabled(false);
        }
        harness.Step(2);
    }

    // Shows the HUD countdown (what the flow does when the battle screen appears) and starts the match.
    void StartMatch()
    {
        {
            engine::ConstructionScope scope(World());
            engine::SceneObject& hud = boot->CreateObject("Hud");
            timerText = &hud.AddComponent<engine::TextLabel>();
            timer = &hud.AddComponent<TimerUI>();
            timer->m_TimerText = timerText;
            timer->m_TimerSO = Asset<TimerSO>("data/Timer");
            timer->m_TimeOverEventSO = Asset<VoidEventChannelSO>("data/channels/TimeOver");
        }
        GameManager::Instance(World()).StartGame();
    }

    PlayerController& Player() { return *PlayerController::Instance(World()); }
    AIController& Opponent() { return *AIController::Instance(World()); }
    Character& PlayerCharacter() { return *Player().GetCharacter(); }
    Character& OpponentCharacter() { return *Opponent().GetCharacter(); }
    BattlegroundManager& Battleground() { return *BattlegroundManager::Instance(World()); }
    PlayerGround& Ledger(engine::Component& side) { return *side.GetComponent<PlayerGround>(); }
    BattleInventorySystem& Inventory(engine::Component& side)
    {
        return *side.GetComponent<BattleInventorySystem>();
    }

    // The tile whose centre is nearest to (x, z).
    Ground& TileAt(float x, float z)
    {
        std::vector<Ground*> tiles;
        Battleground().GetSceneObject().GetComponentsInChildren<Ground>(tiles, true);
        Ground* best = nullptr;
        float bestDistance = 1e9f;
        for (Ground* tile : tiles)
        {
            const engine::Vector3 p = tile->GetTransform().GetPosition();
            const float d = (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
            if (d < bestDistance)
            {
                best = tile;
                bestDistance = d;
            }
        }
        return *best;
    }

    static void Teleport(engine::Component& character, engine::Vector3 to)
    {
        character.GetTransform().SetPosition(to);
    }

    // Stands `character` in the spawner at `spawner` for `seconds`, then walks it out again.
    void Collect(engine::Component& character, engine::Vector3 spawner, float seconds)
    {
        const engine::Vector3 from = character.GetTransform().GetPosition();
        Teleport(character, spawner);
        harness.StepSeconds(seconds);
        Teleport(character, from);
        harness.Step();
    }

    // A short tap in the middle of the screen (not over any UI).
    void Tap()
    {
        engine::InputSystem& input = engine::InputSystem::Of(World());
        input.PointerDown(1, {270.0f, 300.0f});
        harness.Step();
        input.PointerUp(1, {270.0f, 300.0f});
        harness.Step();
    }

    engine::testing::Harness harness;
    engine::testing::TempDirectory data;
    engine::Scene* boot = nullptr;
    engine::Scene* battle = nullptr;
    engine::TextLabel* timerText = nullptr;
    TimerUI* timer = nullptr;
};
