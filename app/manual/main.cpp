#include "app/headless/CommandLine.h"
#include "app/headless/ScriptSteps.h"
#include "app/manual/ManualPage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace
{

// The page goes through a temporary file renamed into place, so a stopped build never leaves
// half a page behind.
bool WritePage(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
        {
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

} // namespace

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
    if (!WritePage(argv[1], app::ManualPage::Render(input)))
    {
        std::fprintf(stderr, "groundbreak-manual: %s: cannot write the page\n", argv[1]);
        return 1;
    }
    return 0;
}
