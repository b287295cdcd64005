/*
 * Checks how level progress, the shown level number, gold and settings move through the game and
 * into the store. Most tests boot the whole game, press its buttons from the menu through a match
 * and back, and compare the save manager with the store. Two stores that record their writes take
 * the place of the normal one to show which values are committed together. The last group builds a
 * sequence manager by hand, to give it level lists that are empty or wrong.
 */
#include "tests/game/GameFixture.h"

#include "engine/core/FatalError.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreBatch.h"
#include "engine/store/StoreService.h"
#include "game/data/IntEventChannelSO.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextLabel.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/flow/SceneRef.h"
#include "game/economy/UpgradeButtonUI.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "tests/game/save/SaveTransitions.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace GameFlow;
using engine::LogCapture;
using engine::LogLevel;

// The wait for the menu sits in SetUp because a fatal assertion is allowed there and stops the
// test body from running. Each test therefore starts with the main menu up.
class FlowProgress : public gbtest::GameFixture
{
protected:
    FlowProgress() { BootGame(); }
    void SetUp() override { ASSERT_TRUE(WaitFor<MainMenu>()); }

    LevelSelectionScreen& OpenLevelSelect()
    {
        EXPECT_TRUE(Press(Current<MainMenu>()->m_StartButton));
        EXPECT_TRUE(WaitFor<LevelSelectionScreen>());
        // The level buttons are made on the screen's first start, so one more frame runs before a
        // caller may use Buttons().
        Step();
        return *Current<LevelSelectionScreen>();
    }
    // Plays the level the button starts, wins it and returns to the menu; the level index played.
    int WinThrough(const engine::Handle<MenuButton>& button)
    {
        EXPECT_TRUE(Press(button));
        EXPECT_TRUE(WaitFor<Hud>());
        // Read while the level is still loaded, because the way back to the menu unloads it and
        // the index would be lost.
        const int played = PlayedIndex();
        Match().Win();
        EXPECT_TRUE(WaitFor<LevelCompleteScreen>());
        LevelCompleteScreen& complete = *Current<LevelCompleteScreen>();
        // The win screen may show a season card, and then the way on is that card's button instead
        // of the next button.
        EXPECT_TRUE(Press(complete.IsSeasonCardShown() ? complete.m_SeasonButton : complete.m_NextButton));
        EXPECT_TRUE(WaitFor<MainMenu>());
        return played;
    }
};

TEST_F(FlowProgress, SuccessiveWinsLoopFromTheLoopLevelAfterTheLast)
{
    // Quick play always starts the progress level: every level in turn, then from the loop
    // level on, twice round, the shown number rising by one a win throughout.
    const int count = Sequence().LevelCount();
    const int loop = Sequence().m_LoopLevelIndex;
    // A loop level of 0 would look the same as starting over, and one at the last index would
    // repeat a single level. Either would leave the wrap below untested.
    ASSERT_GT(loop, 0);
    ASSERT_LT(loop, count - 1);
    int expected = 0;
    // One pass over the whole list plus two over the looping part. With 32 levels and a loop level
    // of 10, that is 32 + 2 * 22 = 76 wins.
    const int wins = count + 2 * (count - loop);
    for (int i = 0; i < wins; ++i)
    {
        const int played = WinThrough(OpenLevelSelect().m_QuickPlayButton);
        ASSERT_EQ(played, expected) << "win " << i + 1;
        // The last index is count - 1, so with 32 levels a win on 30 leads to 31 and a win on 31
        // leads to the loop level.
        expected = expected < count - 1 ? expected + 1 : loop;
        EXPECT_EQ(Save().LevelProgress(), expected) << "win " << i + 1;
        // The shown number starts at 1 and i at 0, so the first win gives 2. It keeps rising when
        // the level index wraps.
        EXPECT_EQ(Save().DummyLevelNumber(), i + 2) << "win " << i + 1;
    }
    EXPECT_EQ(Current<MainMenu>()->m_LevelText->GetText(), "LEVEL " + std::to_string(wins + 1));
}

// A memory store that keeps every batch it was asked to apply.
class RecordingStore : public engine::MemoryStore
{
public:
    engine::Status Apply(const engine::StoreBatch& batch) override
    {
        // Kept before the base class applies it, so a batch is on record even if applying it
        // fails.
        batches.push_back(batch);
        return engine::MemoryStore::Apply(batch);
    }
    std::vector<engine::StoreBatch> batches;
};

std::vector<std::string> Keys(const engine::StoreBatch& batch)
{
    std::vector<std::string> keys;
    for (const auto& write : batch.Writes())
    {
        keys.push_back(write.key);
    }
    // Sorted so that the comparison does not depend on the order in which the writes were added.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The gold is banked on the game-won notice, the progress and the number when the win screen
// opens; in between nothing is stored, and then all three land in one batch, so a run killed
// at any moment has either the whole win or none of it.
TEST_F(FlowProgress, AWonMatchStoresItsGoldProgressAndNumberInOneBatch)
{
    auto owned = std::make_unique<RecordingStore>();
    // Taken before the pointer is moved away. From then on the service owns the store, and this
    // reference is valid only while the service keeps it.
    RecordingStore& store = *owned;
    engine::StoreService::Of(World()).SetStore(std::move(owned));
    EXPECT_TRUE(Press(OpenLevelSelect().m_QuickPlayButton));
    ASSERT_TRUE(WaitFor<Hud>());
    // Drops what was stored on the way into the match, so the batches counted below belong to the
    // win alone.
    store.batches.clear();
    auto gold = engine::AssetRegistry::Of(World()).Load<IntEventChannelSO>("data/channels/GoldCollected");
    ASSERT_TRUE(gold) << gold.Error();
    gold.Value()->RaiseEvent(120);
    Match().Win();
    EXPECT_TRUE(store.batches.empty()) << "nothing of the win is stored before the win screen";
    EXPECT_EQ(Save().Currency(), 120) << "the staged total reads back meanwhile";
    // Read from the store itself, because the save manager already answers with the staged 120 and
    // could not show that nothing was written.
    EXPECT_FALSE(store.HasKey(SaveManager::kCurrency));
    ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
    // A single batch is the point of the test: two batches with the same four keys would leave a
    // moment when only part of the win is stored.
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(Keys(store.batches[0]), (std::vector<std::string>{"Currency", "DummyLevelNumber", "LevelProgress", "LevelStars"}));
    EXPECT_EQ(store.GetInt(SaveManager::kCurrency), 120);
    EXPECT_EQ(store.GetInt(SaveManager::kLevelProgress), 1);
    EXPECT_EQ(store.GetInt(SaveManager::kDummyLevelNumber), 2);
}

// A store that keeps the values it held after every commit.
class SnapshotStore : public engine::MemoryStore
{
public:
    // Single writes and batches each leave one full copy of the entries, so a value stored outside
    // a batch shows up as a commit of its own.
    engine::Status Set(std::string_view key, engine::StoreValue value) override
    {
        engine::Status s = engine::MemoryStore::Set(key, std::move(value));
        snapshots.push_back(Entries());
        return s;
    }
    engine::Status Apply(const engine::StoreBatch& batch) override
    {
        engine::Status s = engine::MemoryStore::Apply(batch);
        snapshots.push_back(Entries());
        return s;
    }
    std::vector<std::vector<std::pair<std::string, engine::StoreValue>>> snapshots;
};

// A session of wins, a loss and purchases, some right after a win has reset the upgrades:
// every commit it makes moves the saves by one whole game event, so a kill between any two
// commits leaves a state that an uninterrupted run passed through.
TEST_F(FlowProgress, EveryCommitOfASessionIsOneWholeGameEvent)
{
    auto owned = std::make_unique<SnapshotStore>();
    SnapshotStore& store = *owned;
    engine::StoreService::Of(World()).SetStore(std::move(owned));
    auto gold = engine::AssetRegistry::Of(World()).Load<IntEventChannelSO>("data/channels/GoldCollected").Value();
    std::vector<UpgradeButtonUI*> cards;
    Current<MainMenu>()->m_UpgradePanel->GetComponentsInChildren<UpgradeButtonUI>(cards, true);
    ASSERT_EQ(cards.size(), 3u);
    std::vector<std::string> names;
    for (const UpgradeButtonUI* card : cards)
    {
        // The names tell SaveState which upgrades to look up, and its levels are read by the same
        // names at the end.
        names.push_back(card->m_UpgradeNameText);
    }
    // A fatal assertion in this lambda leaves only the lambda, so the test goes on with the next
    // call even after a failed match.
    auto play = [&](bool win, int paid)
    {
        EXPECT_TRUE(Press(OpenLevelSelect().m_QuickPlayButton));
        ASSERT_TRUE(WaitFor<Hud>());
        gold->RaiseEvent(paid);
        if (win)
        {
            Match().Win();
            ASSERT_TRUE(WaitFor<LevelCompleteScreen>());
            EXPECT_TRUE(Press(Current<LevelCompleteScreen>()->m_NextButton));
        }
        else
        {
            Match().Lose();
            ASSERT_TRUE(WaitFor<GameoverScreen>());
            EXPECT_TRUE(Press(Current<GameoverScreen>()->m_GoToMainMenuButton));
        }
        ASSERT_TRUE(WaitFor<MainMenu>());
    };
    auto buy = [&](std::size_t card)
    {
        // Calls the card's click handler directly, then runs a frame before the next purchase.
        cards[card]->OnUpgradeButtonClicked();
        Step();
    };
    play(true, 400);
    buy(0);
    buy(0);
    buy(1);
    play(false, 60);
    buy(2);
    play(true, 300); // resets every upgrade to 1
    buy(1);          // the first purchase at the new progress
    play(false, 0);
    // Two wins, five purchases and the loss that collected 60 make eight events. The loss that
    // collected nothing is not counted on to store anything.
    ASSERT_GE(store.snapshots.size(), 8u);
    // The state of a store with no entries, so that the first commit is checked against a new
    // game.
    gbtest::SaveState before = gbtest::SaveState::Of({}, names);
    for (std::size_t i = 0; i < store.snapshots.size(); ++i)
    {
        const gbtest::SaveState after = gbtest::SaveState::Of(store.snapshots[i], names);
        EXPECT_EQ(gbtest::CheckTransition(before, after, 300), "")
            << "commit " << i + 1 << ": from " << before.Describe() << " to " << after.Describe();
        // Each commit is judged against the one just before it, so two events merged into one or
        // one event split in two cannot hide behind a correct final state.
        before = after;
    }
    // The number starts at 1 and rises with the two wins; the two losses leave it alone.
    EXPECT_EQ(before.number, 3);
    // The second win put this upgrade back to 1, and the purchase after it raised it to 2.
    EXPECT_EQ(before.levels.at(cards[1]->m_UpgradeNameText), 2);
    EXPECT_EQ(before.levels.at(cards[0]->m_UpgradeNameText), 1) << "reset by the second win";
}

TEST_F(FlowProgress, ReplayingAnEarlierLevelKeepsTheProgress)
{
    // Progress 3 unlocks level 1 as an earlier level, so the win below is a replay and not the
    // next step forward.
    Save().SetLevelProgress(3);
    LevelSelectionScreen& select = OpenLevelSelect();
    ASSERT_TRUE(select.Buttons()[1]->IsUnlocked());
    EXPECT_EQ(WinThrough(select.Buttons()[1]), 1);
    // The first recorded notice comes from this match. It would carry 3 if the notices took their
    // level from the progress.
    EXPECT_EQ(Sdk().GetEvents().front().level, 1) << "the notices name the level played, not the progress";
    EXPECT_EQ(Save().LevelProgress(), 3) << "not thrown back to the loop level";
    EXPECT_EQ(Save().DummyLevelNumber(), 2) << "every win counts for the shown number";
}

// One stored progress with what should come of it. The unlocked count is one more than the started
// index, because the levels from 0 up to it are open: index 2 gives three buttons.
struct SavedProgressCase
{
    const char* name;
    int saved;
    int started;
    int unlocked;
};

// Adds the parameter to the ordinary fixture, so these cases boot and reach the menu as the other
// tests do.
class FlowSavedProgress : public FlowProgress, public ::testing::WithParamInterface<SavedProgressCase>
{
};

TEST_P(FlowSavedProgress, AStoredProgressOutsideTheLevelListIsClampedIntoIt)
{
    const SavedProgressCase& c = GetParam();
    // Written straight to the store, past the save manager, so the value is met as it would be in
    // an existing save. The level select is opened only afterwards and therefore sees it.
    ASSERT_TRUE(engine::StoreService::Of(World()).Store().SetInt(SaveManager::kLevelProgress, c.saved));
    LevelSelectionScreen& select = OpenLevelSelect();
    int unlocked = 0;
    for (const auto& button : select.Buttons())
    {
        unlocked += button->IsUnlocked() ? 1 : 0;
    }
    EXPECT_EQ(unlocked, c.unlocked);
    EXPECT_EQ(Sequence().LevelProgress(), c.started);
    ASSERT_TRUE(Press(select.m_QuickPlayButton));
    ASSERT_TRUE(WaitFor<Hud>());
    EXPECT_EQ(PlayedIndex(), c.started);
    EXPECT_EQ(Match().CurrentLevel(), c.started) << "the match is the played level's";
}

// The list has 32 levels, so 99 is pulled down to index 31 with all 32 unlocked, -5 is raised to 0
// with one unlocked, and 2 stays as it is. The case name becomes part of the test name and so must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Flow, FlowSavedProgress,
                         ::testing::Values(SavedProgressCase{"above", 99, 31, 32},
                                           SavedProgressCase{"negative", -5, 0, 1},
                                           SavedProgressCase{"inside", 2, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowProgress, AStartingLevelOutsideTheListIsRefusedAndTheLevelSelectKeepsWorking)
{
    LogCapture capture(World().GetLog());
    const int count = Sequence().LevelCount();
    // The count itself is the first index past the end, since valid ones run from 0 to count - 1;
    // -1 tries the other end.
    EXPECT_FALSE(Sequence().SetStartingLevel(count));
    EXPECT_FALSE(Sequence().SetStartingLevel(-1));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "level " + std::to_string(count) + " is not in the level list (" +
                                                      std::to_string(count) + " levels)"));
    LevelSelectionScreen& select = OpenLevelSelect();
    ASSERT_TRUE(Press(select.m_BackButton));
    ASSERT_TRUE(WaitFor<MainMenu>()) << "back still leads to the menu";
    ASSERT_TRUE(Press(OpenLevelSelect().m_QuickPlayButton));
    ASSERT_TRUE(WaitFor<Hud>()) << "and continue still starts a level";
}

TEST_F(FlowProgress, WinningAStateThatLoadsNoLevelIsAFatalErrorAndSavesNothing)
{
    try
    {
        // The menu state stands for no level, so the call must throw before it saves anything.
        Sequence().OnWinScreenDisplayed(Sequence().MainMenuState());
        FAIL() << "no error";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "currentLevel is invalid!");
    }
    EXPECT_EQ(Save().LevelProgress(), 0);
    EXPECT_EQ(Save().DummyLevelNumber(), 1);
    // Checked in the store as well, because a progress of 0 reads the same whether it was written
    // or is absent.
    EXPECT_FALSE(engine::StoreService::Of(World()).Store().HasKey(SaveManager::kLevelProgress));
}

TEST_F(FlowProgress, QuittingStoresEverySettingThroughTheManagersTeardown)
{
    engine::KeyValueStore& store = engine::StoreService::Of(World()).Store();
    // With both keys removed, the values found after quitting can only have been written by the
    // quit.
    ASSERT_TRUE(store.Delete(SaveManager::kQualityLevel));
    ASSERT_TRUE(store.Delete(SaveManager::kAudioSettings));
    Session().Quit();
    EXPECT_TRUE(World().IsShutDown());
    // The fallback of -1 differs from the expected 2, so a missing key cannot pass. The store is
    // read after the world has shut down.
    EXPECT_EQ(store.GetInt(SaveManager::kQualityLevel, -1), 2);
    EXPECT_EQ(store.GetString(SaveManager::kAudioSettings, ""),
              R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":1.0})");
}

// A sequence manager set up by hand, without the shipped content.
class FlowHandBuilt : public ::testing::Test
{
protected:
    // Makes a save manager first, then a sequence manager with one level per path. Callers may
    // still change fields on the result and must call Initialize themselves.
    SequenceManager& Build(std::vector<std::string> paths)
    {
        engine::World& world = m_Harness.GetWorld();
        m_Harness.GetScene().CreateObject("SaveManager").AddComponent<SaveManager>();
        // Stays open until the function returns, so the fields below are all filled in before it
        // closes.
        engine::ConstructionScope scope(world);
        auto& sequence = m_Harness.GetScene().CreateObject("SequenceManager").AddComponent<SequenceManager>();
        for (std::string& path : paths)
        {
            auto level = std::make_shared<SceneRef>();
            level->m_ScenePath = std::move(path);
            sequence.m_Levels.push_back(level);
        }
        // These two events are shared with the fixture, which raises them in place of button
        // presses. The win, lose and pause events are set but not raised by these tests.
        sequence.m_ContinueEvent = m_Continue;
        sequence.m_BackEvent = m_Back;
        sequence.m_WinEvent = std::make_shared<LevelCompletedEvent>();
        sequence.m_LoseEvent = std::make_shared<LevelCompletedEvent>();
        sequence.m_PauseEvent = std::make_shared<LevelCompletedEvent>();
        // No splash wait, so the menu can be reached within the few frames that Reach allows.
        sequence.m_SplashDelay = 0.0f;
        return sequence;
    }

    // Runs frames until `state` is current (at most `frames`).
    bool Reach(SequenceManager& sequence, IState* state, int frames = 20)
    {
        // States are compared by address, so the pointer must come from this same sequence
        // manager.
        return m_Harness.StepUntil([&] { return sequence.GetStateMachine().CurrentState() == state; },
                                   frames);
    }
    // From boot through the menu to the level select, by the continue event.
    bool ToLevelSelect(SequenceManager& sequence)
    {
        // Continue is raised only once the menu is current, because it is the menu's transition to
        // the level select that is wanted.
        if (!Reach(sequence, sequence.MainMenuState()))
        {
            return false;
        }
        m_Continue->Raise();
        return Reach(sequence, sequence.LevelSelectState());
    }

    engine::testing::Harness m_Harness;
    std::shared_ptr<AbstractGameEvent> m_Continue = std::make_shared<LevelCompletedEvent>();
    std::shared_ptr<AbstractGameEvent> m_Back = std::make_shared<LevelCompletedEvent>();
};

TEST_F(FlowHandBuilt, ALevelWithoutAScenePathIsAnInvalidSceneWhenItIsPlayed)
{
    SequenceManager& sequence = Build({""});
    // Opened before Initialize, which is where the bad level is reported.
    LogCapture capture(m_Harness.GetWorld().GetLog());
    sequence.Initialize();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "m_Levels[0] has no scene path"));
    ASSERT_TRUE(ToLevelSelect(sequence));
    // Initialize only reports the empty path and goes on. The fatal error comes from the frames
    // below, when the level is about to be loaded.
    m_Continue->Raise();
    try
    {
        m_Harness.Step(5);
        FAIL() << "an empty scene path was loaded";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "scene is invalid!");
    }
}

TEST_F(FlowHandBuilt, WithoutLevelsOnlyTheMenusAreBuiltAndTheLevelSelectStillGoesBack)
{
    SequenceManager& sequence = Build({});
    LogCapture capture(m_Harness.GetWorld().GetLog());
    sequence.Initialize();
    // With no levels even index 0 is outside the list, so the starting level is refused. The menus
    // must still work without it.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "level 0 is not in the level list (0 levels)"));
    EXPECT_TRUE(sequence.LevelStates().empty());
    EXPECT_EQ(sequence.LevelProgress(), 0);
    ASSERT_TRUE(ToLevelSelect(sequence));
    m_Back->Raise();
    EXPECT_TRUE(Reach(sequence, sequence.MainMenuState(), 5));
}

TEST_F(FlowHandBuilt, ALoopLevelOutsideTheListIsReportedAndFallsBackToTheFirstLevel)
{
    SequenceManager& sequence = Build({"levels/a", "levels/b"});
    // Two levels have the indices 0 and 1, which makes 2 the smallest value past the end.
    sequence.m_LoopLevelIndex = 2;
    LogCapture capture(m_Harness.GetWorld().GetLog());
    sequence.Initialize();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "m_LoopLevelIndex 2 is outside the level list (0 to 1)"));
    // The field itself is overwritten, so later wraps use the corrected index.
    EXPECT_EQ(sequence.m_LoopLevelIndex, 0);
}

} // namespace
