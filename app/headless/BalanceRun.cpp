/*
 * Plays the autoplay bot over chosen levels and skills on several threads and turns the results
 * into a Markdown page of the difficulty curve. Run first boots a session to read the levels, then
 * lays the matches out as one flat task list that the threads draw from through a shared counter.
 * Finished matches are added to the report's cells under a mutex. A cell holds raw counts and a
 * sum; percentages are worked out when the page is written. Cells follow the order of the options'
 * skills, so one skill position serves both lists, and that order must hold from reading the
 * levels to printing.
 */
#include "app/headless/BalanceRun.h"

#include "app/headless/AutoplayRun.h"
#include "app/headless/JobThreads.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/DocumentCache.h"
#include "engine/scene/World.h"
#include "game/flow/GameBoot.h"
#include "game/flow/SceneRef.h"
#include "game/flow/SequenceDataSO.h"
#include "game/level/LevelLoader.h"
#include "game/session/GameSession.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string_view>

namespace
{

constexpr float kTargetSkill = 0.75f;
// TargetsOf writes these limits out again as text in its Target column, so a change here needs the
// same change there, or the page shows one limit and judges by another.
constexpr double kFirstLevelTarget = 90.0; // percent won, at least
constexpr double kLastLevelLow = 35.0;     // percent won, from …
constexpr double kLastLevelHigh = 55.0;    // … to
constexpr double kLargestRise = 12.0;      // points more than the level before, at most
constexpr double kMostFalls = 10.0;        // percent, at most

// A whole of zero gives 0 instead of a division by zero, so a cell without finished matches reads
// as 0 percent. 45 of 60 gives 75.
double Percent(std::int32_t part, std::int32_t whole)
{
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The pattern must take exactly one double. Text beyond 63 characters is cut by snprintf, not
// written past the buffer.
std::string Format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string FieldText(const LevelData& level)
{
    // The tiles are the '#' marks of the mask, not columns times rows: a 12 × 14 field has 168
    // cells but may count 136 tiles.
    const std::string mask = level.CellMask();
    const auto tiles = std::count(mask.begin(), mask.end(), '#');
    return std::to_string(level.grid.columns) + " × " + std::to_string(level.grid.rows) + " at " +
           Format("%.2f", static_cast<double>(level.grid.cellSize)) + ", " + std::to_string(tiles) +
           " tiles" + (level.HasCannon() ? ", cannon" : "");
}

std::string OpponentText(const LevelData& level)
{
    // A distribution other than Random is printed as Uniform, so a new kind needs a case of its
    // own here.
    return "level " + std::to_string(level.difficulty.level) + ", smartness " +
           Format("%.2f", static_cast<double>(level.difficulty.smartness)) + ", " +
           (level.difficulty.distribution == DistributionType::Random ? "Random" : "Uniform");
}

// The levels of the sequence, read from their files the way the game reads them.
engine::Result<std::vector<BalanceLevel>> ReadLevels(const BalanceRunOptions& options)
{
    using R = engine::Result<std::vector<BalanceLevel>>;
    // A whole session is booted just to reach the asset registry of its world. Its notes go to
    // "levels", apart from the "job-N" folders that the matches use later.
    GameSessionOptions sessionOptions;
    sessionOptions.contentDirectory = options.contentDirectory;
    sessionOptions.notesDirectory = options.dataDirectory / "levels";
    GameSession session(sessionOptions);
    if (const engine::Status booted = session.Boot(); !booted)
    {
        return R::Fail(booted.Error());
    }
    // The registry is reached through the session's world, so the session has to stay open until
    // the last level is read.
    engine::AssetRegistry& registry = engine::AssetRegistry::Of(session.GetWorld());
    auto sequence = registry.Load<GameFlow::SequenceDataSO>(GameFlow::GameBootOptions{}.sequenceAsset);
    if (!sequence)
    {
        return R::Fail(sequence.Error());
    }
    std::vector<BalanceLevel> levels;
    const auto& entries = sequence.Value()->m_Levels;
    // The index is the place among all entries of the sequence. Skipped entries keep their number,
    // so the indices in the report can have gaps: with entry 1 skipped, the rows are 0, 2, 3.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // The cast gives null for an empty entry as well as for one of another type, and both are
        // passed over.
        const auto* scene = dynamic_cast<const GameFlow::SceneRef*>(entries[i].get());
        const auto index = static_cast<std::int32_t>(i);
        if (!scene || (!options.levels.empty() && std::find(options.levels.begin(), options.levels.end(),
                                                            index) == options.levels.end()))
        {
            continue;
        }
        // A path that can't be resolved is turned into a failed level, so the one check below
        // covers both a bad path and an unreadable file.
        auto path = registry.ContentPath(scene->m_ScenePath);
        auto level =
            path ? LevelLoader::LoadFile(path.Value()) : engine::Result<LevelData>::Fail(path.Error());
        if (!level)
        {
            return R::Fail(level.Error());
        }
        BalanceLevel row;
        row.index = index;
        row.name = level.Value().name;
        row.field = FieldText(level.Value());
        row.opponent = OpponentText(level.Value());
        row.matchTime = options.matchTime.value_or(level.Value().matchTime);
        // The cells get their final size here, before threads exist. The workers index into them
        // and must not find them moving.
        row.cells.resize(options.skills.size());
        levels.push_back(std::move(row));
    }
    // The loop above passes over unknown numbers silently, so this one looks for a row for each
    // level asked for. With 6 entries, asking for 9 fails and names levels 0 to 5. A number asked
    // for twice still gives one row, as the rows follow the sequence and not the request.
    for (const std::int32_t wanted : options.levels)
    {
        if (std::none_of(levels.begin(), levels.end(),
                         [&](const BalanceLevel& l) { return l.index == wanted; }))
        {
            return R::Fail("there is no level " + std::to_string(wanted) + "; the game has levels 0 to " +
                           std::to_string(static_cast<int>(entries.size()) - 1));
        }
    }
    session.Quit();
    return R::Ok(std::move(levels));
}

void Count(BalanceCell& cell, const AutoplayMatchReport& match)
{
    // A match without a result adds to the errors and nothing else, so it lowers none of the
    // percentages.
    if (!match.error.empty() || match.figures.result == MatchResult::Unfinished)
    {
        ++cell.errors;
        return;
    }
    const MatchFigures& f = match.figures;
    ++cell.played;
    // Other results, such as a loss without a fall, show up in played alone; won and fell need not
    // add up to it.
    cell.won += f.result == MatchResult::Won ? 1 : 0;
    cell.fell += f.result == MatchResult::Fell ? 1 : 0;
    // Tiles that nobody owns are left out: 30 for the player and 10 for the opponent give a share
    // of 0.75, however large the field is.
    const std::int32_t owned = f.playerTiles + f.opponentTiles;
    cell.shareSum += owned > 0 ? static_cast<double>(f.playerTiles) / static_cast<double>(owned) : 0.0;
}

// Every match of the run: level-major, then skill, then match, so early results cover the
// first levels.
struct Task
{
    // Positions in report.levels and options.skills, not the level's number or the skill's value.
    // With levels 3 to 5 chosen, level 3 has position 0.
    std::size_t level;
    std::size_t skill;
    std::int32_t match;
};

} // namespace

double BalanceCell::WonPercent() const
{
    return Percent(won, played);
}

double BalanceCell::FellPercent() const
{
    return Percent(fell, played);
}

// Averages the shares match by match, so a match with few owned tiles weighs as much as one with
// many: shares of 0.5 and 0.75 give 62.5 percent.
double BalanceCell::SharePercent() const
{
    return played > 0 ? 100.0 * shareSum / static_cast<double>(played) : 0.0;
}

std::int32_t BalanceReport::Errors() const
{
    std::int32_t errors = 0;
    for (const BalanceLevel& level : levels)
    {
        for (const BalanceCell& cell : level.cells)
        {
            errors += cell.errors;
        }
    }
    return errors;
}

engine::Result<BalanceReport> BalanceRun::Run(const BalanceRunOptions& options,
                                              const std::function<void(std::int32_t, std::int32_t)>& progress)
{
    // Unreadable levels are what makes the run fail. A match that fails later is counted in its
    // cell and the run goes on.
    auto levels = ReadLevels(options);
    if (!levels)
    {
        return engine::Result<BalanceReport>::Fail(levels.Error());
    }
    BalanceReport report;
    report.options = options;
    report.levels = std::move(levels.Value());
    std::vector<Task> tasks;
    for (std::size_t l = 0; l < report.levels.size(); ++l)
    {
        for (std::size_t s = 0; s < options.skills.size(); ++s)
        {
            for (std::int32_t m = 0; m < options.matches; ++m)
            {
                // With 3 skills and 60 matches, task 200 is match 20 of the second level at the
                // first skill, as a level takes 180 tasks.
                tasks.push_back({l, s, m});
            }
        }
    }
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    // Every match reads the same content, as the run first read it.
    const auto documents =
        std::make_shared<engine::DocumentCache>(engine::DocumentCache::Freshness::FirstRead);
    std::int32_t done = 0;
    auto work = [&](std::int32_t job)
    {
        // A folder for each job keeps two matches that run at the same time from writing their
        // notes to the same place.
        const std::filesystem::path folder = options.dataDirectory / ("job-" + std::to_string(job));
        // The atomic increment hands an index to one thread only, without the lock. Each thread
        // stops at the first index past the end, so the counter finishes above the number of
        // tasks.
        for (std::size_t i = next++; i < tasks.size(); i = next++)
        {
            const Task& task = tasks[i];
            AutoplayRunOptions match;
            match.seed = options.seed;
            match.level = report.levels[task.level].index;
            match.skill = options.skills[task.skill];
            // The option is passed on, not the row's matchTime; left empty, it leaves the level's
            // own time in force.
            match.matchTime = options.matchTime;
            match.contentDirectory = options.contentDirectory;
            const AutoplayMatchReport played = AutoplayRun::PlayOne(match, task.match, folder, documents);
            // Taken after the match is played, so matches run side by side and only the counting
            // waits. The lock also covers progress: its calls don't overlap and done rises by one
            // each time, but a slow callback holds up the other threads.
            const std::lock_guard<std::mutex> hold(lock);
            Count(report.levels[task.level].cells[task.skill], played);
            ++done;
            if (progress)
            {
                progress(done, static_cast<std::int32_t>(tasks.size()));
            }
        }
    };
    // No more threads than tasks: 8 jobs for 3 matches become 3. The inner max keeps the upper
    // bound at 1 when there are no tasks, since std::clamp needs low to be no greater than high.
    const std::int32_t jobs =
        std::clamp(options.jobs, 1, std::max(static_cast<std::int32_t>(tasks.size()), 1));
    // The worker holds references to the locals of this function, so all jobs must have ended when
    // this call returns; the report is moved out right after.
    app::RunOnThreads(jobs, work);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return engine::Result<BalanceReport>::Ok(std::move(report));
}

namespace
{

// Appended piece by piece: GCC 12 misreads a literal + string chain under -Wrestrict at -O3.
void Append(std::string& out, std::initializer_list<std::string_view> pieces)
{
    // The pieces are views, and the temporary strings callers pass in live until the end of the
    // calling statement, long enough for this copy.
    for (const std::string_view piece : pieces)
    {
        out.append(piece);
    }
}

std::string SkillName(float skill)
{
    return Format("%.2f", static_cast<double>(skill));
}

// Heading, rule and rows must agree on 4 columns plus 3 for each skill, 13 for three skills. The
// rows get theirs from the cells, hence one cell a skill even where nothing was played.
std::string TableOf(const BalanceReport& report)
{
    std::string header = "| Level | Field | Opponent | Time |";
    std::string rule = "|---|---|---|---:|";
    for (const float skill : report.options.skills)
    {
        Append(header, {" ", SkillName(skill), " won | fell | share |"});
        rule += "---:|---:|---:|";
    }
    std::string out = header + "\n" + rule + "\n";
    for (const BalanceLevel& level : report.levels)
    {
        Append(out, {"| ", level.name, " | ", level.field, " | ", level.opponent, " | ",
                     std::to_string(level.matchTime), " s |"});
        for (const BalanceCell& cell : level.cells)
        {
            Append(out,
                   {" ", Format("%.0f %%", cell.WonPercent()), " | ", Format("%.0f %%", cell.FellPercent()),
                    " | ", Format("%.0f %%", cell.SharePercent()), " |"});
        }
        out += "\n";
    }
    return out;
}

std::string Verdict(bool met)
{
    return met ? "met" : "**missed**";
}

// The curve's figures at the target skill against their targets.
std::string TargetsOf(const BalanceReport& report)
{
    const auto& skills = report.options.skills;
    const auto at = std::find_if(skills.begin(), skills.end(),
                                 [](float s) { return std::fabs(s - kTargetSkill) < 1e-4f; });
    // The empty text tells Markdown to leave the section out when the target skill was not played.
    // It also guards front and back below, which need at least one level.
    if (at == skills.end() || report.levels.empty())
    {
        return "";
    }
    const auto s = static_cast<std::size_t>(at - skills.begin());
    const BalanceLevel& first = report.levels.front();
    const BalanceLevel& last = report.levels.back();
    // Both start below any possible value, as a step is at least -100 and a fall percentage at
    // least 0. The first level compared is therefore taken, and a run without falls still names a
    // level.
    double rise = -1000.0;
    std::string riseAt = "-";
    double falls = -1.0;
    std::string fallsAt = "-";
    for (std::size_t i = 0; i < report.levels.size(); ++i)
    {
        const BalanceCell& cell = report.levels[i].cells[s];
        // The strict comparison keeps the earliest level when several are equal.
        if (cell.FellPercent() > falls)
        {
            falls = cell.FellPercent();
            fallsAt = std::to_string(report.levels[i].index);
        }
        if (i > 0)
        {
            // The level before is the previous row played. From 40 to 55 percent won is a rise of
            // 15 points, which misses the limit of 12.
            const double step = cell.WonPercent() - report.levels[i - 1].cells[s].WonPercent();
            if (step > rise)
            {
                rise = step;
                riseAt = std::to_string(report.levels[i - 1].index) + " → " +
                         std::to_string(report.levels[i].index);
            }
        }
    }
    const double firstWon = first.cells[s].WonPercent();
    const double lastWon = last.cells[s].WonPercent();
    std::string out = "## The curve at skill " + SkillName(kTargetSkill) + "\n\n";
    out += "| Figure | Measured | Target | |\n|---|---:|---|---|\n";
    // The figure is printed rounded but judged unrounded: 89.6 shows as 90 % and is still missed.
    out += "| first level won | " + Format("%.0f %%", firstWon) + " | at least 90 % | " +
           Verdict(firstWon >= kFirstLevelTarget) + " |\n";
    out += "| last level won | " + Format("%.0f %%", lastWon) + " | 35 to 55 % | " +
           Verdict(lastWon >= kLastLevelLow && lastWon <= kLastLevelHigh) + " |\n";
    // With one level no step was measured and rise still holds its start value, so the row is left
    // out.
    if (report.levels.size() > 1)
    {
        out += "| largest rise over the level before (levels " + riseAt + ") | " +
               Format("%+.0f points", rise) + " | at most +12 points | " + Verdict(rise <= kLargestRise) +
               " |\n";
    }
    out += "| most falls (level " + fallsAt + ") | " + Format("%.0f %%", falls) + " | at most 10 % | " +
           Verdict(falls <= kMostFalls) + " |\n";
    return out;
}

} // namespace

std::string BalanceReport::Markdown() const
{
    // The page leaves out wallSeconds, which differs from run to run.
    const BalanceRunOptions& o = options;
    std::string out = "# The difficulty curve\n\n";
    out += "Made by `" + o.commandLine + "`: every level played " + std::to_string(o.matches) +
           " times at each skill of the autoplay bot (match i with seed " + std::to_string(o.seed) +
           " + i, the same seeds for every level and skill), headless through the real menus, no upgrades"
           " bought" +
           (o.matchTime ? ", every match " + std::to_string(*o.matchTime) + " s long" : "") +
           ". `./dev balance [matches]` writes this page again; the figures do not depend on the number of"
           " jobs.\n\n"
           "*won*: matches the player won; *fell*: matches lost by falling off; *share*: the player's average"
           " share of the owned tiles at the end.";
    if (const std::int32_t errors = Errors(); errors > 0)
    {
        Append(out, {" ", std::to_string(errors), " matches failed to finish and are left out."});
    }
    Append(out, {"\n\n", TableOf(*this)});
    const std::string targets = TargetsOf(*this);
    if (!targets.empty())
    {
        out += "\n" + targets;
    }
    return out;
}
