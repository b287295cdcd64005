/*
 * Plays the game without a window in one of five ways, chosen by RunHeadless from the options:
 * printing the saves, checking a replay, a batch of autoplay matches, one scripted session, or a
 * single plain match. Replays and scripted sessions share GameSession, which is booted, advanced
 * one frame at a time and quit, with the recorded log or the script runner supplying the input.
 * The code here writes results to stdout, and errors and progress to stderr, so the results can be
 * piped. What each mode returns becomes the exit code.
 */
#include "app/HeadlessApp.h"

#include "engine/replay/InputLog.h"
#include "engine/replay/InputReplayer.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "game/autoplay/AutoplayRun.h"
#include "game/autoplay/GameSession.h"
#include "game/autoplay/ScriptRunner.h"
#include "game/flow/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace app
{

namespace
{

namespace fs = std::filesystem;
using engine::Status;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "groundbreak: %s\n", message.c_str());
    return 1;
}

// Pads to 16 digits with zeros, so hashes line up and compare by eye: 255 becomes
// 00000000000000ff. The cast fits the value to %llx, as uint64_t may be another type of the same
// size.
std::string Hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The publisher stand-in's notes: the given data folder, else a folder of this run's own.
fs::path NotesDirectory(const AppOptions& options)
{
    if (!options.dataDir.empty())
    {
        return options.dataDir;
    }
    return fs::temp_directory_path() / ("groundbreak-headless-" + std::to_string(::getpid()));
}

Status WriteText(const std::string& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Flushing inside the test brings out a failure that the write alone could leave hidden in the
    // buffer, such as a full disk.
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
    {
        return Status::Fail(file + ": cannot write the report");
    }
    return Status::Ok();
}

int RunMatches(const AppOptions& options)
{
    AutoplayRunOptions run;
    run.matches = options.matches;
    run.jobs = options.jobs;
    run.seed = options.seed;
    run.level = options.level.value_or(0);
    run.skill = options.skill;
    run.dataDirectory = NotesDirectory(options);
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    // On a redirected stderr about twenty progress lines appear: 200 matches give a step of 10.
    // max keeps the step at 1 below 20 matches, where the division gives 0 and done % step would
    // divide by zero.
    const std::int32_t step = std::max(1, options.matches / 20);
    std::int32_t won = 0;
    std::int32_t failed = 0;
    const AutoplayRunReport report = AutoplayRun::Run(run,
        [&](const AutoplayMatchReport& match, std::int32_t done)
        {
            won += match.error.empty() && match.figures.result == MatchResult::Won ? 1 : 0;
            failed += match.error.empty() ? 0 : 1;
            if (terminal || done % step == 0 || done == options.matches)
            {
                // On a terminal the carriage return rewrites the same line and the newline waits
                // for the last match. The temporary string behind c_str() lives until the call
                // ends.
                std::fprintf(stderr, "%sautoplay: %d/%d matches, %d won%s%s", terminal ? "\r" : "",
                             static_cast<int>(done), options.matches, static_cast<int>(won),
                             failed ? (", " + std::to_string(failed) + " failed").c_str() : "",
                             terminal && done < options.matches ? "" : "\n");
            }
        });
    std::fputs(AutoplayRun::Table(report).c_str(), stdout);
    if (!options.report.empty())
    {
        if (const Status written = WriteText(options.report, AutoplayRun::Json(report)); !written)
        {
            return Fail(written.Error());
        }
    }
    return report.Errors() == 0 ? 0 : 1;
}

int SaveRecording(GameSession& session, const AppOptions& options)
{
    if (options.record.empty())
    {
        return 0;
    }
    engine::InputLog& log = *session.Recording();
    if (const Status saved = log.Save(options.record); !saved)
    {
        return Fail(saved.Error());
    }
    std::printf("groundbreak: recorded %lld frames to %s (final state %s)\n", static_cast<long long>(log.frames),
                options.record.c_str(), log.hashes.empty() ? "-" : Hex(log.hashes.back()).c_str());
    return 0;
}

GameSessionOptions SessionOptions(const AppOptions& options)
{
    GameSessionOptions session;
    session.seed = options.seed;
    session.skill = options.skill;
    session.dataDirectory = NotesDirectory(options);
    session.unlockLevel = options.level.value_or(0);
    session.echoLog = true;
    return session;
}

// One session driven by a script (the given one, or the match pilot for --autoplay), maybe
// recorded.
int RunSession(const AppOptions& options)
{
    SessionScript script;
    GameSessionOptions setup = SessionOptions(options);
    if (!options.script.empty())
    {
        auto loaded = SessionScript::Load(options.script);
        if (!loaded)
        {
            return Fail(loaded.Error());
        }
        script = std::move(loaded.Value());
        // A script plays on the real saves of --data-dir (or none at all: in memory).
        if (!options.dataDir.empty())
        {
            setup.saveDirectory = options.dataDir;
        }
        // Undoes what SessionOptions took from --level: a script starts without that unlock.
        setup.unlockLevel = 0;
    }
    else
    {
        script = AutoplayRun::PilotScript(options.level.value_or(0));
    }
    const auto start = std::chrono::steady_clock::now();
    GameSession session(setup);
    if (const Status booted = session.Boot(nullptr, !options.record.empty()); !booted)
    {
        return Fail(booted.Error());
    }
    if (engine::InputLog* log = session.Recording())
    {
        log->SetSetting("mode", options.script.empty() ? "autoplay" : "script " + options.script);
    }
    ScriptRunner runner(session, script, [](const std::string& text)
                        {
                            std::fputs(text.c_str(), stdout);
                            // Flushed at once so that a script's output shows up as it happens
                            // even through a pipe, where stdout is buffered.
                            std::fflush(stdout);
                        });
    while (true)
    {
        // The runner goes first in each turn and both ends are tested before the frame, so no
        // frame runs after the script is done or the game has quit.
        runner.BeforeFrame();
        if (runner.Done() || session.HasQuit())
        {
            break;
        }
        session.Frame();
    }
    int code = 0;
    // A failed script does not return here: the session is still quit and its recording saved,
    // which keeps the frames that led up to the failure.
    if (runner.Failed())
    {
        code = Fail(runner.Error());
    }
    else if (options.script.empty())
    {
        // The single pilot match is put into a report of one, so it prints through the same table
        // as a batch.
        AutoplayRunReport report;
        report.options.seed = options.seed;
        report.options.level = options.level.value_or(0);
        report.options.skill = options.skill;
        AutoplayMatchReport match;
        match.seed = options.seed;
        match.figures = session.Figures();
        match.frames = session.Frames();
        match.gameSeconds = session.GetWorld().Time().UnscaledTime();
        match.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.wallSeconds = match.wallSeconds;
        report.matches.push_back(match);
        std::fputs(AutoplayRun::Table(report).c_str(), stdout);
    }
    // The script may have quit the game itself, and it should not be quit twice.
    if (!session.HasQuit())
    {
        session.Quit();
    }
    const int saved = SaveRecording(session, options);
    return code != 0 ? code : saved;
}

int RunReplay(const AppOptions& options)
{
    auto log = engine::InputLog::Load(options.replay);
    if (!log)
    {
        return Fail(log.Error());
    }
    GameSessionOptions setup = SessionOptions(options);
    setup.echoLog = false;
    GameSession session(setup);
    if (const Status booted = session.Boot(&log.Value()); !booted)
    {
        return Fail(booted.Error());
    }
    while (!session.Replay()->Done())
    {
        session.Frame();
    }
    const engine::InputReplayer& replay = *session.Replay();
    const std::int64_t frames = log.Value().frames;
    // Names only the first differing frame, since the frames after it start from a state that is
    // already different.
    if (const auto diverged = replay.FirstDivergence())
    {
        return Fail("replay " + options.replay + ": the state differs from frame " + std::to_string(*diverged) +
                    " of " + std::to_string(frames) + " on (recorded " + Hex(replay.RecordedHash(*diverged)) +
                    ", replayed " + Hex(replay.ReplayedHash()) + ")");
    }
    std::printf("groundbreak: replay %s verified: %lld frames, final state %s\n", options.replay.c_str(),
                static_cast<long long>(frames), frames > 0 ? Hex(replay.ReplayedHash()).c_str() : "-");
    session.Quit();
    return 0;
}

int DumpSave(const AppOptions& options)
{
    engine::WorldSettings settings;
    settings.echoLog = true;
    engine::World world(settings);
    engine::StoreOptions store;
    if (!options.dataDir.empty())
    {
        store.dataDirectory = options.dataDir;
    }
    engine::StoreService& service = engine::StoreService::OpenPersistent(world, store);
    // OpenPersistent returns a service either way; without this check a folder that cannot be read
    // would print as though nothing were saved.
    if (!service.IsPersistent())
    {
        return Fail("no saved values could be read (see the error above)");
    }
    engine::Json values = engine::Json::object();
    for (const auto& [key, value] : service.Store().Entries())
    {
        // visit hands over the value in its stored type, so numbers stay numbers in the JSON. The
        // alias k is there because C++17 lambdas cannot capture a structured binding directly.
        std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    }
    std::printf("%s\n", engine::JsonWriter::Dump(values).c_str());
    return 0;
}

} // namespace

// The order of the tests matters: SessionMode is also true for a dump, a replay and any
// --autoplay, so the special cases are picked out first. Thus --autoplay with --matches 5 runs a
// batch, and with --matches 1 a single session.
int RunHeadless(const AppOptions& options)
{
    if (options.dumpSave)
    {
        return DumpSave(options);
    }
    if (!options.replay.empty())
    {
        return RunReplay(options);
    }
    if (options.autoplay && options.matches > 1)
    {
        return RunMatches(options);
    }
    if (options.SessionMode())
    {
        return RunSession(options);
    }
    GameFlow::HeadlessRunOptions run;
    run.seed = options.seed;
    run.level = options.level.value_or(0);
    if (!options.dataDir.empty())
    {
        run.dataDirectory = options.dataDir;
    }
    return GameFlow::HeadlessRunner::RunAndPrint(run);
}

} // namespace app
