// Any bytes as a data asset file, of any registered type: it loads or fails with a message
// naming the file; references to other assets resolve into the shipped content.
#include "engine/assets/AssetRegistry.h"
#include "game/data/DataAssetTypes.h"
#include "game/events/GameEventTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A content folder of its own holding the fuzzed file, with the shipped content's folders
// linked in so that names like "data/channels/GameStart" resolve.
fs::path MakeContent()
{
    const fs::path dir = fs::temp_directory_path() / ("gb-fuzz-asset-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir / "fuzz");
    for (const char* folder : {"data", "events", "levels"})
    {
        fs::create_directory_symlink(fs::path(GB_SOURCE_DIR) / "content" / folder, dir / folder, ec);
    }
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path content = MakeContent();
    const fs::path file = content / "fuzz" / "Asset.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::AssetRegistry registry(engine::Result<fs::path>::Ok(content));
    DataAssetTypes::Register(registry);
    GameFlow::GameEventTypes::Register(registry);
    const auto loaded = registry.LoadAny("fuzz/Asset");
    if (!loaded && loaded.Error().find("Asset.json") == std::string::npos &&
        loaded.Error().find("asset name") == std::string::npos)
    {
        std::abort();
    }
    return 0;
}
