/*
 * Creates the loop and runs it, turning a failed creation into one stderr line and exit code 1.
 */
#include "app/desktop/DesktopApp.h"

#include "app/desktop/DesktopLoop.h"

#include <cstdio>

namespace app
{

int RunDesktop(const AppOptions& options)
{
    auto loop = DesktopLoop::Create(options);
    if (!loop)
    {
        std::fprintf(stderr, "groundbreak: %s\n", loop.Error().c_str());
        return 1;
    }
    return loop.Value()->Run();
}

} // namespace app
