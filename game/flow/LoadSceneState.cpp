/*
 * Runs a scene load as a nested task and turns the controller's error text into a flag that links
 * can ask for after the task ends.
 */
#include "game/flow/LoadSceneState.h"

#include "engine/scene/TaskRunner.h"
#include "engine/scene/World.h"
#include "game/flow/SceneController.h"

namespace GameFlow
{

LoadSceneState::LoadSceneState(SceneController& sceneController, std::string scene,
                               std::function<void()> onLoadCompleted)
    : m_Scene(std::move(scene)), m_SceneController(&sceneController),
      m_OnLoadCompleted(std::move(onLoadCompleted))
{
    // Uses the member because the parameter has already been moved from.
    SetName("LoadSceneState: " + m_Scene);
}

engine::Task LoadSceneState::Execute()
{
    engine::TaskRunner& runner = engine::TaskRunner::Get(m_SceneController->World());
    // Cleared on each run, so an earlier failure does not mark a retry as failed.
    m_LoadFailed = false;
    co_await engine::WaitForTask{runner.StartTask(m_SceneController->LoadScene(m_Scene))};
    // The controller reports failure through its error text, which is empty after a successful
    // load.
    if (!m_SceneController->LastLoadError().empty())
    {
        m_LoadFailed = true;
        m_SceneController->World().GetLog().Error("the level \"" + m_Scene +
                                                  "\" could not be loaded; back to the main menu");
        co_return;
    }
    if (m_OnLoadCompleted)
    {
        m_OnLoadCompleted();
    }
}

} // namespace GameFlow
