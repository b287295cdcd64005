#include "engine/platform/GlDriverPreload.h"

#include <gtest/gtest.h>

namespace
{

using engine::GlDriverPreload;

// Where the driver is looked for: Mesa's own override first (its first folder), else the dri
// folder beside libGL; nothing with the proprietary driver or nowhere to look.
TEST(GlDriverPreload, LooksForMesasDriverWhereMesaWould)
{
    struct Case
    {
        const char* driversPath;
        const char* libGlFolder;
        bool nvidia;
        const char* expected; // nullptr: nothing to load
    };
    const Case cases[] = {
        {"", "/usr/lib/x86_64-linux-gnu", false, "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        {"/opt/mesa/dri", "/usr/lib64", false, "/opt/mesa/dri/swrast_dri.so"},
        {"/opt/a:/opt/b", "/usr/lib64", false, "/opt/a/swrast_dri.so"},
        {":/opt/b", "/usr/lib64", false, "/usr/lib64/dri/swrast_dri.so"},
        {"", "", false, nullptr},
        {"", "/usr/lib64", true, nullptr},
        {"/opt/mesa/dri", "/usr/lib64", true, nullptr},
    };
    for (const Case& c : cases)
    {
        const auto file = GlDriverPreload::MesaDriverFile(c.driversPath, c.libGlFolder, c.nvidia);
        if (c.expected == nullptr)
        {
            EXPECT_FALSE(file.has_value()) << c.driversPath << " | " << c.libGlFolder;
        }
        else
        {
            ASSERT_TRUE(file.has_value()) << c.driversPath << " | " << c.libGlFolder;
            EXPECT_EQ(file->string(), c.expected);
        }
    }
}

// Started and dropped at once, and started without a driver to find: neither fails nor hangs.
TEST(GlDriverPreload, EndsCleanlyWhateverItFinds)
{
    {
        const GlDriverPreload preload = GlDriverPreload::Start();
    }
    ::setenv("LIBGL_DRIVERS_PATH", "/nonexistent-folder", 1);
    {
        const GlDriverPreload preload = GlDriverPreload::Start();
    }
    ::unsetenv("LIBGL_DRIVERS_PATH");
}

} // namespace
