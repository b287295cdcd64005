/*
 * Runs the load and unload tasks of SceneController to their end in a test world, then compares
 * the loaded scenes, in order, and the active one with the expected names. The fixture registers
 * builders for two level paths, creates the Boot scene and hands its handle to the controller; the
 * tests start their tasks through RunToEnd, which steps the harness. The rules they hold: Boot
 * stays loaded, at most one other scene stands beside it once a task has ended, and the old scene
 * goes before the new one loads.
 */
#include "game/flow/SceneController.h"

#include "engine/core/FatalError.h"
#include "engine/scene/TaskRunner.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::testing::Harness;
using GameFlow::SceneController;

class FlowSceneController : public ::testing::Test
{
protected:
    FlowSceneController()
    {
        for (const char* path : {"levels/a", "levels/b"})
        {
            // Builders let both paths load without content files. No builder is registered for
            // levels/missing, which the last test relies on.
            m_Harness.GetWorld().Scenes().RegisterBuilder(path,
                                                          [](engine::Scene& scene)
                                                          {
                                                              scene.CreateObject("Ground");
                                                              return engine::Status::Ok();
                                                          });
        }
    }

    // Runs `task` on the task runner until it finishes; false when it did not within `frames`.
    bool RunToEnd(engine::Task task, int frames = 30)
    {
        engine::TaskRunner& runner = engine::TaskRunner::Get(m_Harness.GetWorld());
        const engine::TaskHandle handle = runner.StartTask(std::move(task));
        // True says only that the task has ended, not that a scene was loaded: the run for
        // levels/missing returns true as well.
        return m_Harness.StepUntil([&] { return !m_Harness.GetWorld().Tasks().IsRunning(handle); }, frames);
    }

    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (const auto& scene : m_Harness.GetWorld().Scenes().GetLoadedScenes())
        {
            // A scene without a path is listed by its name, so Boot and loaded levels can stand in
            // one list.
            names.push_back(scene->GetPath().empty() ? scene->GetName() : scene->GetPath());
        }
        return names;
    }
    std::string ActiveName() const
    {
        const engine::Scene* active = m_Harness.GetWorld().Scenes().GetActiveScene();
        return active->GetPath().empty() ? active->GetName() : active->GetPath();
    }

    // The order of these members matters: m_Boot is created in the harness's world and
    // m_Controller takes the handle of m_Boot. mutable gives the const helpers above non-const
    // access to the harness.
    mutable Harness m_Harness;
    engine::Scene& m_Boot = m_Harness.GetWorld().Scenes().CreateScene("Boot");
    SceneController m_Controller{m_Harness.GetWorld(), m_Boot.GetHandle()};
};

TEST_F(FlowSceneController, UnloadingRightAfterConstructionKeepsTheBootScene)
{
    // Nothing has been loaded yet, so the unload must end without taking Boot for the last level.
    ASSERT_TRUE(RunToEnd(m_Controller.UnloadLastScene()));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Boot"});
}

TEST_F(FlowSceneController, LoadingALevelReplacesThePreviousOneAndMakesItActive)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "levels/a"}));
    EXPECT_EQ(ActiveName(), "levels/a");
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/b")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "levels/b"}));
    EXPECT_EQ(ActiveName(), "levels/b");
}

TEST_F(FlowSceneController, ReloadingTheSameLevelUnloadsTheOldCopyFirst)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    // Both copies have the same path, so the list of names could not show that a reload took
    // place; the old handle can.
    const engine::SceneHandle first = m_Controller.LastScene();
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    EXPECT_FALSE(m_Harness.GetWorld().Scenes().IsValid(first));
    EXPECT_NE(m_Controller.LastScene(), first);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "levels/a"}));
}

TEST_F(FlowSceneController, ASecondUnloadAfterALoadDoesNothing)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    ASSERT_TRUE(RunToEnd(m_Controller.UnloadLastScene()));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Boot"});
    EXPECT_EQ(ActiveName(), "Boot");
    // The controller keeps the handle of the scene it unloaded, so the next unload meets a handle
    // that is no longer valid and must accept it.
    EXPECT_FALSE(m_Harness.GetWorld().Scenes().IsValid(m_Controller.LastScene()))
        << "stale until the next load";
    // The limit of one frame shows that the task does not wait for an unload.
    ASSERT_TRUE(RunToEnd(m_Controller.UnloadLastScene(), 1)) << "finishes at once";
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Boot"});
}

TEST_F(FlowSceneController, ANewEmptySceneReplacesTheLevel)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    // Sandbox has no builder, so the name alone must be enough for LoadNewScene.
    ASSERT_TRUE(RunToEnd(m_Controller.LoadNewScene("Sandbox")));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "Sandbox"}));
    EXPECT_EQ(ActiveName(), "Sandbox");
}

// Chooses which of the two load methods receives the empty string; the name becomes the suffix of
// the test.
struct InvalidCase
{
    const char* name;
    bool newScene;
};

class FlowSceneControllerInvalid : public FlowSceneController,
                                   public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(FlowSceneControllerInvalid, AnEmptyPathFailsBeforeAnythingIsUnloaded)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    try
    {
        // The error may leave the call that creates the task or the steps that run it; the try
        // block covers both.
        RunToEnd(GetParam().newScene ? m_Controller.LoadNewScene("") : m_Controller.LoadScene(""));
        FAIL() << "no error";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "scene is invalid!");
    }
    // Three more frames give an unload that was wrongly started time to show in the list.
    m_Harness.Step(3);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Boot", "levels/a"}));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowSceneControllerInvalid,
                         ::testing::Values(InvalidCase{"LoadScene", false},
                                           InvalidCase{"LoadNewScene", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowSceneController, AnUnknownScenePathLoadsNothingAndKeepsTheEnginesMessage)
{
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/a")));
    // Set up after the good load, so that its entries come from the failing one.
    engine::LogCapture capture(m_Harness.GetWorld().GetLog());
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/missing")));
    // Unlike an empty path, an unknown one throws nothing: the task ends normally and the failure
    // is read from LastLoadError.
    EXPECT_NE(m_Controller.LastLoadError().find("levels/missing"), std::string::npos)
        << m_Controller.LastLoadError();
    EXPECT_FALSE(capture.Entries().empty()) << "the engine reports the failure";
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Boot"}) << "the level before was unloaded first";
    EXPECT_EQ(ActiveName(), "Boot");
    ASSERT_TRUE(RunToEnd(m_Controller.LoadScene("levels/b")));
    // A load that succeeds clears the message of the failed one.
    EXPECT_TRUE(m_Controller.LastLoadError().empty());
}

} // namespace
