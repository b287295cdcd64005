#include "engine/assets/ContentDirectory.h"

#include "engine/testing/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using engine::ContentDirectory;
using engine::testing::TempDirectory;

struct LookupCase
{
    const char* name;
    std::vector<std::string> folders; ///< made under the temporary root
    std::string executable;           ///< relative to the root
    std::string expected;             ///< relative to the root; empty: not found
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// Trees as the game meets them: an install prefix, a build folder inside the repository, and
// both at once (a prefix that sits under a folder with its own content/).
const LookupCase kCases[] = {
    {"InstalledPrefix", {"usr/bin", "usr/share/groundbreak/content"}, "usr/bin/groundbreak",
     "usr/share/groundbreak/content"},
    {"BuildTreeBelowTheRepository", {"repo/content", "repo/build/asan/app"}, "repo/build/asan/app/groundbreak",
     "repo/content"},
    {"ContentBesideTheExecutable", {"game/content"}, "game/groundbreak", "game/content"},
    {"InstalledWinsOverAStrayFolderAbove",
     {"content", "opt/gb/bin", "opt/gb/share/groundbreak/content"}, "opt/gb/bin/groundbreak",
     "opt/gb/share/groundbreak/content"},
    {"PrefixWithoutItsContentFallsBackToTheTree", {"content", "opt/gb/bin"}, "opt/gb/bin/groundbreak", "content"},
    {"SharedFolderOfAnotherLayoutIsNotContent", {"x/bin", "x/share/groundbreak"}, "x/bin/groundbreak", ""},
};

class ContentLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ContentLookup, FindsTheContentOfTheExecutablesLayout)
{
    const LookupCase& c = GetParam();
    TempDirectory root("gb-content-lookup");
    for (const std::string& folder : c.folders)
    {
        fs::create_directories(root / folder);
    }
    const auto found = ContentDirectory::BesideExecutable(root / c.executable);
    if (c.expected.empty())
    {
        // The temporary folder's own parents may hold a content/; nothing inside the tree counts.
        if (found)
        {
            EXPECT_EQ(fs::relative(found.Value(), root.Path()).begin()->string(), "..") << found.Value();
        }
        return;
    }
    ASSERT_TRUE(found) << found.Error();
    EXPECT_EQ(found.Value(), root / c.expected);
}

INSTANTIATE_TEST_SUITE_P(Trees, ContentLookup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLookupMiss, NamesTheInstalledPlaceAndTheExecutable)
{
    TempDirectory root("gb-content-lookup");
    fs::create_directories(root / "usr/bin");
    const auto found = ContentDirectory::BesideExecutable(root / "usr/bin/groundbreak");
    if (found)
    {
        GTEST_SKIP() << "a folder above the temporary directory holds content/: " << found.Value();
    }
    EXPECT_NE(found.Error().find("GB_CONTENT_DIR"), std::string::npos) << found.Error();
    EXPECT_NE(found.Error().find((root / "usr/share/groundbreak/content").string()), std::string::npos)
        << found.Error();
    EXPECT_NE(found.Error().find((root / "usr/bin/groundbreak").string()), std::string::npos) << found.Error();
}

} // namespace
