#pragma once

#include "game/flow/AbstractState.h"

#include <functional>
#include <string>

namespace GameFlow
{

class SceneController;

/// A state that replaces the level scene: its task runs the scene controller's LoadScene of
/// `m_Scene` to the end, then the completion action (when set). A load that failed skips the
/// action, logs which scene could not be loaded and is reported by LoadFailed() until the next
/// load (a LoadFailedLink leads away from it). Named "LoadSceneState: " followed by the scene
/// path. Ownership: borrows the scene controller (owned by the sequence
/// manager that also owns this state).
class LoadSceneState : public AbstractState
{
public:
    /// A state loading `scene` through `sceneController`, then running `onLoadCompleted`.
    LoadSceneState(SceneController& sceneController, std::string scene,
                   std::function<void()> onLoadCompleted = {});

    engine::Task Execute() override;

    /// The scene path it loads.
    const std::string& Scene() const { return m_Scene; }
    /// True when the last load of this state failed.
    bool LoadFailed() const { return m_LoadFailed; }

private:
    std::string m_Scene;
    SceneController* m_SceneController;
    std::function<void()> m_OnLoadCompleted;
    bool m_LoadFailed = false;
};

} // namespace GameFlow
