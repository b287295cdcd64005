/*
 * Runs one game from boot to quit, frame by frame, either live, recorded or replayed from an input
 * log. The constructor settles the options and makes the world; Boot then opens the saves, starts
 * the recorder or replayer, sets up the game and loads a battle if one was asked for. Every frame
 * goes through Tick, which advances the world or the replayer, follows match results and lets the
 * recorder note the frame. A recording's log carries the starting saves and battle settings, and a
 * replay reads them back.
 */
#include "game/session/GameSession.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/DataDirectoryLock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SequenceDataSO.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelOverrides.h"
#include "game/save/SaveManager.h"
#include "game/session/SavedValueText.h"
#include "game/ui/Hud.h"
#include "game/ui/UIManager.h"

#include <charconv>

namespace
{

constexpr std::string_view kStorePrefix = "store:";
constexpr const char* kBattleSetting = "battle";
constexpr const char* kBattleIndexSetting = "battle-index";
constexpr const char* kMatchTimeSetting = "match-time";
// Frames a battle-only session gives its level to finish loading.
constexpr int kLoadFrames = 10;

// Without a replay the world keeps its default fixed step. A replay needs the recorded one, or its
// fixed steps would fall at other moments than in the recording.
engine::WorldSettings WorldSettingsOf(const GameSessionOptions& options)
{
    engine::WorldSettings settings;
    settings.seed = options.replay ? options.replay->seed : options.seed;
    settings.echoLog = options.echoLog;
    if (options.replay)
    {
        settings.fixedDeltaTime = options.replay->fixedDelta;
    }
    return settings;
}

// A replay plays what was recorded: its seed, its frame delta and, when it was a battle-only
// recording, its level.
GameSessionOptions ReplayedOptions(GameSessionOptions options)
{
    if (const engine::InputLog* log = options.replay)
    {
        options.seed = log->seed;
        options.frameDelta = log->frameDelta;
        if (const std::string* level = log->Setting(kBattleSetting))
        {
            BattleOnly battle;
            battle.level = *level;
            const std::string* index = log->Setting(kBattleIndexSetting);
            // from_chars reports failure through ec, so "3" gives level index 3, while a missing
            // or unparsable setting gives 0.
            if (!index ||
                std::from_chars(index->data(), index->data() + index->size(), battle.levelIndex).ec !=
                    std::errc())
            {
                battle.levelIndex = 0;
            }
            options.battle = battle;
        }
        std::int32_t seconds = 0;
        if (const std::string* time = log->Setting(kMatchTimeSetting);
            time && std::from_chars(time->data(), time->data() + time->size(), seconds).ec == std::errc())
        {
            options.matchTime = seconds;
        }
    }
    return options;
}

} // namespace

// WorldSettingsOf reads m_Options, so that member must be declared, and thus initialised, before
// m_World. ReplayedOptions runs first, so a replay's seed and frame delta replace the caller's
// before anything uses them.
GameSession::GameSession(GameSessionOptions options)
    : m_Options(ReplayedOptions(std::move(options))),
      m_World(std::make_unique<engine::World>(WorldSettingsOf(m_Options)))
{
    // The same services in the same order for every way of driving the session: their frame
    // hooks run in this order.
    engine::InputSystem::Of(*m_World);
}

// The stats and the recorder were built on the world, so they go before it shuts down. A world
// already shut down is left as it is.
GameSession::~GameSession()
{
    m_Stats.reset();
    m_Recorder.reset();
    if (m_World && !m_World->IsShutDown())
    {
        m_World->Shutdown();
    }
}

// One game per data folder: a second process on the same saves would write its older totals
// over the first one's. It stops here, before its store is even opened.
engine::Status GameSession::LockSaves()
{
    const engine::Result<std::filesystem::path> dir = engine::DataDirectory::Resolve(m_Options.saveDirectory);
    if (!dir || !engine::DataDirectory::Prepare(dir.Value()))
    {
        return engine::Status::Ok(); // no folder to share: the store says why it plays in memory
    }
    engine::Result<engine::DataDirectoryLock> lock = engine::DataDirectoryLock::Acquire(dir.Value());
    if (!lock)
    {
        return engine::Status::Fail(lock.Error());
    }
    // The lock can come back without being held; play goes on, with its note in the log.
    if (!lock.Value().Held())
    {
        m_World->GetLog().Warning(lock.Value().Note());
    }
    m_SavesLock.emplace(std::move(lock.Value()));
    return engine::Status::Ok();
}

// Chooses where the saves live: a replay gets a memory store filled from its log, a persistent
// session locks its folder before opening it, and otherwise the world's current store is used.
// Only in that last case does unlockLevel take effect, and only above 0.
engine::Status GameSession::OpenSaves()
{
    engine::World& world = *m_World;
    if (const engine::InputLog* replay = m_Options.replay)
    {
        auto saves = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, value] : replay->settings)
        {
            // Looks for the prefix at position 0 only: "store:Currency" becomes the key
            // "Currency", while "battle" is skipped.
            if (key.rfind(kStorePrefix, 0) != 0)
            {
                continue;
            }
            const std::string name = key.substr(kStorePrefix.size());
            auto decoded = SavedValueText::Decode(name, value);
            if (!decoded)
            {
                return engine::Status::Fail(decoded.Error());
            }
            (void)saves->Set(name, decoded.Value());
        }
        engine::StoreService::Of(world).SetStore(std::move(saves));
    }
    else if (m_Options.saves == SessionSaves::Persistent)
    {
        if (engine::Status locked = LockSaves(); !locked)
        {
            return locked;
        }
        engine::StoreOptions store;
        if (m_Options.saveDirectory)
        {
            store.dataDirectory = *m_Options.saveDirectory;
        }
        engine::StoreService::OpenPersistent(world, store);
    }
    else if (m_Options.unlockLevel > 0)
    {
        (void)engine::StoreService::Of(world).Store().SetInt(GameFlow::SaveManager::kLevelProgress,
                                                             m_Options.unlockLevel);
    }
    return engine::Status::Ok();
}

// Must run after OpenSaves and before the game is set up, so that the recorded entries are the
// saves the session began with. A replay wins over the record option.
void GameSession::StartRecordingOrReplay()
{
    engine::World& world = *m_World;
    // The callback holds `this`, so the session must stay at its address while the recorder or
    // replayer exists.
    auto hash = [this](engine::World& w) { return m_Hash.Compute(w); };
    if (m_Options.replay)
    {
        m_Replayer = std::make_unique<engine::InputReplayer>(world, *m_Options.replay, hash);
        return;
    }
    if (!m_Options.record)
    {
        return;
    }
    m_Recorder = std::make_unique<engine::InputRecorder>(world, hash, m_Options.frameDelta);
    engine::InputLog& log = m_Recorder->Log();
    for (const auto& [key, value] : engine::StoreService::Of(world).Store().Entries())
    {
        log.SetSetting(std::string(kStorePrefix) + key, SavedValueText::Encode(value));
    }
    if (m_Options.battle)
    {
        log.SetSetting(kBattleSetting, m_Options.battle->level);
        log.SetSetting(kBattleIndexSetting, std::to_string(m_Options.battle->levelIndex));
    }
    if (m_Options.matchTime)
    {
        log.SetSetting(kMatchTimeSetting, std::to_string(*m_Options.matchTime));
    }
}

engine::Status GameSession::Boot()
{
    if (const engine::Status saves = OpenSaves(); !saves)
    {
        return saves;
    }
    StartRecordingOrReplay();
    if (m_Options.matchTime)
    {
        // Set ahead of any level load, because the level builder reads the override when it
        // builds.
        LevelOverrides::Of(*m_World).matchTime = m_Options.matchTime;
    }
    GameFlow::GameBootOptions boot;
    boot.contentDirectory = m_Options.contentDirectory;
    boot.documents = m_Options.documents;
    boot.dataDirectory = m_Options.notesDirectory;
    boot.battleOnly = m_Options.battle.has_value();
    if (const engine::Status setup = GameFlow::GameBoot::Setup(*m_World, boot); !setup)
    {
        return setup;
    }
    if (m_Options.battle)
    {
        if (const engine::Status loaded = LoadBattle(); !loaded)
        {
            return loaded;
        }
    }
    AutoplaySettings bot;
    bot.skill = m_Options.skill;
    bot.seed = m_Options.seed;
    // Created last, so the frames run while a battle loads have no bot input.
    m_Bot = std::make_unique<AutoplayBot>(*m_World, bot);
    return engine::Status::Ok();
}

// The level scene loads on top of the boot scene as the flow would load it; the battleground
// lays its tiles on the first frame after it becomes the active scene.
engine::Status GameSession::LoadBattle()
{
    engine::World& world = *m_World;
    const BattleOnly& battle = *m_Options.battle;
    // Registered again with the index asked for and without the first level's guide: a battle
    // on its own, whatever place the level has in the sequence.
    LevelBuilder::Register(world, battle.level, battle.levelIndex);
    engine::AsyncOperation load = world.Scenes().LoadSceneAsync(battle.level);
    // These frames go through Tick like any other, so they count in m_Frames and a recorder notes
    // them. At most 10 run; a load done sooner ends the loop.
    for (int i = 0; i < kLoadFrames && !load.IsDone(); ++i)
    {
        Frame();
    }
    if (load.Failed())
    {
        return engine::Status::Fail(load.Error());
    }
    if (!load.IsDone())
    {
        return engine::Status::Fail(battle.level + ": the level did not finish loading");
    }
    engine::Scene* scene = world.Scenes().GetSceneByPath(battle.level);
    world.Scenes().SetActiveScene(scene->GetHandle());
    Frame();
    if (!BattlegroundManager::Instance(world))
    {
        return engine::Status::Fail(battle.level + ": the battle was not laid out");
    }
    if (battle.startMatch)
    {
        StartMatch();
    }
    return engine::Status::Ok();
}

void GameSession::StartMatch()
{
    // What the flow does when gameplay begins: the battle screen (whose countdown starts half a
    // second later), then the match.
    GameFlow::UIManager::Instance(*m_World).Show<GameFlow::Hud>(true);
    GameManager::Instance(*m_World).StartGame();
}

bool GameSession::Frame()
{
    return Tick(m_Options.frameDelta);
}

bool GameSession::Frame(float seconds)
{
    return Tick(seconds);
}

// Returns false without running a frame after Quit or at the end of a replay's log. In a replay it
// otherwise returns StepFrame's answer, and the frame counts either way. `seconds` and the bot
// matter only to a frame that is not replayed.
bool GameSession::Tick(float seconds)
{
    if (m_Quit)
    {
        return false;
    }
    bool matched = true;
    if (m_Replayer)
    {
        if (m_Replayer->Done())
        {
            return false;
        }
        matched = m_Replayer->StepFrame();
    }
    else
    {
        if (m_Autoplay && m_Bot)
        {
            m_Bot->BeforeFrame();
        }
        m_World->Tick(seconds);
    }
    TrackBattle();
    if (m_Recorder)
    {
        m_Recorder->AfterFrame();
    }
    ++m_Frames;
    return matched;
}

// Closes a finished match before looking for a new one, because replacing m_Stats would lose its
// figures. Detaching after the copy keeps the Attached test from counting the same match again on
// later frames. New stats start only while a match is playing on a battleground the current ones
// do not watch, and they are polled in the same frame.
void GameSession::TrackBattle()
{
    if (m_Stats && m_Stats->Finished() && m_Stats->Attached())
    {
        m_LastFigures = m_Stats->Figures();
        ++m_MatchesFinished;
        m_Stats->Detach();
    }
    const BattlegroundManager* battleground = BattlegroundManager::Instance(*m_World);
    const GameManager* match = GameManager::Registered(*m_World);
    if (battleground && match && match->IsPlaying() && (!m_Stats || !m_Stats->IsWatching(battleground)))
    {
        m_Stats = std::make_unique<MatchStats>(*m_World);
        m_Stats->Attach();
    }
    if (m_Stats && m_Stats->Attached())
    {
        m_Stats->Poll();
    }
}

// Detaches the stats before the game's own quit runs, without adding to m_MatchesFinished.
// Afterwards Tick runs no more frames, and further calls do nothing.
void GameSession::Quit()
{
    if (m_Quit)
    {
        return;
    }
    if (m_Stats)
    {
        m_Stats->Detach();
    }
    GameFlow::GameBoot::Quit(*m_World);
    m_Quit = true;
}

GameFlow::View* GameSession::CurrentView() const
{
    const GameFlow::UIManager* ui = m_World ? GameFlow::UIManager::Registered(*m_World) : nullptr;
    return ui ? ui->CurrentView() : nullptr;
}

// Gives live figures while a match is tracked and otherwise those of the last finished one.
const MatchFigures& GameSession::Figures() const
{
    return m_Stats && m_Stats->Attached() ? m_Stats->Figures() : m_LastFigures;
}

std::uint64_t GameSession::StateHash()
{
    return m_Hash.Compute(*m_World);
}

std::int32_t GameSession::LevelCount()
{
    // Loaded (and checked) by the boot: this finds it in the registry.
    auto data = engine::AssetRegistry::Of(*m_World).Load<GameFlow::SequenceDataSO>(
        GameFlow::GameBootOptions{}.sequenceAsset);
    return data ? static_cast<std::int32_t>(data.Value()->m_Levels.size()) : 0;
}

// Null before Boot, in a replay and when recording is off. The log belongs to the recorder, so the
// pointer must not outlive the session.
engine::InputLog* GameSession::Recording()
{
    return m_Recorder ? &m_Recorder->Log() : nullptr;
}
