#include "app/desktop/DesktopApp.h"
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessApp.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args);
    if (!parsed)
    {
        std::fprintf(stderr, "groundbreak: %s\n%s", parsed.Error().c_str(), app::Usage().c_str());
        return 2;
    }
    const app::AppOptions& options = parsed.Value();
    if (options.help)
    {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version)
    {
        std::printf("%s\n", app::VersionText().c_str());
        return 0;
    }
    try
    {
        return options.mode == app::AppMode::Desktop ? app::RunDesktop(options) : app::RunHeadless(options);
    }
    catch (const std::exception& e)
    {
        // Fixed-message misuse errors end the program here, printed as they were raised.
        std::fprintf(stderr, "groundbreak: %s\n", e.what());
        return 1;
    }
}
