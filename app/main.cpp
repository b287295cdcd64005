#include "app/desktop/DesktopApp.h"
#include "app/headless/CommandLine.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/StopSignals.h"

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
        if (options.mode == app::AppMode::Desktop)
        {
            return app::RunDesktop(options);
        }
        const int code = app::RunHeadless(options);
        // Stopped by a signal: everything is torn down by now, so the process can end by it.
        if (const int signal = app::StopSignals::Received(); signal != 0)
        {
            std::fprintf(stderr, "groundbreak: stopped by %s\n", app::StopSignals::Name(signal));
            app::StopSignals::RaiseAgain(signal);
        }
        return code;
    }
    catch (const std::exception& e)
    {
        // Fixed-message misuse errors end the program here, printed as they were raised.
        std::fprintf(stderr, "groundbreak: %s\n", e.what());
        return 1;
    }
}
