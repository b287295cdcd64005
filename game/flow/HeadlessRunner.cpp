/*
 * Plays a whole session from one function by ticking a private world and looking at which screen
 * is current. Play goes through boot, menu, level select, match and result in that order, and each
 * stage waits for its screen before touching its buttons. Waits are measured in game time, and a
 * stage that does not arrive ends the run with a message naming it. The public functions wrap this
 * run and turn its result into text and an exit code.
 */
#include "game/flow/HeadlessRunner.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/World.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/PlayedLevel.h"
#include "game/battle/PlayerGround.h"
#include "game/data/IntEventChannelSO.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SequenceManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UIManager.h"

#include <cstdio>

namespace GameFlow
{

namespace
{
// The gold the match pays, as raised on the gold-collected channel.
struct GoldCounter
{
    // Sums every payment: raises of 10 and then 5 leave 15.
    std::int32_t total = 0;
    void OnGold(std::int32_t gold) { total += gold; }
};

// Keeps a reference to the options, so they must outlive the run; PlayLevel holds both for the
// length of its call.
class Run
{
public:
    explicit Run(const HeadlessRunOptions& options) : m_Options(options), m_World(Settings(options)) {}

    engine::Result<HeadlessRunResult> Play();

private:
    // Static because it runs in the constructor's initialiser list, before the world it configures
    // exists.
    static engine::WorldSettings Settings(const HeadlessRunOptions& options)
    {
        engine::WorldSettings settings;
        settings.seed = options.seed;
        settings.echoLog = options.echoLog;
        return settings;
    }
    // Each tick is handed the same frame length however long it really took, so 60 steps of 1/60 s
    // make up one second.
    void Step() { m_World.Tick(m_Options.frameSeconds); }
    // Null when no UI manager is registered and also when a different screen is showing, so
    // callers can use it as a plain test for the screen.
    template <typename T>
    T* Current()
    {
        const UIManager* ui = UIManager::Registered(m_World);
        return ui ? dynamic_cast<T*>(ui->CurrentView()) : nullptr;
    }
    // Runs frames until screen T is current, for at most `seconds` of game time.
    template <typename T>
    bool WaitFor(float seconds)
    {
        // The screen is tested before the clock, so one that is already current returns true
        // without running a frame.
        const double until = m_World.Time().TimeAsDouble() + seconds;
        while (!Current<T>())
        {
            if (m_World.Time().TimeAsDouble() > until)
            {
                return false;
            }
            Step();
        }
        return true;
    }
    // An unset or dead handle counts as a failed press. The callback lets the press run frames of
    // its own, so game time can pass inside this call.
    bool Press(const engine::Handle<MenuButton>& button)
    {
        return button && ButtonPress::Press(m_World, *button, [this] { Step(); });
    }
    static engine::Result<HeadlessRunResult> Fail(const std::string& what)
    {
        return engine::Result<HeadlessRunResult>::Fail("headless run: " + what);
    }
    void ReadTiles(HeadlessRunResult& result) const;

    const HeadlessRunOptions& m_Options;
    engine::World m_World;
};

// Leaves a count at its default of 0 when the battleground, that side or its ground is missing.
void Run::ReadTiles(HeadlessRunResult& result) const
{
    const BattlegroundManager* battleground = BattlegroundManager::Instance(m_World);
    if (!battleground)
    {
        return;
    }
    if (const PlayerGround* player =
            battleground->Player() ? battleground->GetPlayerGround(*battleground->Player()) : nullptr)
    {
        result.playerTiles = player->GetPlayerGroundCount();
    }
    if (const PlayerGround* opponent =
            battleground->Opponent() ? battleground->GetPlayerGround(*battleground->Opponent()) : nullptr)
    {
        result.opponentTiles = opponent->GetPlayerGroundCount();
    }
}

engine::Result<HeadlessRunResult> Run::Play()
{
    // The sequence asset and the battle-only flag keep their defaults, so the run goes through the
    // full flow with its menus.
    GameBootOptions boot;
    boot.contentDirectory = m_Options.contentDirectory;
    boot.dataDirectory = m_Options.dataDirectory;
    if (const engine::Status setup = GameBoot::Setup(m_World, boot); !setup)
    {
        return Fail(setup.Error());
    }
    auto goldChannel =
        engine::AssetRegistry::Of(m_World).Load<IntEventChannelSO>("data/channels/GoldCollected");
    if (!goldChannel)
    {
        return Fail(goldChannel.Error());
    }
    GoldCounter gold;
    goldChannel.Value()->OnEventRaised.Connect<&GoldCounter::OnGold>(&gold);
    // Disconnects on every return path, early failures included. Locals are destroyed in reverse
    // order, so this runs before the counter and the channel pointer go away and the channel never
    // keeps a pointer to a dead counter.
    struct Disconnect
    {
        IntEventChannelSO& channel;
        GoldCounter& counter;
        ~Disconnect() { channel.OnEventRaised.Disconnect<&GoldCounter::OnGold>(&counter); }
    } disconnect{*goldChannel.Value(), gold};

    if (!WaitFor<MainMenu>(30.0f))
    {
        return Fail("the main menu did not appear after the splash");
    }
    const SequenceManager& sequence = SequenceManager::Instance(m_World);
    // The level can only be checked once the sequence manager exists. With 3 levels, 0 to 2 pass
    // while -1 and 3 fail.
    if (m_Options.level < 0 || m_Options.level >= sequence.LevelCount())
    {
        return Fail("level " + std::to_string(m_Options.level) + " is not one of the " +
                    std::to_string(sequence.LevelCount()) + " levels");
    }
    // The run keeps its saves in memory: unlock the level asked for without touching the
    // player's real progress.
    SaveManager::Instance(m_World)->SetLevelProgress(m_Options.level);
    // The conditions run left to right: the wait starts only after a successful press.
    if (!Press(Current<MainMenu>()->m_StartButton) || !WaitFor<LevelSelectionScreen>(5.0f))
    {
        return Fail("the play button did not lead to the level select");
    }
    Step(); // the level buttons are made on the screen's first start
    const auto& buttons = Current<LevelSelectionScreen>()->Buttons();
    // The index is compared with the buttons actually made before it is used. The cast cannot
    // wrap, because negative levels were refused above.
    if (static_cast<std::size_t>(m_Options.level) >= buttons.size() ||
        !Press(buttons[static_cast<std::size_t>(m_Options.level)]) || !WaitFor<Hud>(30.0f))
    {
        return Fail("the level button did not start level " + std::to_string(m_Options.level));
    }

    HeadlessRunResult result;
    // Read while the battle is up. Without a record of the played level, the requested index and
    // an empty path are reported.
    const PlayedLevel* played = PlayedLevel::Find(m_World);
    result.levelIndex = played ? played->m_LevelIndex : m_Options.level;
    result.levelPath = played ? played->m_LevelPath : std::string();
    const double matchStart = m_World.Time().TimeAsDouble();
    while (!Current<LevelCompleteScreen>() && !Current<GameoverScreen>())
    {
        // Tested before each frame with a strict comparison, so at the default limit a match at
        // exactly 900 s still gets another frame.
        if (m_World.Time().TimeAsDouble() - matchStart > m_Options.maxMatchSeconds)
        {
            return Fail("the match did not end within " + std::to_string(m_Options.maxMatchSeconds) + " s");
        }
        // Runs before the tick, so whatever it does to the world is in place for that frame.
        if (m_Options.drivePlayer)
        {
            m_Options.drivePlayer(m_World);
        }
        Step();
    }
    result.matchSeconds = m_World.Time().TimeAsDouble() - matchStart;
    // The loop ends on one of two screens, so if this one is not current the match was lost.
    result.playerWon = Current<LevelCompleteScreen>() != nullptr;
    result.goldPaid = gold.total;
    // Tiles are counted before the button below leads back to the menu, while the battle's objects
    // are still there.
    ReadTiles(result);

    // No frame has run since the winner was read, so the chosen screen is still current and the
    // pointer is not null.
    const bool back = result.playerWon ? Press(Current<LevelCompleteScreen>()->m_NextButton)
                                       : Press(Current<GameoverScreen>()->m_GoToMainMenuButton);
    if (!back || !WaitFor<MainMenu>(10.0f))
    {
        return Fail("the result screen did not lead back to the main menu");
    }
    // Saved values and the frame count are read before Quit, which tears down the scenes and their
    // managers.
    const SaveManager& save = *SaveManager::Instance(m_World);
    result.progressAfter = save.LevelProgress();
    result.levelNumberAfter = save.DummyLevelNumber();
    result.frames = m_World.Time().FrameCount();
    GameBoot::Quit(m_World);
    return engine::Result<HeadlessRunResult>::Ok(result);
}
} // namespace

engine::Result<HeadlessRunResult> HeadlessRunner::PlayLevel(const HeadlessRunOptions& options)
{
    // The world is part of this local, so it is destroyed when the call returns, whether the run
    // succeeded or failed.
    Run run(options);
    return run.Play();
}

std::string HeadlessRunner::Describe(const HeadlessRunResult& result)
{
    // snprintf stops at the buffer's size, so a very long level path cuts the text short at 511
    // characters instead of overflowing.
    char text[512];
    std::snprintf(
        text, sizeof text,
        "level %d (%s)\n"
        "  winner: %s\n"
        "  tiles: player %d, opponent %d\n"
        "  gold paid: %d\n"
        "  match: %.1f s of game time, %lld frames in all; back at the main menu with level progress %d,"
        " level number %d\n",
        static_cast<int>(result.levelIndex), result.levelPath.c_str(),
        result.playerWon ? "player" : "opponent", static_cast<int>(result.playerTiles),
        static_cast<int>(result.opponentTiles), static_cast<int>(result.goldPaid), result.matchSeconds,
        static_cast<long long>(result.frames), static_cast<int>(result.progressAfter),
        static_cast<int>(result.levelNumberAfter));
    return text;
}

int HeadlessRunner::RunAndPrint(const HeadlessRunOptions& options)
{
    const engine::Result<HeadlessRunResult> run = PlayLevel(options);
    if (!run)
    {
        std::fprintf(stderr, "groundbreak: %s\n", run.Error().c_str());
        return 1;
    }
    // The string from Describe is a temporary that lives until the end of this statement, long
    // enough for printf to read it.
    std::printf("groundbreak: headless match (seed %llu, %s) on %s",
                static_cast<unsigned long long>(options.seed),
                options.drivePlayer ? "the player driven by a bot" : "the player standing still",
                Describe(run.Value()).c_str());
    return 0;
}

} // namespace GameFlow
