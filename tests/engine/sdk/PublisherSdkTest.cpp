/*
 * Checks the publisher service in a test world: when it tells listeners it is ready, and what
 * becomes of level notices in memory and on disk. Install ties the service to a world and a data
 * directory and has to come before a Boot is added, because Boot looks the service up in Awake,
 * registers itself and then calls Initialize. Readiness arrives one frame later. Level notices are
 * kept in an event list and appended to a file as one JSON object per line. The disk tests prepare
 * that directory before Install, then check that a refused or failed write is logged and leaves
 * existing content alone.
 */
#include "engine/sdk/PublisherSdk.h"

#include "tests/engine/store/PrivateMounts.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using engine::LevelType;
using engine::PublisherSdk;
using engine::testing::Harness;

// A fresh directory per test, removed afterwards.
class SdkRig : public ::testing::Test
{
protected:
    // The process id and test name keep parallel test processes out of each other's way, and the
    // removal clears what an earlier process with the same id may have left. The directory itself
    // is not created here, so a test that puts files there creates it first.
    SdkRig()
    {
        dir = std::filesystem::temp_directory_path() /
              ("gb-sdk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    ~SdkRig() override { std::filesystem::remove_all(dir); }

    // Parses the notices file line by line. A missing file gives an empty list, while a line that
    // is not complete JSON makes parse throw, which fails the test.
    std::vector<nlohmann::json> Lines() const
    {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / PublisherSdk::kAnalyticsFile);
        for (std::string line; std::getline(in, line);)
        {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }

    std::filesystem::path dir;
    Harness h;
};

class Boot : public engine::Component
{
public:
    void Awake() override
    {
        // Find is used unchecked, so the service must already be installed in this world when a
        // Boot is added.
        PublisherSdk* sdk = PublisherSdk::Find(GetWorld());
        // Registered before Initialize, so the listener is in place whenever the ready notice goes
        // out.
        sdk->AddReadyListener<&Boot::OnReady>(this);
        sdk->Initialize();
        initializedAt = GetWorld().Time().FrameCount();
    }
    void OnReady()
    {
        ++ready;
        readyAt = GetWorld().Time().FrameCount();
    }
    int ready = 0;
    // The value -1 marks a frame not yet recorded. A readyAt left at -1 can't pass for
    // initializedAt + 1, since recorded frames are not negative.
    std::int64_t initializedAt = -1;
    std::int64_t readyAt = -1;
};

TEST_F(SdkRig, SdkReportsReadyOnTheNextFrameOnce)
{
    PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir);
    h.Step(); // a running world
    // Awake runs inside AddComponent, so Initialize has been called in frame 1 when this returns;
    // the notice is then due in frame 2.
    auto& boot = h.GetScene().CreateObject("BootLoader").AddComponent<Boot>();
    EXPECT_FALSE(sdk.IsReady());
    EXPECT_EQ(boot.ready, 0) << "never during the call";
    h.Step();
    EXPECT_TRUE(sdk.IsReady());
    EXPECT_EQ(boot.ready, 1);
    EXPECT_EQ(boot.readyAt, boot.initializedAt + 1);
    sdk.Initialize(); // ignored
    // Three more frames give a second notice time to show up, should the repeated Initialize have
    // caused one.
    h.Step(3);
    EXPECT_EQ(boot.ready, 1);
}

TEST_F(SdkRig, SdkReadyInsideAFrameWaitsForTheNextOne)
{
    PublisherSdk::Install(h.GetWorld(), dir);
    h.GetWorld().Scenes().RegisterBuilder("Boot",
                                          [](engine::Scene& s)
                                          {
                                              s.CreateObject("BootLoader").AddComponent<Boot>();
                                              return engine::Status::Ok();
                                          });
    (void)h.GetWorld().Scenes().LoadSceneAsync("Boot");
    h.Step(); // the scene is built (and Initialize called) inside this frame
    // The builder ran inside the step and handed out no reference, so the component has to be
    // looked up in the world.
    const Boot* boot = h.GetWorld().FindComponent<Boot>();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->ready, 0);
    h.Step();
    EXPECT_EQ(boot->ready, 1);
}

TEST_F(SdkRig, SdkLateAndDestroyedListeners)
{
    PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir);
    // A second Install for the same world returns the existing service, even when it names another
    // directory.
    EXPECT_EQ(&PublisherSdk::Install(h.GetWorld(), "/elsewhere"), &sdk) << "installed once";
    engine::SceneObject& goneObject = h.GetScene().CreateObject("gone");
    goneObject.AddComponent<Boot>();           // registers and initialises in Awake
    h.GetWorld().DestroyImmediate(goneObject); // gone before ready is due
    h.Step();
    EXPECT_TRUE(sdk.IsReady()) << "a destroyed listener is skipped (the sanitizers see any call into it)";

    auto& late = h.GetScene().CreateObject("late").AddComponent<Boot>(); // registers after ready
    EXPECT_EQ(late.ready, 0);
    // The service was ready long before, and the Initialize in this Boot's Awake changes nothing;
    // the notice comes from the late registration alone.
    h.Step();
    EXPECT_EQ(late.ready, 1) << "a listener registered after ready hears on the next frame";
}

TEST_F(SdkRig, SdkLevelNoticesGoToMemoryAndJsonLines)
{
    {
        PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir);
        sdk.LevelStarted(LevelType::Regular, 3);
        // The first notice is sent in frame 0; two steps later the second is stamped with frame 2.
        h.Step(2);
        sdk.LevelCompleted(LevelType::Regular, 3);
        ASSERT_EQ(sdk.GetEvents().size(), 2u);
        EXPECT_EQ(sdk.GetEvents()[1].notice, engine::LevelNotice::Completed);
        EXPECT_EQ(sdk.GetEvents()[1].level, 3);
        EXPECT_EQ(sdk.GetEvents()[1].frame, 2);
    }
    {
        Harness second; // a later run appends to the same file
        // Another world gets the same directory, so its line has to follow the two already there,
        // giving three in total.
        PublisherSdk::Install(second.GetWorld(), dir).LevelFailed(LevelType::Regular, 4, "fell off");
    }
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[1]["level_type"], 0);
    // The text member is written even for a notice that has no text, so readers of the file can
    // count on it.
    EXPECT_EQ(lines[1]["text"], "");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 4);
    EXPECT_EQ(lines[2]["text"], "fell off");
    // Only its presence is checked, because the value depends on the clock.
    EXPECT_TRUE(lines[2].contains("utc"));
}

TEST_F(SdkRig, SdkUnwritableDirectoryIsReportedAndNoticesAreKept)
{
    std::filesystem::create_directories(dir);
    // A plain file sits at the path used as the data directory, so that directory can't be
    // created, whatever rights the test runs with.
    std::ofstream(dir / "blocker") << "a file where the directory should be";
    // The capture starts before Install so that an error logged there is seen as well as one from
    // the first notice.
    engine::LogCapture capture(h.GetWorld().GetLog());
    PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir / "blocker");
    sdk.LevelStarted(LevelType::Regular, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "publisher sdk: cannot create the data directory"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "kept in memory only"));
    EXPECT_EQ(sdk.GetEvents().size(), 1u);
}

// The notices file never grows without end: past its cap it becomes the one older file kept,
// and the notices go on in a new one.
TEST_F(SdkRig, SdkNoticesFileIsRotatedAtItsCap)
{
    std::filesystem::create_directories(dir);
    // The newline makes this file 9 bytes smaller than the cap. A notice line is longer than that,
    // so the very first notice forces the rotation.
    std::ofstream(dir / PublisherSdk::kAnalyticsFile)
        << std::string(PublisherSdk::kMaxAnalyticsBytes - 10, 'o') << "\n";
    std::ofstream(dir / (std::string(PublisherSdk::kAnalyticsFile) + ".1")) << "the oldest\n";
    PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir);
    sdk.LevelStarted(LevelType::Regular, 1);
    sdk.LevelCompleted(LevelType::Regular, 1);
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "a new file after the rotation";
    EXPECT_EQ(lines[0]["event"], "level_started");
    // The size tells the two candidates apart: the full file is 9 bytes under the cap, while the
    // older one held only a short line of text.
    EXPECT_EQ(std::filesystem::file_size(dir / (std::string(PublisherSdk::kAnalyticsFile) + ".1")),
              PublisherSdk::kMaxAnalyticsBytes - 9)
        << "the full file is the one kept; the oldest is gone";
}

// A disk that fills up in the middle of a notice: the file keeps its whole lines only.
TEST_F(SdkRig, SdkNoticeThatDoesNotFitLeavesNoPartOfALine)
{
    // Enter and Tmpfs return an empty string on success and otherwise the reason, which becomes
    // the skip message on machines that don't allow such mounts.
    if (const std::string why = gbtest::PrivateMounts::Enter(); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    std::filesystem::create_directories(dir);
    if (const std::string why = gbtest::PrivateMounts::Tmpfs(dir, 64); !why.empty())
    {
        GTEST_SKIP() << why;
    }
    // 4090 bytes of whole lines: a notice's first bytes still fit the file's last page.
    const std::string before = std::string(4089, 'o') + "\n";
    // Written before the filler, so that this file already holds its page when the disk runs full.
    // Its 4090 bytes leave 6 of 4096 free, enough for the start of a notice but not for a whole
    // one.
    std::ofstream(dir / PublisherSdk::kAnalyticsFile) << before;
    {
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The flush hands each block to the file system, so a full disk shows up as a failed
        // stream here and ends the loop.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush())
        {
        }
    }
    engine::LogCapture capture(h.GetWorld().GetLog());
    PublisherSdk& sdk = PublisherSdk::Install(h.GetWorld(), dir);
    sdk.LevelStarted(LevelType::Regular, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "kept in memory only"));
    EXPECT_EQ(sdk.GetEvents().size(), 1u);
    std::ifstream in(dir / PublisherSdk::kAnalyticsFile);
    // Comparing the whole content catches both a leftover piece of the notice and a loss of the
    // earlier lines.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    // A mount point can't be removed, so it has to go before the fixture deletes the directory.
    // The checks above are EXPECT ones, which don't return early and skip this.
    gbtest::PrivateMounts::Unmount(dir);
}

// A link planted where the notices go (by another user, in a shared folder) is refused, and
// its target is never touched.
TEST_F(SdkRig, SdkNeverWritesThroughALinkInPlaceOfItsFile)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "victim") << "keep";
    std::filesystem::create_symlink(dir / "victim", dir / PublisherSdk::kAnalyticsFile);
    engine::LogCapture capture(h.GetWorld().GetLog());
    PublisherSdk::Install(h.GetWorld(), dir).LevelStarted(LevelType::Regular, 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "it is a symbolic link"));
    // "keep" has to survive exactly: an append through the link would lengthen it, and opening the
    // link for a fresh write would empty it.
    std::ifstream victim(dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
}

// Without a data folder the notices go to a private folder of the run, gone with the service.
TEST_F(SdkRig, SdkWithoutADataFolderUsesAPrivateOneAndRemovesIt)
{
    std::filesystem::path folder;
    {
        // A world of its own, not the fixture's h, because it must be destroyed before the check
        // that the folder is gone.
        Harness run;
        PublisherSdk& sdk = PublisherSdk::Install(run.GetWorld());
        folder = sdk.GetAnalyticsPath().parent_path();
        sdk.LevelStarted(LevelType::Regular, 0);
        ASSERT_TRUE(std::filesystem::exists(sdk.GetAnalyticsPath()));
        // The mask drops special bits such as set-group-id, which a folder may inherit, and leaves
        // the nine access bits: full access for the owner, none for group and others.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << "no other user can plant anything there";
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

} // namespace
