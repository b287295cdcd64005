#include "KilledRun.h"

#include <fstream>

namespace gbtest
{

GameRun RunKilledAfterFsync(const std::vector<std::string>& args, const std::filesystem::path& dir,
                            const std::filesystem::path& database, long killAt)
{
    // A killed run cannot remove its private notes folder, so its temporary folder is one in `dir`
    // rather than the machine's shared one.
    std::filesystem::create_directories(dir / "tmp");
    const std::vector<std::string> env = {
        std::string("LD_PRELOAD=") + GB_KILL_AFTER_FSYNC_LIB,
        "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0:abort_on_error=1",
        "GB_FSYNC_MATCH=" + database.string(),
        "GB_KILL_AFTER_FSYNC=" + std::to_string(killAt),
        "GB_FSYNC_LOG=" + (dir / "fsyncs.log").string(),
        "TMPDIR=" + (dir / "tmp").string(),
        "XDG_RUNTIME_DIR="};
    return RunGame(args, dir, env);
}

long LoggedSyncs(const std::filesystem::path& log)
{
    std::ifstream in(log);
    long n = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++n;
    }
    return n;
}

} // namespace gbtest
