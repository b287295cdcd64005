// Writes to a store as fast as it can and acknowledges each completed round on standard
// output, until someone kills it. Usage: store_crash_child <database file>
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 2;
    }
    engine::Log log(true);
    auto opened = engine::SqliteStore::Open(argv[1], log);
    if (!opened)
    {
        std::fprintf(stderr, "%s\n", opened.Error().c_str());
        return 2;
    }
    engine::SqliteStore& store = *opened.Value();
    for (int i = 0;; ++i)
    {
        if (!store.SetInt("counter", i))
        {
            return 3;
        }
        engine::StoreBatch batch;
        batch.SetInt("left", i).SetInt("right", i).SetString("note", "round " + std::to_string(i));
        if (!store.Apply(batch))
        {
            return 4;
        }
        const std::string line = std::to_string(i) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        {
            return 5;
        }
    }
}
