/*
 * Runs a GameManager through the start and end of a match and checks what is announced, in which
 * order and with how much gold. The fixture gives the manager its own channels and events and
 * hooks recorders to them; these write into the same journal as the battle characters, so one list
 * shows the order across all of them. A typical test builds the battleground, adds a level record,
 * calls StartGame, and then ends the match by raising the time-over channel or by calling Lose.
 */
#include "game/battle/GameManager.h"

#include "BattleFixture.h"

#include "engine/sdk/PublisherSdk.h"
#include "engine/testing/TempDirectory.h"
#include "game/battle/PlayedLevel.h"
#include "game/data/IntEventChannelSO.h"
#include "game/events/IGameEventListener.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/events/LevelLostEvent.h"
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

namespace
{

// Writes every channel, event and notice of the match's end into one journal, in order.
struct Recorder : GameFlow::IGameEventListener
{
    // Not owned, and written through without a null check, so it must be set before the recorder
    // is connected to anything.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    std::vector<std::int32_t> gold;
    void OnEventRaised() override { journal->push_back(name); }
    void OnGold(std::int32_t amount)
    {
        gold.push_back(amount);
        journal->push_back("gold");
    }
    void OnWon() { journal->push_back("won channel"); }
    void OnLost() { journal->push_back("lost channel"); }
    void OnStart() { journal->push_back("start channel"); }
};

class BattleMatch : public BattleFixture
{
protected:
    BattleMatch()
    {
        engine::PublisherSdk::Install(World(), data.Path());
        {
            engine::ConstructionScope scope(World());
            game = &harness.GetScene().CreateObject("GameManager").AddComponent<GameManager>();
            // A channel set here is kept; one left empty would be filled from the shared content,
            // and the recorders would then listen to objects that this manager does not raise.
            game->m_GameStartEvent = started;
            game->m_GoldCollectEventSO = gold;
            game->m_GameWinEventSO = won;
            game->m_GameLoseEventSO = lost;
            game->m_TimeOverEventSO = timeOver;
            game->m_WinEvent = winEvent;
            game->m_LoseEvent = loseEvent;
        }
        flowWin.journal = flowLose.journal = channels.journal = &journal;
        flowWin.name = "flow win";
        flowLose.name = "flow lose";
        winEvent->AddListener(&flowWin);
        loseEvent->AddListener(&flowLose);
        gold->OnEventRaised.Connect<&Recorder::OnGold>(&channels);
        won->OnEventRaised.Connect<&Recorder::OnWon>(&channels);
        lost->OnEventRaised.Connect<&Recorder::OnLost>(&channels);
        started->OnEventRaised.Connect<&Recorder::OnStart>(&channels);
    }
    // The channels are shared with the manager in the base fixture's scene and can outlast the
    // recorders, which are destroyed soon after this body ends. Each connection made in the
    // constructor is undone here so that no channel keeps a pointer to a dead recorder.
    ~BattleMatch() override
    {
        gold->OnEventRaised.Disconnect<&Recorder::OnGold>(&channels);
        won->OnEventRaised.Disconnect<&Recorder::OnWon>(&channels);
        lost->OnEventRaised.Disconnect<&Recorder::OnLost>(&channels);
        started->OnEventRaised.Disconnect<&Recorder::OnStart>(&channels);
        winEvent->RemoveListener(&flowWin);
        loseEvent->RemoveListener(&flowLose);
    }

    // The battle scene's record of the level being played.
    void Play(std::int32_t index, std::int32_t reward)
    {
        auto& level = harness.GetScene().CreateObject("Level").AddComponent<PlayedLevel>();
        level.m_LevelIndex = index;
        level.m_Reward = reward;
    }

    // Moves tiles so that the player owns `playerTiles` of the 8.
    void GiveThePlayer(int playerTiles)
    {
        // Expects Build(4, 2) to have run: tiles 0 to 3 start with the player and 4 to 7 with the
        // opponent. With 3, the first loop hands over tile 3; with 5, the second takes tile 4;
        // with 4, neither loop runs.
        auto tiles = Tiles();
        for (int i = playerTiles; i < 4; ++i)
        {
            // A standing tile ignores bricks, so it has to be destroyed before the three that
            // rebuild it can change its owner.
            Destroy(*tiles[static_cast<std::size_t>(i)]);
            Rebuild(*tiles[static_cast<std::size_t>(i)], opponent, 3);
        }
        for (int i = 4; i < playerTiles; ++i)
        {
            Destroy(*tiles[static_cast<std::size_t>(i)]);
            Rebuild(*tiles[static_cast<std::size_t>(i)], player, 3);
        }
    }

    const std::vector<engine::AnalyticsEvent>& Notices()
    {
        return engine::PublisherSdk::Find(World())->GetEvents();
    }

    engine::testing::TempDirectory data;
    std::shared_ptr<VoidEventChannelSO> started = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<IntEventChannelSO> gold = std::make_shared<IntEventChannelSO>();
    std::shared_ptr<VoidEventChannelSO> won = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<VoidEventChannelSO> lost = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<VoidEventChannelSO> timeOver = std::make_shared<VoidEventChannelSO>();
    std::shared_ptr<GameFlow::LevelCompletedEvent> winEvent =
        std::make_shared<GameFlow::LevelCompletedEvent>();
    std::shared_ptr<GameFlow::LevelLostEvent> loseEvent = std::make_shared<GameFlow::LevelLostEvent>();
    Recorder flowWin;
    Recorder flowLose;
    Recorder channels;
    GameManager* game = nullptr;
};

struct OutcomeCase
{
    const char* name;
    int playerTiles;
    std::int32_t reward;
    bool playerWins;
    std::int32_t minGold; // base part + 50; the bonus adds up to 149 more
};

class BattleMatchOutcome : public BattleMatch, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(BattleMatchOutcome, TimeOverPaysTheGoldBeforeTheOutcomeAndTellsEachCharacter)
{
    const OutcomeCase& c = GetParam();
    Build(4, 2);
    GiveThePlayer(c.playerTiles);
    Play(2, c.reward);
    game->StartGame();
    // Drops the start channel's entry, so the list compared below holds only what the time-over
    // causes.
    journal.clear();

    timeOver->RaiseEvent();

    const std::vector<std::string> expected =
        c.playerWins
            ? std::vector<std::string>{"win player", "lose opponent", "gold", "won channel", "flow win"}
            : std::vector<std::string>{"win opponent", "lose player", "gold", "lost channel", "flow lose"};
    EXPECT_EQ(journal, expected);
    ASSERT_EQ(channels.gold.size(), 1u);
    EXPECT_GE(channels.gold[0], c.minGold);
    EXPECT_LE(channels.gold[0], c.minGold + 149);
    EXPECT_FALSE(game->IsPlaying());
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[1].notice,
              c.playerWins ? engine::LevelNotice::Completed : engine::LevelNotice::Failed);
    EXPECT_EQ(Notices()[1].level, 2);
}

// A win pays the whole reward and a loss half of it in integer division, plus a bonus of at least
// 50: 100 + 50 = 150, 100 / 2 + 50 = 100, and 75 / 2 + 50 = 37 + 50 = 87. The tile counts 5, 4 and
// 3 bracket the tie at 4 of 8.
INSTANTIATE_TEST_SUITE_P(Table, BattleMatchOutcome,
                         ::testing::Values(OutcomeCase{"playerAhead", 5, 100, true, 150},
                                           OutcomeCase{"tieGoesToThePlayer", 4, 100, true, 150},
                                           OutcomeCase{"opponentAhead", 3, 100, false, 100},
                                           OutcomeCase{"oddRewardHalvedDown", 2, 75, false, 87}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleMatch, ABattlegroundWithoutTilesIsATieThatThePlayerWins)
{
    // Both cells are hidden, so each side holds 0 tiles and the time-over compares 0 with 0.
    Build(2, 1, "..");
    Play(0, 100);
    game->StartGame();
    journal.clear();
    timeOver->RaiseEvent();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"win player", "lose opponent", "gold", "won channel", "flow win"}));
}

TEST_F(BattleMatch, AFallEndsTheMatchOnceWithoutGold)
{
    Build(4, 2);
    Play(1, 100);
    game->StartGame();
    journal.clear();
    // Lose announces the defeat directly, without paying gold or telling the characters. The match
    // is over from then on, so the three calls after it must leave no trace in the journal.
    game->Lose();
    timeOver->RaiseEvent();
    game->Win();
    game->Lose();
    EXPECT_EQ(journal, (std::vector<std::string>{"lost channel", "flow lose"}));
    EXPECT_TRUE(channels.gold.empty()) << "a time-over after the fall pays nothing";
    EXPECT_EQ(Side(player).wins + Side(player).losses, 0) << "nobody is told again";
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].notice, engine::LevelNotice::Started);
    EXPECT_EQ(Notices()[1].notice, engine::LevelNotice::Failed);
}

TEST_F(BattleMatch, StartGameAnnouncesAndTakesThePlayedLevelsIndex)
{
    Build(4, 2);
    Play(4, 100);
    game->StartGame();
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_EQ(journal, std::vector<std::string>{"start channel"});
    EXPECT_EQ(game->CurrentLevel(), 4);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0].notice, engine::LevelNotice::Started);
    EXPECT_EQ(Notices()[0].level, 4);
    EXPECT_EQ(Notices()[0].type, engine::LevelType::Regular);
}

TEST_F(BattleMatch, WithoutALevelRecordTheSavedProgressAndTheRewardTableDecide)
{
    Build(4, 2);
    auto& save = harness.GetScene().CreateObject("Save").AddComponent<GameFlow::SaveManager>();
    save.SetLevelProgress(1);
    // With no PlayedLevel in the scene, the saved progress 1 picks entry 1, and the 4 to 4 tie
    // counts as a win, so 1000 + 50 is the least. Entry 0 could give at most 10 + 199, and half of
    // entry 1 at most 500 + 199.
    game->m_RewardForLevel = {10, 1000};
    game->StartGame();
    EXPECT_EQ(game->CurrentLevel(), 1);
    timeOver->RaiseEvent();
    ASSERT_EQ(channels.gold.size(), 1u);
    EXPECT_GE(channels.gold[0], 1050);

    save.SetLevelProgress(5);
    game->StartGame();
    // Index 5 lies past the two-entry table: the error is logged when the gold is worked out, the
    // base part becomes 0, and the bonus of 50 to 199 is still paid.
    engine::LogCapture capture(World().GetLog());
    timeOver->RaiseEvent();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no reward for level index 5"));
    ASSERT_EQ(channels.gold.size(), 2u);
    EXPECT_LT(channels.gold[1], 200) << "the bonus alone";
}

TEST_F(BattleMatch, TheSingletonKeepsItsAuthoredChannelsAndFillsTheRestFromContent)
{
    EXPECT_EQ(&GameManager::Instance(World()), game);
    EXPECT_EQ(game->m_TimeOverEventSO, timeOver);
    // The second harness has a world without a manager, so Instance has to create one there; a
    // manager shared between worlds would come back with the test's own channels.
    engine::testing::Harness other;
    GameManager& created = GameManager::Instance(other.GetWorld());
    EXPECT_NE(created.m_GameStartEvent, nullptr) << "the shared game-start channel of the content";
    EXPECT_NE(created.m_WinEvent, nullptr);
}

} // namespace
