/*
 * Turns level text or a level file into checked level data. The entry points obtain a JSON
 * document and pass it to FromDocument, which reads the fields and then runs the checks over the
 * values. The checks share one LevelChecks object that keeps the first failure and ignores later
 * ones, so the order of the calls decides which error is reported. The document has to stay alive
 * until the checks are done, because a failure is located in it. The caller gets either a level
 * that passed every check or one message with the place, the field and the rule.
 */
#include "game/level/LevelLoader.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/serial/JsonDocument.h"
#include "engine/serial/JsonReader.h"

#include <initializer_list>
#include <variant>

namespace
{

using Step = std::variant<const char*, std::size_t>;

// The first failed check of a level, placed in the document.
class LevelChecks
{
public:
    explicit LevelChecks(const engine::JsonDocument& document) : m_Document(document) {}

    // The steps of `path` are object keys and array indexes: {"grid", "cells", 2} names the third
    // line of the grid. The caller builds `message` even when the check passes, so its expression
    // must be valid in that case too.
    void Require(bool ok, std::initializer_list<Step> path, const std::string& message)
    {
        if (ok || m_Failed)
        {
            return;
        }
        engine::JsonPath where;
        for (const Step& step : path)
        {
            if (const auto* key = std::get_if<const char*>(&step))
            {
                where.PushKey(*key);
            }
            else
            {
                where.PushIndex(std::get<std::size_t>(step));
            }
        }
        m_Failed = true;
        m_Error = m_Document.Where(where) + ": field \"" + where.ToString() + "\": " + message;
    }

    // The first check refuses flat and negative boxes, and a NaN as well, since comparing it with
    // 0 gives false: (4, 0, 4) fails here. When it fails, the second check is ignored.
    void RequireSize(engine::Vector3 v, std::initializer_list<Step> path)
    {
        Require(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f, path, "every component must be above 0");
        Require(InRange(v), path, "every component must be at most " + Limit());
    }

    void RequirePoint(engine::Vector3 v, std::initializer_list<Step> path)
    {
        Require(InRange(v), path, "every component must be from -" + Limit() + " to " + Limit());
    }

    bool Failed() const { return m_Failed; }
    // Empty until a check has failed.
    const std::string& Error() const { return m_Error; }

private:
    static bool InRange(engine::Vector3 v)
    {
        // Written as "within", so that a NaN from nowhere is out of range too.
        auto within = [](float f)
        { return f >= -LevelLoader::kMaxCoordinate && f <= LevelLoader::kMaxCoordinate; };
        return within(v.x) && within(v.y) && within(v.z);
    }
    // The cast to int keeps the message short: std::to_string would print a float with six
    // decimals.
    static std::string Limit() { return std::to_string(static_cast<int>(LevelLoader::kMaxCoordinate)); }

    // Held by reference, so the document must outlive this object.
    const engine::JsonDocument& m_Document;
    std::string m_Error;
    bool m_Failed = false;
};

// Checks the size first, then the drawing against it. Once this has passed there are exactly
// `rows` lines of `columns` cells, and CellMask counts on that.
void CheckGrid(const LevelGrid& grid, LevelChecks& checks)
{
    // The limits in these messages are written out by hand, so a changed constant needs its text
    // changed too.
    checks.Require(grid.columns >= 1 && grid.columns <= LevelLoader::kMaxGridSide, {"grid", "columns"},
                   "must be from 1 to 256");
    checks.Require(grid.rows >= 1 && grid.rows <= LevelLoader::kMaxGridSide, {"grid", "rows"},
                   "must be from 1 to 256");
    // A character is 0.7 wide: tiles much narrower cannot be stood on, and thousands of them
    // crowd the few query cells a character covers.
    checks.Require(grid.cellSize >= LevelLoader::kMinCellSize, {"grid", "cellSize"},
                   "must be at least 0.25 (a character is 0.7 wide)");
    checks.Require(grid.cellSize <= LevelLoader::kMaxCellSize, {"grid", "cellSize"}, "must be at most 16");
    checks.Require(static_cast<std::int32_t>(grid.cells.size()) == grid.rows, {"grid", "cells"},
                   "holds " + std::to_string(grid.cells.size()) + " lines for " + std::to_string(grid.rows) +
                       " rows");
    // Ends after the first bad line: later failures would not be kept, yet each check would still
    // build its message.
    for (std::size_t i = 0; i < grid.cells.size() && !checks.Failed(); ++i)
    {
        const std::string& line = grid.cells[i];
        checks.Require(static_cast<std::int32_t>(line.size()) == grid.columns, {"grid", "cells", i},
                       "is " + std::to_string(line.size()) + " cells long for " +
                           std::to_string(grid.columns) + " columns");
        const std::size_t bad = line.find_first_not_of("#.");
        // `bad` counts from 0 and the message from 1: in "#x." the x is at 1 and is reported as
        // cell 2. In a good line `bad` is npos, and as the message is built all the same, substr
        // starts at 0 there; starting at npos would throw.
        checks.Require(bad == std::string::npos, {"grid", "cells", i},
                       "cell " + std::to_string(bad + 1) + " is '" +
                           line.substr(bad == std::string::npos ? 0 : bad, 1) +
                           "'; only '#' (tile) and '.' (hole) are allowed");
    }
}

// `name` is the side's key in the file and begins each path. Only the range of the points is
// checked, not whether they lie on a platform.
void CheckSide(const LevelSide& side, const char* name, LevelChecks& checks)
{
    checks.RequirePoint(side.start, {name, "start"});
    checks.RequirePoint(side.brickSpawner, {name, "brickSpawner"});
    checks.RequirePoint(side.bombSpawner, {name, "bombSpawner"});
    checks.RequirePoint(side.brickCollectionPoint, {name, "brickCollectionPoint"});
    checks.RequirePoint(side.bombCollectionPoint, {name, "bombCollectionPoint"});
}

// Follows the order in which LevelData declares its fields, so of several mistakes the one nearest
// the top of that order is reported. The level's `name` is not checked.
void Check(const LevelData& level, LevelChecks& checks)
{
    CheckGrid(level.grid, checks);
    checks.Require(level.matchTime >= 1 && level.matchTime <= LevelLoader::kMaxMatchTime, {"matchTime"},
                   "must be from 1 to 3600 seconds");
    checks.Require(level.reward >= 0 && level.reward <= LevelLoader::kMaxReward, {"reward"},
                   "must be from 0 to 1000000");
    // The opponent's stats grow by a factor per level: past this the bomb radius and speed
    // leave the float range.
    checks.Require(level.difficulty.level >= 0 && level.difficulty.level <= LevelLoader::kMaxDifficultyLevel,
                   {"difficulty", "level"}, "must be from 0 to 100");
    checks.Require(level.difficulty.smartness >= 0.0f && level.difficulty.smartness <= 1.0f,
                   {"difficulty", "smartness"}, "must be from 0 to 1");
    CheckSide(level.player, "player", checks);
    CheckSide(level.opponent, "opponent", checks);
    // The count is checked before the loop, whose condition then sees the failure, so a list that
    // is too long is not walked at all.
    checks.Require(level.platforms.size() <= LevelLoader::kMaxPlatforms, {"platforms"},
                   "holds " + std::to_string(level.platforms.size()) +
                       " platforms; at most 4096 are allowed");
    for (std::size_t i = 0; i < level.platforms.size() && !checks.Failed(); ++i)
    {
        checks.RequirePoint(level.platforms[i].center, {"platforms", i, "center"});
        checks.RequireSize(level.platforms[i].size, {"platforms", i, "size"});
    }
    checks.RequirePoint(level.fallTrigger.center, {"fallTrigger", "center"});
    checks.RequireSize(level.fallTrigger.size, {"fallTrigger", "size"});
    checks.Require(level.cannons.size() <= LevelLoader::kMaxCannons, {"cannons"},
                   "holds " + std::to_string(level.cannons.size()) + " cannons; at most 4 are allowed");
    for (std::size_t i = 0; i < level.cannons.size() && !checks.Failed(); ++i)
    {
        checks.RequirePoint(level.cannons[i].position, {"cannons", i, "position"});
        // Written as "within", so that a NaN is refused too.
        const float speed = level.cannons[i].launchSpeed;
        checks.Require(speed >= 1.0f && speed <= LevelLoader::kMaxLaunchSpeed, {"cannons", i, "launchSpeed"},
                       "must be from 1 to 100 units a second");
    }
}

} // namespace

// Joins the lines from last to first, each still read from left to right, so a cell's index is row
// * columns + column. With the lines "#." and "##" the mask is "###.": the hole in the far row
// lands at index 1 * 2 + 1 = 3.
std::string LevelData::CellMask() const
{
    std::string mask;
    mask.reserve(static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows));
    // The file draws the far row first; cell index 0 is on the near row.
    for (auto line = grid.cells.rbegin(); line != grid.cells.rend(); ++line)
    {
        mask += *line;
    }
    return mask;
}

// The stage shared by all ways of loading. Values are checked only after the read has succeeded,
// so Check does not see a half-filled level.
engine::Result<LevelData> LevelLoader::FromDocument(const engine::JsonDocument& document)
{
    LevelData level;
    if (engine::Status read = engine::JsonReader::Read(document, level); !read)
    {
        return engine::Result<LevelData>::Fail(read.Error());
    }
    LevelChecks checks(document);
    Check(level, checks);
    if (checks.Failed())
    {
        return engine::Result<LevelData>::Fail(checks.Error());
    }
    return engine::Result<LevelData>::Ok(std::move(level));
}

// Both strings are taken by value and moved on, so a caller that moves them in pays for no copy. A
// parse error is passed on unchanged.
engine::Result<LevelData> LevelLoader::Parse(std::string text, std::string source)
{
    const engine::Result<engine::JsonDocument> document =
        engine::JsonDocument::Parse(std::move(text), std::move(source));
    return document ? FromDocument(document.Value()) : engine::Result<LevelData>::Fail(document.Error());
}

// The document read is the one checked: parsing its text again doubled every level load.
engine::Result<LevelData> LevelLoader::LoadFile(const std::filesystem::path& file)
{
    // The document is local, but the returned level holds its own strings and lists and stays
    // valid after it is gone.
    const engine::Result<engine::JsonDocument> document = engine::JsonDocument::LoadFile(file, kMaxFileBytes);
    return document ? FromDocument(document.Value()) : engine::Result<LevelData>::Fail(document.Error());
}

// Differs from the overload above only in fetching the document through the registry, which hands
// it back behind a pointer, hence the extra dereference. The scene builder uses this one.
engine::Result<LevelData> LevelLoader::LoadFile(const std::filesystem::path& file,
                                                const engine::AssetRegistry& registry)
{
    const auto document = registry.ReadDocument(file, kMaxFileBytes);
    return document ? FromDocument(*document.Value()) : engine::Result<LevelData>::Fail(document.Error());
}
