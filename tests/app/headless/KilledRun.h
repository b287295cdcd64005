#pragma once

#include "RunGame.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gbtest
{

// Runs the executable with `args` in `dir`, killed right after fsync number `killAt` of the save
// database `database` (0: never); every such fsync is logged in dir/fsyncs.log.
GameRun RunKilledAfterFsync(const std::vector<std::string>& args, const std::filesystem::path& dir,
                            const std::filesystem::path& database, long killAt);

// How many fsyncs a run logged in `log` (its lines).
long LoggedSyncs(const std::filesystem::path& log);

} // namespace gbtest
