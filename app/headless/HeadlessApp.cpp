/*
 * Runs the game without a window in one of several modes and turns the outcome into text and an
 * exit code. RunHeadless picks a runner by mode: batch and balance runs hand their matches to
 * AutoplayRun and BalanceRun, while a headless match, a script and a replay step one GameSession
 * frame by frame. A session is sized before it boots, and it has quit by the time its recording
 * and sound log are saved. Progress and failures go to standard error, results to standard output.
 * The frame loops poll StopSignals, so an interrupted session ends with code 1.
 */
#include "app/headless/HeadlessApp.h"

#include "app/headless/AutoplayRun.h"
#include "app/headless/BalanceRun.h"
#include "app/headless/PilotScript.h"
#include "app/headless/RunFolder.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AtomicFile.h"
#include "engine/replay/InputLog.h"
#include "engine/replay/InputReplayer.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "game/save/SaveManager.h"
#include "game/session/GameSession.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace app
{

namespace
{

using engine::Status;

// Returns 1 so that a caller can report and leave in one statement. Standard error keeps the
// message out of a table or JSON piped from standard output.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "groundbreak: %s\n", message.c_str());
    return 1;
}

// Zero-padded to sixteen digits, so state hashes print at one width: 255 becomes 00000000000000ff.
// The 24 characters of the buffer hold the digits and the closing null.
std::string Hex(std::uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Output callback for the script runner. It adds no newline, so the text must bring its own. The
// flush makes output appear at once even when standard output is a pipe or a file, which the C
// library would otherwise buffer in blocks.
void PrintLine(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The table is printed before the file is tried, so the figures are still seen when the write
// fails. Code 1 covers both a failed write and a report that counts errors.
int WriteReport(const AppOptions& options, const AutoplayRunReport& report)
{
    std::fputs(AutoplayRun::Table(report).c_str(), stdout);
    if (!options.report.empty())
    {
        if (const Status written =
                engine::AtomicFile::Write(options.report, AutoplayRun::Json(report), "report");
            !written)
        {
            return Fail(written.Error());
        }
    }
    return report.Errors() == 0 ? 0 : 1;
}

// Shared by the batch and the one-match report, so both describe their run by the same fields. The
// data directory is not filled in here: RunMatches sets it, and the one-match report has no
// further run to start.
AutoplayRunOptions BatchOptions(const AppOptions& options)
{
    AutoplayRunOptions run;
    run.matches = options.matches;
    run.jobs = options.jobs;
    run.seed = options.seed;
    run.level = options.level.value_or(0);
    run.skill = options.skill;
    return run;
}

int RunMatches(const AppOptions& options)
{
    // Kept in a local until the function returns, so the folder object outlives the run that is
    // given its path.
    auto notes = RunFolder::Open(options.dataDir);
    if (!notes)
    {
        return Fail(notes.Error());
    }
    AutoplayRunOptions run = BatchOptions(options);
    run.dataDirectory = notes.Value().Path();
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    // Off a terminal, progress is printed once per step: 200 matches give a step of 10 and 20
    // lines. Fewer than 20 matches divide to 0, which is raised to 1 because the callback takes a
    // remainder by it.
    const std::int32_t step = std::max(1, options.matches / 20);
    std::int32_t won = 0;
    std::int32_t failed = 0;
    const AutoplayRunReport report = AutoplayRun::Run(
        run,
        [&](const AutoplayMatchReport& match, std::int32_t done)
        {
            // A match with an error counts as failed and not as won, whatever its figures say.
            won += match.error.empty() && match.figures.result == MatchResult::Won ? 1 : 0;
            failed += match.error.empty() ? 0 : 1;
            if (terminal || done % step == 0 || done == options.matches)
            {
                // On a terminal the carriage return makes each line overwrite the one before, and
                // the newline waits for the last match. Elsewhere each printed line ends itself.
                // The temporary string with the failed count lives until the call returns, so its
                // characters stay valid for it.
                std::fprintf(stderr, "%sautoplay: %d/%d matches, %d won%s%s", terminal ? "\r" : "",
                             static_cast<int>(done), options.matches, static_cast<int>(won),
                             failed ? (", " + std::to_string(failed) + " failed").c_str() : "",
                             terminal && done < options.matches ? "" : "\n");
            }
        });
    if (StopSignals::Received() != 0)
    {
        return 1; // part of the batch is unplayed: no table; main says why
    }
    return WriteReport(options, report);
}

// The command line a balance run was made with, for the page it writes.
std::string BalanceCommandLine(const AppOptions& options)
{
    // The match count is written even when --matches was not given, so the caller must pass the
    // count really played. Skill and levels are added only when they were given.
    std::string line = "groundbreak --balance " + options.balance + " --matches " + std::to_string(options.matches) +
                       " --seed " + std::to_string(options.seed) + " --jobs " + std::to_string(options.jobs);
    if (options.skillGiven)
    {
        char skill[16];
        std::snprintf(skill, sizeof skill, "%.2f", static_cast<double>(options.skill));
        line += std::string(" --skill ") + skill;
    }
    if (options.levels)
    {
        // The pair 2 and 5 becomes --levels 2-5.
        line += " --levels " + std::to_string(options.levels->first) + "-" + std::to_string(options.levels->second);
    }
    return line;
}

// Plays the balance matches, writes the page to the --balance file and prints the same page.
int RunBalance(const AppOptions& options)
{
    auto notes = RunFolder::Open(options.dataDir);
    if (!notes)
    {
        return Fail(notes.Error());
    }
    BalanceRunOptions run;
    // The parsed count is 1 by default, so the number alone cannot tell an explicit --matches 1
    // from no option at all. The flag can, and without it the run uses 60.
    run.matches = options.matchesGiven ? options.matches : 60;
    run.jobs = options.jobs;
    run.seed = options.seed;
    run.dataDirectory = notes.Value().Path();
    if (options.skillGiven)
    {
        // One given skill replaces the whole list; without --skill the list stays as
        // BalanceRunOptions made it.
        run.skills = {options.skill};
    }
    if (options.levels)
    {
        // Both ends are included: 2 to 4 adds levels 2, 3 and 4.
        for (int level = options.levels->first; level <= options.levels->second; ++level)
        {
            run.levels.push_back(level);
        }
    }
    // A copy carries the resolved match count into the command line on the page, so a run without
    // --matches shows 60 and not the parsed default of 1.
    AppOptions shown = options;
    shown.matches = run.matches;
    run.commandLine = BalanceCommandLine(shown);
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    auto report = BalanceRun::Run(run,
                                  [&](std::int32_t done, std::int32_t total)
                                  {
                                      // The same progress rule as for a batch, with the step taken
                                      // from the total handed to the callback: of 500 matches,
                                      // every tenth is printed off a terminal.
                                      if (terminal || done % std::max(1, total / 50) == 0 || done == total)
                                      {
                                          std::fprintf(stderr, "%sbalance: %d/%d matches%s", terminal ? "\r" : "",
                                                       static_cast<int>(done), static_cast<int>(total),
                                                       terminal && done < total ? "" : "\n");
                                      }
                                  });
    if (!report)
    {
        return Fail(report.Error());
    }
    const std::string page = report.Value().Markdown();
    if (const Status written = engine::AtomicFile::Write(options.balance, page, "balance table"); !written)
    {
        return Fail(written.Error());
    }
    std::fputs(page.c_str(), stdout);
    // Matches with errors do not hold back the page; they show in the exit code after it has been
    // written and printed.
    return report.Value().Errors() == 0 ? 0 : 1;
}

// Without --record there is nothing to save, and that counts as success.
int SaveRecording(GameSession& session, const AppOptions& options)
{
    if (options.record.empty())
    {
        return 0;
    }
    // Dereferenced unchecked: this relies on the session having been built by SessionOptions from
    // the same options, which turns recording on whenever a record path is set.
    engine::InputLog& log = *session.Recording();
    if (const Status saved = log.Save(options.record); !saved)
    {
        return Fail(saved.Error());
    }
    // The final state is the last hash in the log; a log without hashes prints a dash, since there
    // is no last element to read.
    std::printf("groundbreak: recorded %lld frames to %s (final state %s)\n",
                static_cast<long long>(log.frames), options.record.c_str(),
                log.hashes.empty() ? "-" : Hex(log.hashes.back()).c_str());
    return 0;
}

// A single run plays on the saves of --data-dir when one is given; otherwise its saves stay in
// memory and the level asked for is simply opened there.
GameSessionOptions SessionOptions(const AppOptions& options, const RunFolder& notes)
{
    GameSessionOptions session;
    session.seed = options.seed;
    session.skill = options.skill;
    session.notesDirectory = notes.Path();
    session.echoLog = true;
    session.record = !options.record.empty();
    if (!options.dataDir.empty())
    {
        session.saves = SessionSaves::Persistent;
        session.saveDirectory = options.dataDir;
    }
    else if (options.mode == AppMode::Headless)
    {
        // Only the headless match gets its level unlocked. A script without --data-dir keeps the
        // default here and must work with the levels open in a fresh session.
        session.unlockLevel = options.level.value_or(0);
    }
    return session;
}

// Only loading a script file can fail here; the built-in match script always comes back as a
// success.
engine::Result<SessionScript> ScriptOf(const AppOptions& options)
{
    if (options.mode == AppMode::Script)
    {
        return SessionScript::Load(options.script);
    }
    // In memory the level is open, so its own button is pressed; real saves keep their
    // progress, so the level select starts the level even where its button is locked.
    const bool open = options.dataDir.empty();
    return engine::Result<SessionScript>::Ok(
        PilotScript::Match(options.level.value_or(0), open, options.autoplay));
}

// The plain headless match: who won, the tiles of each side, the gold, where the saves are.
void PrintMatch(const AppOptions& options, GameSession& session)
{
    const MatchFigures& f = session.Figures();
    // This can be null, in which case the level progress and level number below print as 0.
    const GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(session.GetWorld());
    std::printf(
        "groundbreak: headless match (seed %llu, %s) on level %d (%s)\n"
        "  winner: %s\n"
        "  tiles: player %d, opponent %d\n"
        "  gold paid: %d\n"
        "  match: %.1f s of game time, %lld frames in all; back at the main menu with level progress %d,"
        " level number %d\n",
        static_cast<unsigned long long>(options.seed),
        options.autoplay ? "the player driven by a bot" : "the player standing still",
        static_cast<int>(f.levelIndex), f.levelPath.c_str(),
        f.result == MatchResult::Won ? "player" : "opponent", static_cast<int>(f.playerTiles),
        static_cast<int>(f.opponentTiles), static_cast<int>(f.goldPaid), f.matchSeconds,
        static_cast<long long>(session.Frames()), save ? static_cast<int>(save->LevelProgress()) : 0,
        save ? static_cast<int>(save->DummyLevelNumber()) : 0);
}

// The one-match table (and report) of --headless --autoplay.
int PrintAutoplayMatch(const AppOptions& options, GameSession& session, double wallSeconds)
{
    // A report holding a single match lets this run share the table, JSON and exit code of a
    // batch. RunSession gets here only after the script ended with code 0, so no error is filled
    // in for the match.
    AutoplayRunReport report;
    report.options = BatchOptions(options);
    AutoplayMatchReport match;
    match.seed = options.seed;
    match.figures = session.Figures();
    match.frames = session.Frames();
    match.gameSeconds = session.GetWorld().Time().UnscaledTime();
    match.wallSeconds = wallSeconds;
    report.wallSeconds = wallSeconds;
    report.matches.push_back(match);
    return WriteReport(options, report);
}

// The cues of the whole session, from boot to quit, as the frame each became audible in.
int SaveSoundLog(GameSession& session, const AppOptions& options)
{
    if (options.soundLog.empty())
    {
        return 0;
    }
    // If the session has no cue log, the file is still written, with empty text.
    const engine::SoundCueLog* log = engine::AudioSystem::Of(session.GetWorld()).CueLog();
    const Status saved =
        engine::AtomicFile::Write(options.soundLog, log ? log->Text() : std::string(), "sound log");
    return saved ? 0 : Fail(saved.Error());
}

// RunSession stores the display size under this name and RunReplay looks it up. Changing it would
// make existing recordings replay as if they held no size.
constexpr const char* kDisplaySetting = "display";

// The size the screens lay out for: --size, else what a replayed session was recorded at.
void SizeDisplay(engine::World& world, int width, int height)
{
    // Both sides must be positive; the 0 of an absent --size leaves the display at its default.
    if (width > 0 && height > 0)
    {
        engine::Display::Of(world).SetSize(width, height);
    }
}

// Parses text such as 1280x720: the x at index 4 splits it, and each number must use up its whole
// part, so 1280x720p and 1280x both fail. Each side must also lie within the limits of --size, so
// 100x720 fails too. The outputs may already be changed when this returns false.
bool ReadSize(const std::string& text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
    {
        return false;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, end, height);
    return w.ec == std::errc() && h.ec == std::errc() && w.ptr == begin + x && h.ptr == end &&
           width >= kMinimumSizeSide && height >= kMinimumSizeSide && width <= kMaximumSizeSide &&
           height <= kMaximumSizeSide;
}

// Steps the session until the script is done, the session quits or a stop signal arrives.
int RunScripted(GameSession& session, const SessionScript& script)
{
    ScriptRunner runner(session, script, &PrintLine);
    while (true)
    {
        // The script acts before the frame that sees its input, and the end is tested right after
        // it, so a finished script does not cost one more frame.
        runner.BeforeFrame();
        if (runner.Done() || session.HasQuit() || StopSignals::Received() != 0)
        {
            break;
        }
        session.Frame();
    }
    // Tested before the script's own result, so an interrupted run is not reported as a failed
    // step.
    if (StopSignals::Received() != 0)
    {
        return 1; // main says why
    }
    return runner.Failed() ? Fail(runner.Error()) : 0;
}

// One session driven by a script: the given one, or the match pilot of --headless.
int RunSession(const AppOptions& options)
{
    auto script = ScriptOf(options);
    auto notes = RunFolder::Open({});
    if (!script || !notes)
    {
        return Fail(!script ? script.Error() : notes.Error());
    }
    // Started before the session is built, so the wall time of the match table includes the boot.
    const auto start = std::chrono::steady_clock::now();
    // The notes folder is declared before the session and so is destroyed after it.
    GameSession session(SessionOptions(options, notes.Value()));
    if (!options.soundLog.empty())
    {
        // Started before the boot, or the cues of the boot would be missing from the log.
        engine::AudioSystem::Of(session.GetWorld()).StartCueLog();
    }
    SizeDisplay(session.GetWorld(), options.width, options.height);
    if (const Status booted = session.Boot(); !booted)
    {
        return Fail(booted.Error());
    }
    if (const Status level = PilotScript::CheckLevel(session, options.level); !level)
    {
        // A command-line mistake, said before anything is played.
        std::fprintf(stderr, "groundbreak: %s\n", level.Error().c_str());
        session.Quit();
        return 2;
    }
    if (engine::InputLog* log = session.Recording())
    {
        // These settings travel inside the recording. The size is read back from the display, so a
        // recording made without --size still names the size it really used.
        log->SetSetting("mode", options.mode == AppMode::Script ? "script " + options.script : "autoplay");
        const engine::Display& display = engine::Display::Of(session.GetWorld());
        log->SetSetting(kDisplaySetting,
                        std::to_string(display.GetWidth()) + "x" + std::to_string(display.GetHeight()));
    }
    int code = RunScripted(session, script.Value());
    if (code == 0 && options.mode == AppMode::Headless && options.autoplay)
    {
        code = PrintAutoplayMatch(
            options, session,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    else if (code == 0 && options.mode == AppMode::Headless)
    {
        PrintMatch(options, session);
    }
    // A script may have quit the session itself; it is quit here only if not.
    if (!session.HasQuit())
    {
        session.Quit();
    }
    const int saved = SaveRecording(session, options);
    // Written even after a failed step: what sounded up to it is what explains the failure.
    const int sounds = SaveSoundLog(session, options);
    // The recording and the sound log are both attempted whatever happened before. The first
    // failure decides the code, in the order script, recording, sound log.
    return code != 0 ? code : (saved != 0 ? saved : sounds);
}

// Plays a recording to its end, then reports the first frame whose state differed, if there was
// one.
int RunReplay(const AppOptions& options)
{
    auto log = engine::InputLog::Load(options.replay);
    auto notes = RunFolder::Open({});
    if (!log || !notes)
    {
        return Fail(!log ? log.Error() : notes.Error());
    }
    GameSessionOptions setup;
    setup.notesDirectory = notes.Value().Path();
    // The session gets a pointer into the loaded log, so the log must outlive it; being declared
    // first, it is destroyed last.
    setup.replay = &log.Value();
    GameSession session(setup);
    // Recorded presses are points on the screen: they land where they did only on a screen of
    // the size recorded (recordings without one were made at the default size).
    if (const std::string* size = log.Value().Setting(kDisplaySetting))
    {
        int width = 0;
        int height = 0;
        if (!ReadSize(*size, width, height))
        {
            return Fail("replay " + options.replay + ": the display size '" + *size + "' cannot be read");
        }
        // Applied before the boot, as in RunSession, so the screens are laid out at the recorded
        // size from the start.
        SizeDisplay(session.GetWorld(), width, height);
    }
    if (const Status booted = session.Boot(); !booted)
    {
        return Fail("replay " + options.replay + ": " + booted.Error());
    }
    while (!session.Replay()->Done())
    {
        if (StopSignals::Received() != 0)
        {
            session.Quit();
            return 1;
        }
        session.Frame();
    }
    const engine::InputReplayer& replay = *session.Replay();
    const std::int64_t frames = log.Value().frames;
    if (const auto diverged = replay.FirstDivergence())
    {
        return Fail("replay " + options.replay + ": the state differs from frame " +
                    std::to_string(*diverged) + " of " + std::to_string(frames) + " on (recorded " +
                    Hex(replay.RecordedHash(*diverged)) + ", replayed " + Hex(replay.ReplayedHash()) + ")");
    }
    std::printf("groundbreak: replay %s verified: %lld frames, final state %s\n", options.replay.c_str(),
                static_cast<long long>(frames), frames > 0 ? Hex(replay.ReplayedHash()).c_str() : "-");
    session.Quit();
    return 0;
}

// Whether `directory` could hold a save but holds none: it is missing (only missing, not
// blocked by a file on its way) or lacks the save file and its journal.
bool HoldsNoSaveYet(const std::filesystem::path& directory, const std::string& fileName)
{
    // The struct keyword is required, because the plain name stat means the function.
    struct stat info
    {
    };
    if (::stat(directory.c_str(), &info) != 0)
    {
        // Only a missing path counts as holding no save. Any other error, such as a file where a
        // folder should be, returns false, so DumpSave goes on to open the store and reports the
        // failure.
        return errno == ENOENT;
    }
    // Because lstat does not follow links, a dangling link under the name still counts as present.
    auto missing = [&](const std::string& name)
    { return ::lstat((directory / name).c_str(), &info) != 0 && errno == ENOENT; };
    // Both must be missing: a journal without its main file is still a trace of a save.
    return missing(fileName) && missing(fileName + "-wal");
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
    // A dump only looks: a folder without a save (a mistyped --data-dir, say) gets none made.
    if (const auto dir = engine::DataDirectory::Resolve(store.dataDirectory);
        dir && HoldsNoSaveYet(dir.Value(), store.fileName))
    {
        std::fprintf(stderr, "groundbreak: %s holds no save yet\n", dir.Value().c_str());
        // Standard output still gets valid JSON, an empty object, and the run counts as a success;
        // the explanation goes to standard error.
        std::printf("{}\n");
        return 0;
    }
    engine::StoreService& service = engine::StoreService::OpenPersistent(world, store);
    // Opening returns a service either way, so this check is what tells a store on disk from one
    // that could not be opened.
    if (!service.IsPersistent())
    {
        return Fail("no saved values could be read (see the error above)");
    }
    // The entries come once each, in key order: appended as they are, with no lookup of the
    // key among those before it, the dump stays linear in the number of keys.
    engine::Json values = engine::Json::object();
    auto& members = values.get_ref<engine::Json::object_t&>();
    std::vector<std::pair<std::string, engine::StoreValue>> entries = service.Store().Entries();
    members.reserve(entries.size());
    for (auto& [key, value] : entries)
    {
        // The keys are moved out of the local entries, which are not read again afterwards.
        std::visit([&, &k = key](const auto& v) { members.emplace_back(std::move(k), engine::Json(v)); },
                   value);
    }
    std::printf("%s\n", engine::JsonWriter::Dump(values).c_str());
    return 0;
}

} // namespace

int RunHeadless(const AppOptions& options)
{
    // Comes before the switch so that the runners can poll for a stop from their first match or
    // frame.
    StopSignals::Install();
    switch (options.mode)
    {
    case AppMode::DumpSave:
        return DumpSave(options);
    case AppMode::Replay:
        return RunReplay(options);
    case AppMode::Batch:
        return RunMatches(options);
    case AppMode::Balance:
        return RunBalance(options);
    case AppMode::Headless:
    case AppMode::Script:
        return RunSession(options);
    // The window mode has no runner here, so it falls out of the switch into the failure below.
    case AppMode::Desktop:
        break;
    }
    return Fail("no window mode was chosen");
}

} // namespace app
