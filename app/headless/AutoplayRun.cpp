/*
 * Plays batches of complete game sessions without a window and sums them up. Run starts the worker
 * threads, which take match numbers from a shared counter; for each one Play boots a session, lets
 * a script drive it frame by frame and returns a report. Reports go into a list sized beforehand,
 * at the match's own index, under a lock that also covers the progress callback. Table and Json
 * turn the finished report into text and change nothing in it.
 */
#include "app/headless/AutoplayRun.h"

#include "app/headless/JobThreads.h"
#include "app/headless/PilotScript.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/StopSignals.h"
#include "engine/assets/DocumentCache.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
#include "game/session/GameSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace
{

const char* ResultName(MatchResult result)
{
    switch (result)
    {
    case MatchResult::Won:
        return "won";
    case MatchResult::Lost:
        return "lost";
    case MatchResult::Fell:
        return "fell";
    case MatchResult::Unfinished:
        break;
    }
    // Unfinished shares this return with values that have no case, so the result is never null.
    return "unfinished";
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

std::int32_t AutoplayRunReport::Count(MatchResult result) const
{
    // A match with an error is left out whatever result its figures hold, so a broken session does
    // not count as a win or a loss.
    return static_cast<std::int32_t>(std::count_if(
        matches.begin(), matches.end(),
        [&](const AutoplayMatchReport& m) { return m.error.empty() && m.figures.result == result; }));
}

std::int32_t AutoplayRunReport::Errors() const
{
    return static_cast<std::int32_t>(std::count_if(
        matches.begin(), matches.end(), [](const AutoplayMatchReport& m) { return !m.error.empty(); }));
}

double AutoplayRunReport::RealTimeFactor() const
{
    double game = 0.0;
    for (const AutoplayMatchReport& m : matches)
    {
        game += m.gameSeconds;
    }
    // Two matches of 300 game seconds run side by side in 10 s give 600 / 10, or 60. A zero wall
    // time gives 0 rather than a division by zero.
    return wallSeconds > 0.0 ? game / wallSeconds : 0.0;
}

double AutoplayRunReport::RealTimeFactorPerJob() const
{
    double game = 0.0;
    double wall = 0.0;
    for (const AutoplayMatchReport& m : matches)
    {
        game += m.gameSeconds;
        wall += m.wallSeconds;
    }
    // Divides by the matches' own wall times added up, so long matches weigh more than in a mean
    // of ratios. The two parallel matches of 10 s each give 600 / 20, or 30.
    return wall > 0.0 ? game / wall : 0.0;
}

AutoplayMatchReport AutoplayRun::PlayOne(const AutoplayRunOptions& options, std::int32_t index,
                                         const std::filesystem::path& dataDirectory,
                                         std::shared_ptr<engine::DocumentCache> documents)
{
    // Builds the script for this single match; Run builds it once and passes it to Play for the
    // whole batch.
    return Play(options, index, dataDirectory, std::move(documents), PilotScript::Match(options.level, true));
}

// Runs one session from boot to quit on the calling thread. Failures are not thrown from here but
// put in the report's error, so the batch can go on with the next match.
AutoplayMatchReport AutoplayRun::Play(const AutoplayRunOptions& options, std::int32_t index,
                                      const std::filesystem::path& dataDirectory,
                                      std::shared_ptr<engine::DocumentCache> documents,
                                      const SessionScript& pilot)
{
    AutoplayMatchReport report;
    report.index = index;
    report.seed = options.seed + static_cast<std::uint64_t>(index);
    // The clock starts before the session is built, so the wall time includes boot, and at the end
    // the quit as well.
    const auto start = std::chrono::steady_clock::now();
    GameSessionOptions session;
    session.seed = report.seed;
    session.skill = options.skill;
    session.contentDirectory = options.contentDirectory;
    session.documents = std::move(documents);
    session.notesDirectory = dataDirectory;
    session.unlockLevel = options.level;
    session.matchTime = options.matchTime;
    GameSession game(session);
    // A failed boot returns early with index, seed and error; frames and times stay zero.
    if (const engine::Status booted = game.Boot(); !booted)
    {
        report.error = booted.Error();
        return report;
    }
    ScriptRunner runner(game, pilot, [](const std::string&) {});
    // The limit is game time turned into a number of frames, so a slow machine does not hit it
    // sooner. At 0.02 s a frame, 1200 s is about 60000 frames.
    const auto maxFrames = static_cast<std::int64_t>(options.maxSessionSeconds / session.frameDelta);
    while (true)
    {
        // The script acts before the frame that will see its input. Its end is tested before the
        // signal and the limit, so a match that finishes just then is not reported as stopped or
        // too long.
        runner.BeforeFrame();
        if (runner.Done() || game.HasQuit())
        {
            break;
        }
        if (const int signal = app::StopSignals::Received(); signal != 0)
        {
            report.error = std::string("stopped by ") + app::StopSignals::Name(signal);
            break;
        }
        if (game.Frames() >= maxFrames)
        {
            report.error = "the session took longer than " +
                           std::to_string(static_cast<int>(options.maxSessionSeconds)) + " s of game time";
            break;
        }
        game.Frame();
    }
    // The script's own failure replaces a message set in the loop.
    if (runner.Failed())
    {
        report.error = runner.Error();
    }
    // Figures, frames and game time are read while the session is still up, before Quit.
    report.figures = game.Figures();
    report.frames = game.Frames();
    report.gameSeconds = game.GetWorld().Time().UnscaledTime();
    game.Quit();
    report.wallSeconds = Seconds(std::chrono::steady_clock::now() - start);
    return report;
}

AutoplayRunReport
AutoplayRun::Run(const AutoplayRunOptions& options,
                 const std::function<void(const AutoplayMatchReport&, std::int32_t)>& progress)
{
    AutoplayRunReport report;
    report.options = options;
    // The size is fixed before any thread starts, so storing a report never moves the others. A
    // negative count gives an empty batch.
    report.matches.resize(static_cast<std::size_t>(std::max(options.matches, 0)));
    // Each fetch hands out a different number, so no two threads play the same match, and a quick
    // thread simply takes more of them.
    std::atomic<std::int32_t> next{0};
    std::int32_t done = 0;
    std::mutex lock;
    // Every match boots a world of its own from the same content files: they are parsed once, and
    // every match plays on them as the batch first read them.
    const auto documents =
        std::make_shared<engine::DocumentCache>(engine::DocumentCache::Freshness::FirstRead);
    const SessionScript pilot = PilotScript::Match(options.level, true); // every match plays it
    const auto start = std::chrono::steady_clock::now();
    // The body of one worker. It uses Run's locals by reference, so every worker must have ended
    // before Run returns.
    auto work = [&](std::int32_t job)
    {
        // One folder a job keeps sessions running at the same time out of each other's notes;
        // matches of the same job use it one after another.
        const std::filesystem::path folder = options.dataDirectory / ("job-" + std::to_string(job));
        // A stop signal is checked before each new match here and before each frame in Play, so
        // both waiting and running work end soon.
        for (std::int32_t i = next++; i < options.matches && app::StopSignals::Received() == 0; i = next++)
        {
            AutoplayMatchReport match = Play(options, i, folder, documents, pilot);
            // Play runs outside the lock, so matches overlap. Inside it, `done` rises by one a
            // call and the callback is never entered twice at once; a slow callback holds up jobs
            // that want to store a report.
            const std::lock_guard<std::mutex> hold(lock);
            report.matches[static_cast<std::size_t>(i)] = match;
            ++done;
            if (progress)
            {
                progress(match, done);
            }
        }
    };
    // No more threads than matches: 8 jobs for 3 matches become 3. The inner max keeps the upper
    // bound at 1 for an empty batch, since clamp needs its bounds in order.
    const std::int32_t jobs = std::clamp(options.jobs, 1, std::max(options.matches, 1));
    app::RunOnThreads(jobs, work);
    report.wallSeconds = Seconds(std::chrono::steady_clock::now() - start);
    return report;
}

std::string AutoplayRun::Table(const AutoplayRunReport& report)
{
    // At least 1, so the averages of an empty batch come out as 0 instead of dividing by zero.
    const auto n = static_cast<double>(std::max<std::size_t>(report.matches.size(), 1));
    double sums[8] = {};
    double game = 0.0;
    for (const AutoplayMatchReport& m : report.matches)
    {
        const MatchFigures& f = m.figures;
        const double values[8] = {double(f.playerTiles),    double(f.opponentTiles),
                                  double(f.playerBombs),    double(f.opponentBombs),
                                  double(f.playerRebuilt),  double(f.opponentRebuilt),
                                  double(f.tilesDestroyed), 0.0};
        for (int i = 0; i < 8; ++i)
        {
            // Failed matches are summed too, with whatever figures they reached, and they count in
            // `n`.
            sums[i] += values[i];
        }
        game += m.gameSeconds;
    }
    const AutoplayRunOptions& o = report.options;
    char text[2048];
    // The casts make each argument match its format letter, which snprintf cannot check, so the
    // text and the argument list must change together. A fall counts as an opponent's win: 3 lost
    // and 2 fell print 5, with the falls repeated in brackets. Four matches from seed 10 show
    // seeds 10 to 13.
    std::snprintf(
        text, sizeof text,
        "autoplay: %d matches of level %d (seeds %llu to %llu, skill %.2f, %d jobs)\n"
        "                          player  opponent\n"
        "  wins                  %8d  %8d   (player falls %d, unfinished %d)\n"
        "  tiles at time-over    %8.1f  %8.1f   (average)\n"
        "  bombs dropped         %8.1f  %8.1f   (average a match)\n"
        "  tiles rebuilt         %8.1f  %8.1f   (average a match; %.1f destroyed)\n"
        "  real-time factor      %.0fx overall, %.0fx a job (%.0f s of game time in %.1f s)\n",
        static_cast<int>(report.matches.size()), static_cast<int>(o.level),
        static_cast<unsigned long long>(o.seed),
        static_cast<unsigned long long>(
            o.seed + static_cast<std::uint64_t>(std::max<std::size_t>(report.matches.size(), 1) - 1)),
        static_cast<double>(o.skill), static_cast<int>(std::max(o.jobs, 1)),
        static_cast<int>(report.Count(MatchResult::Won)),
        static_cast<int>(report.Count(MatchResult::Lost) + report.Count(MatchResult::Fell)),
        static_cast<int>(report.Count(MatchResult::Fell)),
        static_cast<int>(report.Count(MatchResult::Unfinished)), sums[0] / n, sums[1] / n, sums[2] / n,
        sums[3] / n, sums[4] / n, sums[5] / n, sums[6] / n, report.RealTimeFactor(),
        report.RealTimeFactorPerJob(), game, report.wallSeconds);
    std::string out = text;
    // Error messages can have any length, so they are added to the string rather than to the fixed
    // buffer.
    for (const AutoplayMatchReport& m : report.matches)
    {
        if (!m.error.empty())
        {
            out += "  match " + std::to_string(m.index) + " (seed " + std::to_string(m.seed) +
                   ") failed: " + m.error + "\n";
        }
    }
    return out;
}

// Unlike the table, this keeps losses and falls apart and gives each match's raw figures instead
// of averages.
std::string AutoplayRun::Json(const AutoplayRunReport& report)
{
    const AutoplayRunOptions& o = report.options;
    engine::Json root = engine::Json::object();
    root["matches"] = static_cast<std::int64_t>(report.matches.size());
    root["level"] = o.level;
    root["seed"] = o.seed;
    root["skill"] = o.skill;
    root["jobs"] = o.jobs;
    root["wins"] = report.Count(MatchResult::Won);
    root["losses"] = report.Count(MatchResult::Lost);
    root["falls"] = report.Count(MatchResult::Fell);
    root["unfinished"] = report.Count(MatchResult::Unfinished);
    root["errors"] = report.Errors();
    root["wall_seconds"] = report.wallSeconds;
    root["real_time_factor"] = report.RealTimeFactor();
    root["real_time_factor_per_job"] = report.RealTimeFactorPerJob();
    engine::Json list = engine::Json::array();
    for (const AutoplayMatchReport& m : report.matches)
    {
        const MatchFigures& f = m.figures;
        engine::Json match = engine::Json::object();
        match["index"] = m.index;
        match["seed"] = m.seed;
        match["result"] = ResultName(f.result);
        match["player_tiles"] = f.playerTiles;
        match["opponent_tiles"] = f.opponentTiles;
        match["player_bombs"] = f.playerBombs;
        match["opponent_bombs"] = f.opponentBombs;
        match["player_rebuilt"] = f.playerRebuilt;
        match["opponent_rebuilt"] = f.opponentRebuilt;
        match["tiles_destroyed"] = f.tilesDestroyed;
        match["gold_paid"] = f.goldPaid;
        match["frames"] = m.frames;
        match["game_seconds"] = m.gameSeconds;
        match["wall_seconds"] = m.wallSeconds;
        // The key exists only for a failed match. The result is written either way, so a reader
        // should look for an error first.
        if (!m.error.empty())
        {
            match["error"] = m.error;
        }
        list.push_back(std::move(match));
    }
    root["match_list"] = std::move(list);
    return engine::JsonWriter::Dump(root) + "\n";
}
