/*
 * Owns one world and advances it frame by frame from a recorded input log, from the bot or with
 * plain ticks, gathering match figures on the way. Boot has to succeed before Frame is called: it
 * creates the world, fills the store, attaches a replayer or recorder, sets up the game and
 * creates the bot last. Each frame then steps the world, updates the match statistics and lets the
 * recorder finish the frame. Stored values travel in the log's settings under a prefix, as text
 * written and read by the two helpers below.
 */
#include "game/autoplay/GameSession.h"

#include "engine/input/InputSystem.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonDocument.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameManager.h"
#include "game/flow/GameBoot.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

#include <charconv>

namespace
{

constexpr std::string_view kStorePrefix = "store:";

// A saved value as a recording keeps it: "int 3", "float 0.5", "text" and the text as JSON.
std::string EncodeValue(const engine::StoreValue& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value))
    {
        return "int " + std::to_string(*i);
    }
    if (const auto* f = std::get_if<float>(&value))
    {
        char text[32];
        // Without a precision, to_chars writes the shortest text that reads back as exactly the
        // same float, so a replay starts from the same value.
        const auto end = std::to_chars(text, text + sizeof text, *f).ptr;
        return "float " + std::string(text, end);
    }
    // Invalid UTF-8 is replaced, since dump would otherwise throw on it.
    return "text " + engine::Json(std::get<std::string>(value)).dump(-1, ' ', false,
                                                                   engine::Json::error_handler_t::replace);
}

engine::Result<engine::StoreValue> DecodeValue(const std::string& key, const std::string& text)
{
    using R = engine::Result<engine::StoreValue>;
    // "int 3" splits into "int" and "3". Without a space the whole text becomes the kind and the
    // rest is empty, which ends in the failure below.
    const std::size_t space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    if (kind == "int" || kind == "float")
    {
        std::int32_t i = 0;
        float f = 0.0f;
        const char* end = rest.data() + rest.size();
        const auto r = kind == "int" ? std::from_chars(rest.data(), end, i) : std::from_chars(rest.data(), end, f);
        // The number must use up all the text, so "3x" is refused although its first digit parses.
        if (r.ec == std::errc() && r.ptr == end && !rest.empty())
        {
            return kind == "int" ? R::Ok(engine::StoreValue(i)) : R::Ok(engine::StoreValue(f));
        }
    }
    else if (kind == "text")
    {
        // Passing false makes a parse error yield a discarded value instead of an exception, and
        // is_string rejects it.
        const engine::Json json = engine::Json::parse(rest, nullptr, false);
        if (json.is_string())
        {
            return R::Ok(engine::StoreValue(json.get<std::string>()));
        }
    }
    return R::Fail("saved value \"" + key + "\": '" + text + "' is not an int, float or text value");
}

} // namespace

GameSession::GameSession(GameSessionOptions options) : m_Options(std::move(options)) {}

GameSession::~GameSession()
{
    // The statistics and the recorder were built on the world, so they are released before it
    // shuts down.
    m_Stats.reset();
    m_Recorder.reset();
    if (m_World && !m_World->IsShutDown())
    {
        m_World->Shutdown();
    }
}

engine::Status GameSession::Boot(const engine::InputLog* replay, bool record)
{
    engine::WorldSettings settings;
    settings.seed = replay ? replay->seed : m_Options.seed;
    settings.echoLog = m_Options.echoLog;
    if (replay)
    {
        // The log's seed and frame delta replace the options, so the bot and any later use of them
        // agree with the recording.
        m_Options.seed = replay->seed;
        m_Options.frameDelta = replay->frameDelta;
        settings.fixedDeltaTime = replay->fixedDelta;
    }
    m_World = std::make_unique<engine::World>(settings);
    engine::World& world = *m_World;
    // The same services in the same order for every way of driving the session: their frame
    // hooks run in this order.
    engine::InputSystem::Of(world);
    if (replay)
    {
        auto saves = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, value] : replay->settings)
        {
            // The log may hold other settings; those without the store prefix are not saved
            // values.
            if (key.rfind(kStorePrefix, 0) != 0)
            {
                continue;
            }
            const std::string name = key.substr(kStorePrefix.size());
            auto decoded = DecodeValue(name, value);
            if (!decoded)
            {
                return engine::Status::Fail(decoded.Error());
            }
            (void)saves->Set(name, decoded.Value());
        }
        engine::StoreService::Of(world).SetStore(std::move(saves));
    }
    else if (m_Options.saveDirectory)
    {
        engine::StoreOptions store;
        store.dataDirectory = *m_Options.saveDirectory;
        engine::StoreService::OpenPersistent(world, store);
    }
    else if (m_Options.unlockLevel > 0)
    {
        (void)engine::StoreService::Of(world).Store().SetInt(GameFlow::SaveManager::kLevelProgress,
                                                             m_Options.unlockLevel);
    }
    // Captures this, so the session must stay at the same address while a replayer or recorder
    // holds the callback.
    auto hash = [this](engine::World& w) { return m_Hash.Compute(w); };
    if (replay)
    {
        m_Replayer = std::make_unique<engine::InputReplayer>(world, *replay, hash);
    }
    else if (record)
    {
        m_Recorder = std::make_unique<engine::InputRecorder>(world, hash, m_Options.frameDelta);
        // Copied before GameBoot::Setup runs, so the log holds the values the game starts from and
        // not what setup may write.
        for (const auto& [key, value] : engine::StoreService::Of(world).Store().Entries())
        {
            m_Recorder->Log().SetSetting(std::string(kStorePrefix) + key, EncodeValue(value));
        }
    }
    GameFlow::GameBootOptions boot;
    boot.contentDirectory = m_Options.contentDirectory;
    boot.dataDirectory = m_Options.dataDirectory;
    if (const engine::Status setup = GameFlow::GameBoot::Setup(world, boot); !setup)
    {
        return setup;
    }
    AutoplaySettings bot;
    bot.skill = m_Options.skill;
    bot.seed = m_Options.seed;
    m_Bot = std::make_unique<AutoplayBot>(world, bot);
    return engine::Status::Ok();
}

bool GameSession::Frame()
{
    if (m_Quit)
    {
        // False has two meanings for the caller: the session is over (quit, or the log is used
        // up), or a replayed frame did not match.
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
        if (m_Autoplay)
        {
            // Runs before the tick, so what the bot does can count in this same frame. A replay
            // never consults it.
            m_Bot->BeforeFrame();
        }
        m_World->Tick(m_Options.frameDelta);
    }
    TrackBattle();
    if (m_Recorder)
    {
        m_Recorder->AfterFrame();
    }
    ++m_Frames;
    return matched;
}

void GameSession::TrackBattle()
{
    // Finished figures are copied before a new match can replace m_Stats. Detaching makes this
    // test false next frame, so a match is counted once.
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
    // A watcher attached just above is polled in this same frame.
    if (m_Stats && m_Stats->Attached())
    {
        m_Stats->Poll();
    }
}

void GameSession::Quit()
{
    if (m_Quit)
    {
        return;
    }
    // Detached while the world is still running, before GameBoot::Quit acts on it.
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

const MatchFigures& GameSession::Figures() const
{
    // During a watched match these are its running figures; otherwise they are the copy
    // TrackBattle took from the last finished one.
    return m_Stats && m_Stats->Attached() ? m_Stats->Figures() : m_LastFigures;
}

std::uint64_t GameSession::StateHash()
{
    return m_Hash.Compute(*m_World);
}

engine::InputLog* GameSession::Recording()
{
    // Null unless Boot was asked to record and had no replay, since a replay takes precedence.
    return m_Recorder ? &m_Recorder->Log() : nullptr;
}
