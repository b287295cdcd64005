#pragma once

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/motion/KinematicCharacterController.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Display.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "engine/store/StoreService.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/FingerPress.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/FocusPresser.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/ai/AIController.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Ground.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/PlayerGround.h"
#include "game/battle/TimerUI.h"
#include "game/bot/AutoplayBot.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/SceneObjectEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/economy/PlayerInventory.h"
#include "game/economy/UpgradeButtonUI.h"
#include "game/flow/SequenceManager.h"
#include "game/items/BattleInventorySystem.h"
#include "game/level/LevelBuilder.h"
#include "game/save/SaveManager.h"
#include "game/session/GameSession.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuButton.h"
#include "game/ui/UIManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gbtest
{

/// The shipped game in a GameSession, driven the way a player drives it: through its buttons,
/// taps and the movement stick. A test boots the whole game (the flow from the splash, on
/// in-memory saves or on a data folder) or loads one battle straight from a level file, then
/// steps frames and looks. Booting again replaces the session (a restart on the same saves).
class GameFixture : public ::testing::Test
{
protected:
    // ---- setting up ---------------------------------------------------------------------

    /// Seconds of game time a frame runs (set before booting; default 1/60 s for the whole game,
    /// one fixed step, 0.02 s, for a battle on its own).
    void SetFrameDelta(float seconds) { m_FrameDelta = seconds; }
    /// The content folder the game reads (set before booting; default: the shipped content).
    void SetContentDirectory(const std::filesystem::path& folder) { m_Content = folder; }
    /// Seconds of every match instead of each level's own (set before booting).
    void SetMatchTime(std::int32_t seconds) { m_MatchTime = seconds; }

    /// The whole game from the splash on in-memory saves.
    void BootGame() { Boot(BaseOptions(kGameFrame)); }
    /// The whole game from the splash on the saves of `saves` (a restart when already booted).
    void BootGame(const std::filesystem::path& saves)
    {
        GameSessionOptions options = BaseOptions(kGameFrame);
        options.saves = SessionSaves::Persistent;
        options.saveDirectory = saves;
        Boot(options);
    }
    /// Loads `level` as level `index` on its own, lays it out and hands out the areas; the match
    /// has not started (StartMatch). The opponent is held still (its controller off, so it
    /// neither decides nor walks) unless `liveOpponent`.
    void Load(const std::string& level = "levels/test_small", int index = 0, bool liveOpponent = false)
    {
        GameSessionOptions options = BaseOptions(kBattleFrame);
        options.battle = BattleOnly{level, index, false};
        Boot(options);
        if (!liveOpponent)
        {
            Opponent().SetEnabled(false);
        }
        Step(2);
    }
    /// Shows the battle screen (whose countdown starts half a second later) and starts the match.
    void StartMatch() { m_Session->StartMatch(); }

    // ---- stepping -----------------------------------------------------------------------

    /// Runs `frames` frames.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_Session->Frame();
        }
    }
    /// Runs `frames` frames, each followed by the press the keys asked for (as the window's input
    /// bridge makes it: FocusPresser).
    void StepWithKeys(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_Session->Frame();
            m_KeyPresses.AfterFrame(World());
        }
    }
    /// A quick press of `key` (down and up before one frame, as the window reports it), then
    /// `frames` frames with the presses it asks for: long enough for a widget it presses to click.
    void PressKey(engine::Key key, int frames = 4)
    {
        engine::InputSystem& input = engine::InputSystem::Of(World());
        input.KeyDown(key);
        input.KeyUp(key);
        StepWithKeys(frames);
    }
    /// The widget with the keyboard focus, or null.
    engine::Selectable* Focused() { return engine::FocusNavigator::Of(World()).GetFocused(); }
    /// Runs frames until at least `seconds` of game time have passed (at least one frame; with
    /// the clock stopped, `seconds` worth of frames); returns the frames run.
    int StepSeconds(float seconds)
    {
        if (World().Time().TimeScale() <= 0.0f)
        {
            const int n = std::max(1, static_cast<int>(seconds / m_Session->Options().frameDelta + 0.5f));
            Step(n);
            return n;
        }
        const double start = World().Time().TimeAsDouble();
        int frames = 0;
        do
        {
            Step();
            ++frames;
        } while (World().Time().TimeAsDouble() - start + 1e-9 < seconds);
        return frames;
    }
    /// Runs frames until `done()` or `maxFrames` ran; true when it became true.
    template <typename Pred>
    bool StepUntil(Pred done, int maxFrames)
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
        {
            Step();
        }
        return done();
    }

    // ---- looking and pressing -----------------------------------------------------------

    GameSession& Session() { return *m_Session; }
    engine::World& World() { return m_Session->GetWorld(); }
    /// The active scene (the battle's, once loaded).
    engine::Scene& Scene() { return *World().Scenes().GetActiveScene(); }
    /// The boot scene, which is never unloaded.
    engine::Scene& BootScene()
    {
        for (const auto& scene : World().Scenes().GetLoadedScenes())
        {
            if (scene->GetName() == "Boot")
            {
                return *scene;
            }
        }
        ADD_FAILURE() << "no boot scene";
        return Scene();
    }
    template <typename T>
    std::shared_ptr<T> Asset(const char* name)
    {
        auto loaded = engine::AssetRegistry::Of(World()).Load<T>(name);
        EXPECT_TRUE(loaded.IsOk()) << loaded.Error();
        return loaded ? loaded.Value() : nullptr;
    }
    GameFlow::UIManager& Ui() { return GameFlow::UIManager::Instance(World()); }
    GameFlow::SequenceManager& Sequence() { return GameFlow::SequenceManager::Instance(World()); }
    GameFlow::SaveManager& Save() { return *GameFlow::SaveManager::Instance(World()); }
    GameManager& Match() { return GameManager::Instance(World()); }
    PlayerInventory& Wallet() { return *PlayerInventory::Instance(World()); }
    engine::PublisherSdk& Sdk() { return *engine::PublisherSdk::Find(World()); }
    /// The screen shown as a T, or null.
    template <typename T>
    T* Current()
    {
        return m_Session->Current<T>();
    }
    /// Runs frames until screen T is the one shown (at most `frames`).
    template <typename T>
    bool WaitFor(int frames = 600)
    {
        return StepUntil([&] { return Current<T>() != nullptr; }, frames);
    }
    /// Presses `button` like a finger: down one frame, up the next; false when it is not shown.
    bool Press(const engine::Component* button)
    {
        if (!button || !m_Finger.DownOn(World(), *button))
        {
            return false;
        }
        Step();
        m_Finger.Up(World());
        Step();
        return true;
    }
    bool Press(const engine::Handle<GameFlow::MenuButton>& button) { return Press(button.Get()); }
    /// A short tap on the field, off every widget (as a bomb drop is made).
    void Tap()
    {
        m_Finger.Down(World(), AutoplayBot::FieldTapPoint(World()));
        Step();
        m_Finger.Up(World());
        Step();
    }

    // ---- the flow -----------------------------------------------------------------------

    /// The index of the level being played, as the battle scene knows it (-1 with none loaded).
    int PlayedIndex()
    {
        const PlayedLevel* level = PlayedLevel::Find(World());
        return level ? level->m_LevelIndex : -1;
    }
    /// The battle screen's countdown.
    TimerUI& Countdown() { return *Ui().GetView<GameFlow::Hud>()->GetComponentInChildren<TimerUI>(true); }
    int Notices(engine::LevelNotice notice)
    {
        int n = 0;
        for (const auto& e : Sdk().GetEvents())
        {
            n += e.notice == notice ? 1 : 0;
        }
        return n;
    }
    int LoadedLevelScenes()
    {
        int n = 0;
        for (const auto& scene : World().Scenes().GetLoadedScenes())
        {
            n += scene->GetPath().rfind("levels/", 0) == 0 ? 1 : 0;
        }
        return n;
    }
    /// Presses the level select's page buttons until the page with level `level` shows.
    void TurnToPageOf(int level)
    {
        auto* select = Current<GameFlow::LevelSelectionScreen>();
        ASSERT_NE(select, nullptr);
        for (int turns = 0; turns < 64 && select->Page() != select->PageOf(level); ++turns)
        {
            ASSERT_TRUE(Press(select->Page() < select->PageOf(level) ? select->m_NextPageButton
                                                                     : select->m_PreviousPageButton));
        }
        ASSERT_EQ(select->Page(), select->PageOf(level));
    }
    /// Main menu → level select → the button of `level` → the battle screen.
    void Play(int level)
    {
        ASSERT_TRUE(Press(Current<GameFlow::MainMenu>()->m_StartButton));
        ASSERT_TRUE(WaitFor<GameFlow::LevelSelectionScreen>());
        Step(); // the level buttons are made on the screen's first start
        TurnToPageOf(level);
        ASSERT_TRUE(
            Press(Current<GameFlow::LevelSelectionScreen>()->Buttons().at(static_cast<std::size_t>(level))));
        ASSERT_TRUE(WaitFor<GameFlow::Hud>());
        Step(5);
    }
    /// Ends the running match on time: the countdown's notice, without waiting the minute.
    void TimeOver() { Asset<VoidEventChannelSO>("data/channels/TimeOver")->RaiseEvent(); }
    /// The upgrade card named `name` on the main menu.
    UpgradeButtonUI& Card(std::string_view name)
    {
        std::vector<UpgradeButtonUI*> cards;
        Ui().GetView<GameFlow::MainMenu>()->GetSceneObject().GetComponentsInChildren<UpgradeButtonUI>(cards,
                                                                                                      true);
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
    void Buy(std::string_view name) { Press(&Card(name)); }

    // ---- the battle ---------------------------------------------------------------------

    PlayerController& Player() { return *PlayerController::Instance(World()); }
    AIController& Opponent() { return *AIController::Instance(World()); }
    Character& PlayerCharacter() { return *Player().GetCharacter(); }
    Character& OpponentCharacter() { return *Opponent().GetCharacter(); }
    BattlegroundManager& Battleground() { return *BattlegroundManager::Instance(World()); }
    static PlayerGround& Ledger(engine::Component& side) { return *side.GetComponent<PlayerGround>(); }
    static BattleInventorySystem& Inventory(engine::Component& side)
    {
        return *side.GetComponent<BattleInventorySystem>();
    }
    /// The tile whose centre is nearest to (x, z).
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
    /// Stands `character` in the spawner at `spawner` for `seconds`, then walks it out again.
    void Collect(engine::Component& character, engine::Vector3 spawner, float seconds)
    {
        const engine::Vector3 from = character.GetTransform().GetPosition();
        Teleport(character, spawner);
        StepSeconds(seconds);
        Teleport(character, from);
        Step();
    }
    /// Hands two of the player's tiles to the opponent, so the opponent is ahead at time-over.
    void OpponentTakesTiles()
    {
        engine::SceneObject& player = Player().GetSceneObject();
        engine::SceneObject& opponent = Opponent().GetSceneObject();
        PlayerGround* ledger = Battleground().GetPlayerGround(player);
        ASSERT_NE(ledger, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            ledger->Grounds().front()->GetComponent<Ground>()->SetOwner(&opponent);
        }
    }

    /// Matches started so far (raises of the game-start channel), over every session.
    int StartedMatches() const { return m_StartedMatches; }

    ~GameFixture() override { EndSession(); }

    engine::testing::TempDirectory data{"gb-game"};

private:
    static constexpr float kGameFrame = 1.0f / 60.0f;
    static constexpr float kBattleFrame = 0.02f;

    GameSessionOptions BaseOptions(float defaultFrame) const
    {
        GameSessionOptions options;
        options.frameDelta = m_FrameDelta > 0.0f ? m_FrameDelta : defaultFrame;
        options.notesDirectory = data.Path();
        options.contentDirectory = m_Content;
        options.matchTime = m_MatchTime;
        return options;
    }
    void Boot(const GameSessionOptions& options)
    {
        EndSession();
        m_Session = std::make_unique<GameSession>(options);
        const engine::Status booted = m_Session->Boot();
        ASSERT_TRUE(booted) << booted.Error();
        m_GameStart = Asset<VoidEventChannelSO>("data/channels/GameStart");
        m_GameStart->OnEventRaised.Connect<&GameFixture::CountGameStart>(this);
    }
    void EndSession()
    {
        if (m_GameStart)
        {
            m_GameStart->OnEventRaised.Disconnect<&GameFixture::CountGameStart>(this);
            m_GameStart.reset();
        }
        if (m_Session && !m_Session->HasQuit())
        {
            m_Session->Quit();
        }
        m_Session.reset();
    }
    void CountGameStart() { ++m_StartedMatches; }
    float m_FrameDelta = 0.0f; // 0: the default of the kind of boot
    std::optional<std::filesystem::path> m_Content;
    std::optional<std::int32_t> m_MatchTime;
    std::unique_ptr<GameSession> m_Session;
    std::shared_ptr<VoidEventChannelSO> m_GameStart;
    int m_StartedMatches = 0;
    engine::FingerPress m_Finger{3};
    engine::FocusPresser m_KeyPresses;
};

/// Copies the store's files (the database and its journal) from `from` to `to` as they are on disk
/// this moment: what a run killed now leaves behind.
inline void CopyStoreFiles(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const std::string database = engine::StoreOptions{}.fileName;
    for (const auto& entry : std::filesystem::directory_iterator(from))
    {
        if (entry.path().filename().string().rfind(database, 0) == 0)
        {
            std::filesystem::copy_file(entry.path(), to / entry.path().filename());
        }
    }
}

} // namespace gbtest
