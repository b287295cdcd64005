// Writes to a store as fast as it can and acknowledges each completed round on standard
// output, until someone kills it or the rounds are done.
// Usage: store_crash_child <database file> [rounds]
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: %s <database file> [rounds]\n", argv[0]);
        return 2;
    }
    const long rounds = argc == 3 ? std::atol(argv[2]) : -1;
    engine::Log log(true);
    auto opened = engine::SqliteStore::Open(argv[1], log);
    if (!opened)
    {
        std::fprintf(stderr, "%s\n", opened.Error().c_str());
        return 2;
    }
    engine::SqliteStore& store = *opened.Value();
    for (int i = 0; rounds < 0 || i < rounds; ++i)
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
    return 0;
}
