/*
 * Checks how a component's coroutine tasks and delayed calls run against the frame loop. A Worker
 * writes to a Journal that stamps the frame number on its entries, so a test compares both what
 * ran and when. Tests move the world on with Harness::Step. A task started between two steps runs
 * at once up to its first wait and goes on inside later steps, until it ends, throws, is stopped,
 * or its component is disabled or destroyed.
 */
#include "engine/core/FatalError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TaskRunner.h"
#include "engine/scene/World.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using engine::Component;
using engine::NextFrame;
using engine::Task;
using engine::TaskHandle;
using engine::WaitForSeconds;
using engine::WaitForTask;
using engine::testing::Harness;

// An entry is the text, an at sign and the frame count at the moment of the call, so "b" added in
// frame 2 is kept as "b@2".
struct Journal
{
    std::vector<std::string> lines;
    void Add(const std::string& s, const engine::World& w)
    {
        lines.push_back(s + "@" + std::to_string(w.Time().FrameCount()));
    }
};

class Worker : public Component
{
public:
    explicit Worker(Journal& j) : m_J(j) {}

    // Needs two resumes to finish: "a" is written by the start itself, "b" and "c" by the two
    // frames after it.
    Task Frames()
    {
        m_J.Add("a", GetWorld());
        co_await NextFrame{};
        m_J.Add("b", GetWorld());
        co_await NextFrame{};
        m_J.Add("c", GetWorld());
    }
    Task Seconds(float s)
    {
        co_await WaitForSeconds{s};
        m_J.Add("waited", GetWorld());
    }
    Task Outer(TaskHandle inner)
    {
        co_await WaitForTask{inner};
        m_J.Add("outer", GetWorld());
    }
    // The wait comes first so that the error leaves a later resume inside the frame, not the
    // StartTask call.
    Task Throws()
    {
        co_await NextFrame{};
        throw engine::FatalError("scene is invalid!");
    }
    void Timer() { m_J.Add("timer", GetWorld()); }

private:
    // Held by reference, so the journal has to stay alive as long as a task or delayed call may
    // still write to it.
    Journal& m_J;
};

TEST(SceneTasks, NextFrameResumesOncePerFrameAfterStartingSynchronously)
{
    Journal j;
    Harness h;
    Worker& w = h.GetScene().CreateObject("w").AddComponent<Worker>(j);
    h.Step();                   // frame 1
    w.StartTask(w.Frames());    // runs to the first wait at once, between frames
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a@1"}));
    // The steps reach frames 2, 3 and 4, but the task ends in frame 3, so the last one adds no
    // entry.
    h.Step(3);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a@1", "b@2", "c@3"}));
}

TEST(SceneTasks, WaitForSecondsCountsGameTimeAndPausesAtTimeScaleZero)
{
    struct Case
    {
        float wait;
        float timeScale;
        int frames;       // frames run at 0.1 s each
        bool expectDone;
    };
    // A frame adds 0.1 s times the scale. At scale 1 a wait of 0.5 s takes 5 frames, at scale 0.5
    // it takes 10, and at scale 0 even 50 frames bring it no nearer. A wait of zero is over after
    // one frame.
    const Case cases[] = {
        {0.5f, 1.0f, 4, false}, {0.5f, 1.0f, 5, true}, {0.0f, 1.0f, 1, true}, {0.5f, 0.0f, 50, false},
        {0.5f, 0.5f, 9, false}, {0.5f, 0.5f, 10, true},
    };
    for (const Case& c : cases)
    {
        Journal j;
        Harness h;
        h.SetFrameDelta(0.1f);
        h.GetWorld().Time().SetTimeScale(c.timeScale);
        Worker& w = h.GetScene().CreateObject("w").AddComponent<Worker>(j);
        w.StartTask(w.Seconds(c.wait));
        h.Step(c.frames);
        EXPECT_EQ(!j.lines.empty(), c.expectDone) << "wait " << c.wait << " scale " << c.timeScale << " frames "
                                                  << c.frames;
    }
}

TEST(SceneTasks, WaitingForATaskResumesWhenItEndsAndStopsWhenItIsStopped)
{
    Journal j;
    Harness h;
    Worker& w = h.GetScene().CreateObject("w").AddComponent<Worker>(j);
    const TaskHandle inner = w.StartTask(w.Frames());
    // Frames wrote "a" in frame 0 and ends in frame 2, which is where "outer" has to appear.
    w.StartTask(w.Outer(inner));
    h.Step(2);
    EXPECT_EQ(j.lines.back(), "outer@2") << "the waiter resumes in the frame the awaited task ends";

    Journal j2;
    Worker& w2 = h.GetScene().CreateObject("w2").AddComponent<Worker>(j2);
    TaskHandle inner2 = w2.StartTask(w2.Frames());
    const TaskHandle outer2 = w2.StartTask(w2.Outer(inner2));
    // Stopping the awaited task stops its waiter as well, and at once: the check comes before
    // another step. Only the "a" from the start in frame 2 is left in the journal.
    w2.StopTask(inner2);
    EXPECT_FALSE(h.GetWorld().Tasks().IsRunning(outer2));
    h.Step(5);
    EXPECT_EQ(j2.lines, (std::vector<std::string>{"a@2"}));
}

TEST(SceneTasks, TasksStopWhenTheirComponentIsDisabledOrDestroyed)
{
    Journal j;
    Harness h;
    engine::SceneObject& obj = h.GetScene().CreateObject("w");
    Worker& w = obj.AddComponent<Worker>(j);
    const TaskHandle t = w.StartTask(w.Frames());
    w.SetEnabled(false);
    EXPECT_FALSE(h.GetWorld().Tasks().IsRunning(t));
    h.Step(3);
    // The one entry is the "a" written by the start; the three frames after the disabling add
    // nothing.
    EXPECT_EQ(j.lines.size(), 1u);

    w.SetEnabled(true);
    const TaskHandle t2 = w.StartTask(w.Frames());
    // Disabling was checked without a step, but a destroyed object goes only at the end of a
    // frame, so one has to run first.
    h.GetWorld().Destroy(obj);
    h.Step();
    EXPECT_FALSE(h.GetWorld().Tasks().IsRunning(t2));
    EXPECT_EQ(h.GetWorld().Tasks().RunningCount(), 0u);
}

TEST(SceneTasks, AFailureInsideATaskReachesTheFrameLoop)
{
    Journal j;
    Harness h;
    Worker& w = h.GetScene().CreateObject("w").AddComponent<Worker>(j);
    w.StartTask(w.Throws());
    try
    {
        h.Step();
        FAIL() << "expected the task's error";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "scene is invalid!");
    }
    // A task that threw has ended too, so the runner no longer counts it.
    EXPECT_EQ(h.GetWorld().Tasks().RunningCount(), 0u);
}

TEST(SceneTasks, RunnerSurvivesSceneUnloads)
{
    Journal j;
    Harness h;
    engine::TaskRunner& runner = engine::TaskRunner::Get(h.GetWorld());
    EXPECT_EQ(&runner, &engine::TaskRunner::Get(h.GetWorld()));
    (void)h.GetWorld().Scenes().UnloadSceneAsync(h.GetScene().GetHandle());
    h.Step();
    EXPECT_EQ(&runner, &engine::TaskRunner::Get(h.GetWorld()));
    EXPECT_TRUE(runner.IsActiveAndEnabled());
}

TEST(SceneDelayedCalls, FireAfterTheDelayUnlessCancelledAndOnlyWhileAlive)
{
    const engine::StringHash kTimer("Timer");
    Journal j;
    Harness h;
    h.SetFrameDelta(0.1f);
    engine::SceneObject& obj = h.GetScene().CreateObject("w");
    Worker& w = obj.AddComponent<Worker>(j);
    w.Invoke(kTimer, 0.25f, &Worker::Timer);
    EXPECT_TRUE(w.IsInvoking(kTimer));
    // Two frames make 0.2 s, short of the 0.25 s delay; the third makes 0.3 s and fires the call,
    // hence "timer@3".
    h.Step(2);
    EXPECT_TRUE(j.lines.empty());
    h.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"timer@3"}));
    EXPECT_FALSE(w.IsInvoking(kTimer));

    w.Invoke(kTimer, 0.1f, &Worker::Timer);
    w.CancelInvoke(kTimer);
    h.Step(3);
    EXPECT_EQ(j.lines.size(), 1u);

    w.SetEnabled(false);
    w.Invoke(kTimer, 0.1f, &Worker::Timer);
    h.Step(2);
    EXPECT_EQ(j.lines.size(), 2u) << "a disabled component still receives its delayed call";

    w.Invoke(kTimer, 0.25f, &Worker::Timer);
    h.GetWorld().Destroy(obj); // gone at the end of the next frame, before the call is due
    h.Step(3);
    EXPECT_EQ(j.lines.size(), 2u);
    // The pending call is dropped along with its object, not merely skipped when it falls due.
    EXPECT_EQ(h.GetWorld().DelayedCalls().PendingCount(), 0u);
}

} // namespace
