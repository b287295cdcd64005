#include "app/CommandLine.h"
#include "app/DesktopApp.h"
#include "app/HeadlessApp.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/flow/HeadlessRunner.h"

#include <cstdio>
#include <exception>
#include <memory>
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
        if (options.headless)
        {
            GameFlow::HeadlessRunOptions run;
            run.seed = options.seed;
            run.level = options.level.value_or(0);
            if (!options.dataDir.empty())
            {
                run.dataDirectory = options.dataDir;
            }
            std::unique_ptr<AutoplayBot> bot;
            if (options.autoplay)
            {
                // Made on the first match frame: the runner owns the world.
                run.drivePlayer = [&bot, seed = options.seed](engine::World& world)
                {
                    if (!bot)
                    {
                        AutoplaySettings play;
                        play.seed = seed;
                        bot = std::make_unique<AutoplayBot>(world, play);
                    }
                    bot->BeforeFrame();
                };
            }
            return GameFlow::HeadlessRunner::RunAndPrint(run);
        }
        return app::RunDesktop(options);
    }
    catch (const std::exception& e)
    {
        // Fixed-message misuse errors end the program here, printed as they were raised.
        std::fprintf(stderr, "groundbreak: %s\n", e.what());
        return 1;
    }
}
