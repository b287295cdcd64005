/*
 * Plays whole matches on the small four-by-four level and checks who owns the tiles, who wins and
 * what is announced. The fixture loads the level and connects a journal to the gold, won and lost
 * channels; each test then damages tiles, moves characters or steps time, and reads the results
 * from the ledgers and the journal. The match starts only when a test calls StartMatch, so tile
 * ownership can be arranged beforehand. The journal is disconnected again after each test.
 */
#include "tests/game/GameFixture.h"
#include "tests/game/level/ProgressLog.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace
{

// Everything that marks the end of a match, in the order it happens.
struct EndLog
{
    // One list for all three channels, so that the order between gold and outcome can be checked
    // as well as the count.
    std::vector<std::string> journal;
    std::vector<std::int32_t> gold;
    void OnGold(std::int32_t amount)
    {
        gold.push_back(amount);
        journal.push_back("gold");
    }
    void OnWon() { journal.push_back("won"); }
    void OnLost() { journal.push_back("lost"); }
};

class LevelMatch : public gbtest::GameFixture
{
protected:
    // Load runs first because the channels are assets looked up in the loaded world. The journal
    // must listen on the same channel objects that the game raises.
    void SetUp() override
    {
        Load();
        goldChannel = Asset<IntEventChannelSO>("data/channels/GoldCollected");
        wonChannel = Asset<VoidEventChannelSO>("data/channels/GameWon");
        lostChannel = Asset<VoidEventChannelSO>("data/channels/GameLost");
        goldChannel->OnEventRaised.Connect<&EndLog::OnGold>(&end);
        wonChannel->OnEventRaised.Connect<&EndLog::OnWon>(&end);
        lostChannel->OnEventRaised.Connect<&EndLog::OnLost>(&end);
    }
    void TearDown() override
    {
        // The channels were given the address of `end`, which is destroyed before the base
        // fixture. Each connection made in SetUp needs its matching removal here, or a later event
        // could reach a dead object.
        goldChannel->OnEventRaised.Disconnect<&EndLog::OnGold>(&end);
        wonChannel->OnEventRaised.Disconnect<&EndLog::OnWon>(&end);
        lostChannel->OnEventRaised.Disconnect<&EndLog::OnLost>(&end);
    }

    // Counts events of every kind the SDK has recorded, so a new event sent during a match changes
    // the totals expected below. Needs the SDK to be installed already.
    std::size_t NoticeCount() { return engine::PublisherSdk::Find(World())->GetEvents().size(); }

    std::shared_ptr<IntEventChannelSO> goldChannel;
    std::shared_ptr<VoidEventChannelSO> wonChannel;
    std::shared_ptr<VoidEventChannelSO> lostChannel;
    EndLog end;
};

TEST_F(LevelMatch, TheSmallLevelLaysSixteenTilesHalfForEachSide)
{
    EXPECT_EQ(Battleground().TotalGroundCount(), 16);
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 8);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 8);
    EXPECT_EQ(TileAt(-1.5f, -1.5f).CurrentOwner(), &Player().GetSceneObject())
        << "the near rows are the player's";
    EXPECT_EQ(TileAt(1.5f, 1.5f).CurrentOwner(), &Opponent().GetSceneObject());
    EXPECT_EQ(Battleground().Player(), &Player().GetSceneObject());
    EXPECT_EQ(Battleground().Opponent(), &Opponent().GetSceneObject());
    EXPECT_EQ(Opponent().GetBrickCollectionPoint(), (engine::Vector3{2.4f, 0.0f, 4.6f}));
    EXPECT_EQ(Opponent().GetBombCollectionPoint(), (engine::Vector3{-2.4f, 0.0f, 4.6f}));
    // A warning or error logged while loading fails the test, even if the battle looks right.
    for (const engine::LogEntry& line : World().GetLog().History())
    {
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.message;
    }
}

TEST_F(LevelMatch, DamageDestroysATileAndTheOpponentsRebuildMovesItBetweenTheLedgers)
{
    Ground& tile = TileAt(0.5f, -0.5f); // the player's
    auto& surface = *Scene().FindSystem<engine::NavMesh>();
    int column = 0;
    int row = 0;
    // The cell is looked up once, while the tile stands, and the same indices are used to check it
    // after destruction and after the rebuild.
    ASSERT_TRUE(surface.FindCell(tile.GetTransform().GetPosition(), column, row));
    EXPECT_TRUE(surface.IsCellWalkable(column, row));

    engine::SceneObject& ball = Scene().CreateObject("ball");
    ball.GetTransform().SetPosition({0.5f, 0.3f, -0.5f});
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<engine::Rigidbody>();
    StepSeconds(1.0f);
    // A ball of radius 0.25 resting on a surface at height 0 has its centre at 0.25.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.25f, 0.05f) << "a standing tile carries it";

    tile.TakeDamage(55);
    EXPECT_EQ(tile.Health(), 45);
    // The second hit exceeds the 45 health left, which destroys the tile.
    tile.TakeDamage(55);
    EXPECT_FALSE(tile.IsWalkable());
    EXPECT_FALSE(surface.IsCellWalkable(column, row)) << "a hole in the navigation surface";
    StepSeconds(1.0f);
    EXPECT_LT(ball.GetTransform().GetPosition().y, -1.0f) << "it fell through";
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 8) << "still the player's until rebuilt";

    // Connected after the destruction, so the counts cover the collecting and rebuilding alone:
    // one announcement for each side.
    ProgressLog counter(Player().GetSceneObject(), Opponent().GetSceneObject());
    auto progress = Asset<SceneObjectEventChannelSO>("data/channels/BattleProgress");
    progress->OnEventRaised.Connect<&ProgressLog::On>(&counter);
    Collect(OpponentCharacter(), {2.4f, 0.0f, 4.6f}, 1.5f);
    EXPECT_EQ(Opponent().GetBricksCount(), 10);
    // The opponent stands on its own side, 1.4 from the centre of the hole at z = -0.5, and never
    // steps into it.
    Teleport(OpponentCharacter(), {0.5f, 0.0f, 0.9f});
    StepSeconds(1.0f);
    // The counter is a local, so it must be disconnected before the test returns. No ASSERT stands
    // between connecting and this line, as an early exit would skip it.
    progress->OnEventRaised.Disconnect<&ProgressLog::On>(&counter);

    EXPECT_TRUE(tile.IsWalkable());
    EXPECT_EQ(tile.CurrentOwner(), &Opponent().GetSceneObject());
    EXPECT_EQ(Opponent().GetBricksCount(), 7) << "three bricks rebuild a tile";
    EXPECT_TRUE(surface.IsCellWalkable(column, row));
    EXPECT_EQ(Ledger(Player()).GetPlayerGroundCount(), 7);
    EXPECT_EQ(Ledger(Opponent()).GetPlayerGroundCount(), 9);
    // One tile changed hands, 8 and 8 becoming 7 and 9, so the two shares still add up to 1.
    EXPECT_FLOAT_EQ(Ledger(Player()).GetBattleProgressValue(), 7.0f / 16.0f);
    EXPECT_FLOAT_EQ(Ledger(Opponent()).GetBattleProgressValue(), 9.0f / 16.0f);
    EXPECT_EQ(counter.players, 1);
    EXPECT_EQ(counter.opponents, 1);
}

struct WinnerCase
{
    const char* name;
    int transfers; // > 0: the player takes that many of the opponent's tiles; < 0: the opponent takes them
    bool playerWins;
};

// Uses WithParamInterface because LevelMatch already derives from the test base class;
// TestWithParam would bring in a second one.
class LevelMatchWinner : public LevelMatch, public ::testing::WithParamInterface<WinnerCase>
{
};

TEST_P(LevelMatchWinner, TimeOverPaysTheGoldThenEndsTheMatchForTheSideWithMoreTiles)
{
    const WinnerCase& c = GetParam();
    for (int i = 0; i < std::abs(c.transfers); ++i)
    {
        // Walks along one row from x = -1.5, so a case can move at most four tiles; a fifth step
        // would find the last tile again.
        Ground& tile = c.transfers > 0 ? TileAt(-1.5f + static_cast<float>(i), 1.5f)
                                       : TileAt(-1.5f + static_cast<float>(i), -1.5f);
        tile.TakeDamage(tile.Health());
        tile.SetOwner(c.transfers > 0 ? &Player().GetSceneObject() : &Opponent().GetSceneObject());
    }
    StartMatch();
    StepSeconds(4.0f);
    EXPECT_TRUE(end.journal.empty()) << "the 5 s match is still running";
    EXPECT_TRUE(StepUntil([&] { return !end.journal.empty(); }, 200));
    // The wait ends at the first journal entry, so finding both here shows that gold and outcome
    // arrive within the same step.
    EXPECT_EQ(end.journal, (std::vector<std::string>{"gold", c.playerWins ? "won" : "lost"}));
    ASSERT_EQ(end.gold.size(), 1u);
    // Winning shifts the range up by 50. The two ranges overlap from 150 to 249, so the amount
    // alone does not tell who won.
    EXPECT_GE(end.gold[0], c.playerWins ? 150 : 100);
    EXPECT_LE(end.gold[0], c.playerWins ? 299 : 249);
    EXPECT_EQ(Countdown().m_TimerText->GetText(), "00:00");
    EXPECT_FALSE(GameManager::Instance(World()).IsPlaying());
    EXPECT_TRUE(PlayerCharacter().GetComponent<engine::KinematicCharacterController>()->IsPaused());
    EXPECT_TRUE(OpponentCharacter().GetComponent<engine::KinematicCharacterController>()->IsPaused());
    EXPECT_EQ(NoticeCount(), 2u);
}

// The tie leaves 8 tiles each and counts as a win for the player.
INSTANTIATE_TEST_SUITE_P(Table, LevelMatchWinner,
                         ::testing::Values(WinnerCase{"tie", 0, true}, WinnerCase{"playerAhead", 1, true},
                                           WinnerCase{"opponentAhead", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMatch, FallingThroughAHoleLosesTheMatchWithoutGoldAndWithoutASecondNotice)
{
    StartMatch();
    // Two holes in a row open a gap from z = -2 to 0, straight ahead of the player, who starts at
    // z = -3.
    for (float z : {-1.5f, -0.5f})
    {
        Ground& tile = TileAt(-0.5f, z);
        tile.TakeDamage(tile.Health());
    }
    Teleport(PlayerCharacter(), {-0.5f, 0.0f, -3.0f});
    // The stick stays pushed forward over the following steps until it is reset below.
    engine::InputSystem::Of(World()).SetGamepadStick({0.0f, 1.0f});
    EXPECT_TRUE(StepUntil([&] { return !end.journal.empty(); }, 150));
    engine::InputSystem::Of(World()).SetGamepadStick({0.0f, 0.0f});
    EXPECT_EQ(end.journal, std::vector<std::string>{"lost"});
    EXPECT_FALSE(Player().GetSceneObject().IsActiveSelf()) << "the fallen character leaves the field";

    // Six seconds outlast the 5 s match, so a second outcome would have time to appear.
    StepSeconds(6.0f); // the countdown still runs out
    EXPECT_EQ(end.journal, std::vector<std::string>{"lost"}) << "no gold, no second outcome";
    EXPECT_EQ(NoticeCount(), 2u) << "level started, level failed";
}

} // namespace
