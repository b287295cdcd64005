#pragma once

#include "app/headless/CommandLine.h"

namespace app
{

/// Runs the windowed front end (DesktopLoop) until the window closes (or, with a screenshot
/// asked for, until the picture is written). Returns the process exit code; failures are
/// printed with what failed.
int RunDesktop(const AppOptions& options);

} // namespace app
