/*
 * Hands the controller's unload to the world's persistent task runner and waits for it, so the
 * state finishes only after the unload has.
 */
#include "game/flow/UnloadLastSceneState.h"

#include "engine/scene/TaskRunner.h"
#include "game/flow/SceneController.h"

namespace GameFlow
{

engine::Task UnloadLastSceneState::Execute()
{
    engine::TaskRunner& runner = engine::TaskRunner::Get(m_SceneController->World());
    co_await engine::WaitForTask{runner.StartTask(m_SceneController->UnloadLastScene())};
}

} // namespace GameFlow
