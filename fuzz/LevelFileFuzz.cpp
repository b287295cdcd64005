// Any bytes given to the level reader give a level or a message that names where it failed;
// never a crash, a hang or a level that breaks the rules the builder relies on.
#include "game/level/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Result<LevelData> level = LevelLoader::Parse(std::move(text), "fuzz.json");
    if (!level)
    {
        // Every message starts with where: the source name, a line and a column.
        if (level.Error().rfind("fuzz.json", 0) != 0)
        {
            std::abort();
        }
        return 0;
    }
    const LevelData& l = level.Value();
    const std::string mask = l.CellMask();
    if (mask.size() != static_cast<std::size_t>(l.grid.columns) * static_cast<std::size_t>(l.grid.rows) ||
        mask.find_first_not_of("#.") != std::string::npos)
    {
        std::abort();
    }
    return 0;
}
