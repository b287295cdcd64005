#include "app/headless/CommandLine.h"
#include "app/headless/ScriptSteps.h"
#include "app/manual/ManualPage.h"
#include "engine/core/AtomicFile.h"

#include <cstdio>

// Build-time tool: prints groundbreak(6) from the command line's own tables, the ones --help reads.
int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: groundbreak-manual OUTPUT VERSION DATE CONTENT-DIR\n");
        return 2;
    }
    app::ManualPage::Input input{argv[2], argv[3], argv[4], {}, {}};
    for (const app::OptionSpec& spec : app::OptionTable())
    {
        input.options.push_back({spec.name, spec.value ? spec.value : "", spec.help});
    }
    for (const ScriptStepType& step : ScriptSteps::All())
    {
        input.steps.push_back({step.usage, "", step.help});
    }
    // Written whole, so a stopped build never leaves half a page behind.
    if (const engine::Status written = engine::AtomicFile::Write(argv[1], app::ManualPage::Render(input), "manual page");
        !written)
    {
        std::fprintf(stderr, "groundbreak-manual: %s\n", written.Error().c_str());
        return 1;
    }
    return 0;
}
