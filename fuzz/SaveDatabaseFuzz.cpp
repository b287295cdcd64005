// A save file of any content: opening it gives a store (the file as it is, or a fresh one with
// the damaged file moved aside) or a message, and the store then reads and writes without a
// crash; a value that was written reads back.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path dir = fs::temp_directory_path() / ("gb-fuzz-save-db-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "groundbreak.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log(false);
    auto opened = engine::SqliteStore::Open(file, log);
    if (!opened)
    {
        if (opened.Error().find(file.string()) == std::string::npos)
        {
            std::abort();
        }
        return 0;
    }
    engine::SqliteStore& store = *opened.Value();
    for (const char* key : {"LevelProgress", "DummyLevelNumber", "Currency", "QualityLevel", "AudioSettings"})
    {
        (void)store.Find(key);
    }
    if (!store.SetInt("Currency", 1234) || store.GetInt("Currency", -1) != 1234)
    {
        std::abort();
    }
    (void)store.Delete("AudioSettings");
    return 0;
}
