#pragma once

#include "app/headless/CommandLine.h"

namespace app
{

/// Runs the game without a window and prints the outcome: the plain headless match, or a
/// session mode (autoplay matches, a script, a recording, a replay, the saved values). Returns
/// the process exit code: 0 when it went as asked, 1 when a match, script step or replay
/// failed (the reason printed on standard error).
int RunHeadless(const AppOptions& options);

} // namespace app
