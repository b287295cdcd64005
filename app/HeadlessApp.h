#pragma once

#include "app/CommandLine.h"

namespace app
{

/// Runs the game without a window and prints the outcome. Returns the process exit code.
int RunHeadless(const AppOptions& options);

} // namespace app
