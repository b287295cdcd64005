/*
 * Sets up a small battleground on which tests break, rebuild and count tiles. Build has to run
 * first: it creates the sides, the grid and the manager, then steps one frame, and the accessors
 * dereference the pointers it sets. Both ledgers share one start channel and one progress channel,
 * and ProgressLog listens on the latter, telling the sides apart by object pointer. A tile changes
 * hands through Destroy followed by Rebuild with enough bricks from the new owner.
 */
#pragma once

#include "engine/grid/GridLayout.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/Ground.h"
#include "game/battle/IBattleCharacter.h"
#include "game/battle/IBuildMaterial.h"
#include "game/battle/IOpponentSide.h"
#include "game/battle/IPlayerSide.h"
#include "game/battle/PlayerGround.h"
#include "game/data/BattleDataSO.h"
#include "game/data/PlayerDataSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The battleground alone: a grid, the manager and two sides whose characters are stand-ins
// that record how the match ended for them (the real character lives in a higher layer).

class TestSide : public engine::Component, public IBattleCharacter
{
public:
    // Each side creates its own data objects, so setting the colour or tile template of one leaves
    // the other unchanged.
    std::shared_ptr<BattleDataSO> battle = std::make_shared<BattleDataSO>();
    std::shared_ptr<PlayerDataSO> data = std::make_shared<PlayerDataSO>();
    int wins = 0;
    int losses = 0;
    // Not owned, and may stay null, in which case only the counters move. The fixture points both
    // sides at the same vector, so the entries keep the order of calls across the sides.
    std::vector<std::string>* journal = nullptr;

    const std::shared_ptr<BattleDataSO>& GetCharacterBattleDataSO() const override { return battle; }
    const std::shared_ptr<PlayerDataSO>& GetPlayerDataSO() const override { return data; }
    void GameWin() override
    {
        ++wins;
        Note("win " + GetSceneObject().GetName());
    }
    void GameLose() override
    {
        ++losses;
        Note("lose " + GetSceneObject().GetName());
    }

private:
    void Note(const std::string& what)
    {
        if (journal)
        {
            journal->push_back(what);
        }
    }
};

// The markers add no behaviour. They let a lookup by interface tell the two sides apart while both
// use the same TestSide character.
class TestPlayerMarker : public engine::Component, public IPlayerSide
{
};
class TestOpponentMarker : public engine::Component, public IOpponentSide
{
};

struct TestBrick : IBuildMaterial
{
    // The side the brick builds for. It is null until set, so Rebuild fills it in before the first
    // throw.
    engine::SceneObject* owner = nullptr;
    engine::SceneObject* GetMaterialOwner() const override { return owner; }
};

// Counts progress announcements per ledger object.
struct ProgressLog
{
    std::vector<engine::SceneObject*> raised;
    void OnProgress(engine::SceneObject* ledger) { raised.push_back(ledger); }
    // Compares pointers only, so it also works for an object without a ledger, and a null payload
    // is counted under nullptr.
    int CountOf(engine::SceneObject* ledger) const
    {
        int n = 0;
        for (auto* r : raised)
        {
            n += r == ledger ? 1 : 0;
        }
        return n;
    }
};

class BattleFixture : public ::testing::Test
{
protected:
    BattleFixture()
    {
        // Registered in the constructor because the sides refer to the tile by the name
        // "TestGround", which must be known by the time Build lays the tiles.
        engine::PrefabLibrary::Of(World()).Register("TestGround",
                                                    [](engine::SceneObject& root)
                                                    {
                                                        auto& box = root.AddComponent<engine::BoxCollider>();
                                                        box.SetSize({1.0f, 0.6f, 1.0f});
                                                        // With a height of 0.6 centred at -0.3, the box
                                                        // spans y from -0.6 to 0, so its top is level with
                                                        // the tile's origin.
                                                        box.SetCenter({0.0f, -0.3f, 0.0f});
                                                        auto& ground = root.AddComponent<Ground>();
                                                        // The tests pass 3 to Rebuild to finish a tile;
                                                        // changing this number means changing those calls
                                                        // too.
                                                        ground.m_RequiredBricksToBuildGround = 3;
                                                        ground.m_WalkableVolume = &box;
                                                    });
        progress->OnEventRaised.Connect<&ProgressLog::OnProgress>(&log);
    }
    // The channel holds a raw pointer to log. Members are destroyed in reverse order, so log goes
    // before the harness, whose ledgers share the channel; disconnecting here keeps a late notice
    // from reaching a dead object.
    ~BattleFixture() override { progress->OnEventRaised.Disconnect<&ProgressLog::OnProgress>(&log); }

    engine::World& World() { return harness.GetWorld(); }

    // Builds the battleground on a grid of `columns` × `rows` with `mask` ('#' visible, in
    // cell-index order; empty for all visible) and runs the frame that lays the tiles.
    void Build(int columns, int rows, const std::string& mask = {})
    {
        {
            // Components get their fields only after AddComponent returns. The scope holds back
            // their start until it closes, so they find channels, template and grid mask already
            // set.
            engine::ConstructionScope scope(World());
            engine::Scene& scene = harness.GetScene();
            player = &MakeSide(scene, "player", true);
            opponent = &MakeSide(scene, "opponent", false);
            auto& grid = scene.CreateObject("grid").AddComponent<engine::GridLayout>();
            grid.SetSize(columns, rows);
            if (!mask.empty())
            {
                EXPECT_TRUE(grid.SetVisibilityMask(mask).IsOk());
            }
            manager = &scene.CreateObject("battleground").AddComponent<BattlegroundManager>();
        }
        // Must come after the scope has closed, as the tiles are laid in this frame and Tiles()
        // would otherwise find none.
        harness.Step();
    }

    engine::SceneObject& MakeSide(engine::Scene& scene, const char* name, bool isPlayer)
    {
        engine::SceneObject& side = scene.CreateObject(name);
        auto& ledger = side.AddComponent<PlayerGround>();
        ledger.m_GameStartEventSO = gameStart;
        ledger.m_BattleProgressUpdateEventSO = progress;
        auto& character = side.AddComponent<TestSide>();
        character.data->GroundTemplate = engine::PrefabRef("TestGround");
        // The player's alpha of 0.75 is deliberately not 1, so a test can tell whether alpha is
        // carried along with the colour.
        character.data->playerColor =
            isPlayer ? engine::Color{0.2f, 0.5f, 1.0f, 0.75f} : engine::Color{1, 0, 0, 1};
        character.journal = &journal;
        if (isPlayer)
        {
            side.AddComponent<TestPlayerMarker>();
        }
        else
        {
            side.AddComponent<TestOpponentMarker>();
        }
        return side;
    }

    PlayerGround& Ledger(engine::SceneObject* side) { return *side->GetComponent<PlayerGround>(); }
    TestSide& Side(engine::SceneObject* side) { return *side->GetComponent<TestSide>(); }

    // The tiles in the order the manager laid them.
    std::vector<Ground*> Tiles()
    {
        std::vector<Ground*> tiles;
        manager->GetSceneObject().GetComponentsInChildren<Ground>(tiles);
        return tiles;
    }

    // Destroys a tile with full-health damage.
    static void Destroy(Ground& tile) { tile.TakeDamage(tile.Health()); }

    // Lands `count` bricks thrown by `side` on `tile`.
    static void Rebuild(Ground& tile, engine::SceneObject* side, int count)
    {
        // One brick stands for every throw and lives only until this function returns.
        TestBrick brick;
        brick.owner = side;
        for (int i = 0; i < count; ++i)
        {
            tile.BuildGround(brick);
        }
    }

    engine::testing::Harness harness;
    std::shared_ptr<VoidEventChannelSO> gameStart = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<SceneObjectEventChannelSO> progress = std::make_shared<SceneObjectEventChannelSO>();
    ProgressLog log;
    std::vector<std::string> journal;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* opponent = nullptr;
    BattlegroundManager* manager = nullptr;
};
