/*
 * Swaps level scenes on top of one permanent scene by chaining small tasks on the world's runner.
 * The last-scene handle ties them together: loading sets it, unloading reads it, and it is not
 * cleared after an unload, so its validity tells whether a level is still loaded.
 */
#include "game/flow/SceneController.h"

#include "engine/core/FatalError.h"
#include "engine/scene/TaskRunner.h"
#include "engine/scene/World.h"

namespace GameFlow
{

namespace
{
constexpr const char* kSceneIsInvalid = "scene is invalid!";

engine::TaskHandle RunOnRunner(engine::World& world, engine::Task task)
{
    return engine::TaskRunner::Get(world).StartTask(std::move(task));
}
} // namespace

SceneController::SceneController(engine::World& world, engine::SceneHandle neverUnloadScene)
    : m_World(world), m_LastScene(neverUnloadScene), m_NeverUnloadScene(neverUnloadScene)
{
}

engine::Task SceneController::LoadScene(std::string scenePath)
{
    if (scenePath.empty())
    {
        throw engine::FatalError(kSceneIsInvalid);
    }
    // The unload is awaited to its end first, so the old and new level are not loaded side by
    // side.
    co_await engine::WaitForTask{RunOnRunner(m_World, UnloadLastScene())};
    co_await engine::WaitForTask{RunOnRunner(m_World, LoadSceneAdditive(std::move(scenePath)))};
}

engine::Task SceneController::LoadNewScene(std::string sceneName)
{
    if (sceneName.empty())
    {
        throw engine::FatalError(kSceneIsInvalid);
    }
    // Creating an empty scene is immediate, so only the unload has to be awaited.
    co_await engine::WaitForTask{RunOnRunner(m_World, UnloadLastScene())};
    LoadNewSceneAdditive(sceneName);
}

engine::Task SceneController::UnloadScene(engine::SceneHandle scene)
{
    if (!m_World.Scenes().IsValid(m_LastScene))
    {
        co_return;
    }
    const engine::AsyncOperation op = m_World.Scenes().UnloadSceneAsync(scene);
    while (!op.IsDone())
    {
        co_await engine::NextFrame{};
    }
}

engine::Task SceneController::LoadSceneAdditive(std::string scenePath)
{
    // Cleared at the start, so the text describes this load and not an earlier one.
    m_LastLoadError.clear();
    const engine::AsyncOperation op = m_World.Scenes().LoadSceneAsync(scenePath);
    while (!op.IsDone())
    {
        co_await engine::NextFrame{};
    }
    // A finished load can still have no scene, if it was unloaded meanwhile; both cases set the
    // error and leave the last-scene handle alone.
    engine::Scene* scene = op.Failed() ? nullptr : m_World.Scenes().GetSceneByPath(scenePath);
    if (!scene)
    {
        m_LastLoadError =
            op.Failed() ? op.Error() : "scene \"" + scenePath + "\" was unloaded while it loaded";
        co_return;
    }
    m_LastScene = scene->GetHandle();
    m_World.Scenes().SetActiveScene(m_LastScene);
}

void SceneController::LoadNewSceneAdditive(const std::string& sceneName)
{
    engine::Scene& scene = m_World.Scenes().CreateScene(sceneName);
    m_LastScene = scene.GetHandle();
    m_World.Scenes().SetActiveScene(m_LastScene);
}

engine::Task SceneController::UnloadLastScene()
{
    // Both handles are equal until the first load, so the first LoadScene unloads nothing.
    if (m_LastScene == m_NeverUnloadScene)
    {
        co_return;
    }
    co_await engine::WaitForTask{RunOnRunner(m_World, UnloadScene(m_LastScene))};
}

} // namespace GameFlow
