#pragma once

#include "game/flow/AbstractState.h"

namespace GameFlow
{

class SceneController;

/// A state whose task unloads the scene loaded last (never the boot scene). Ownership: borrows
/// the scene controller.
class UnloadLastSceneState : public AbstractState
{
public:
    /// A state unloading through `sceneController`.
    explicit UnloadLastSceneState(SceneController& sceneController) : m_SceneController(&sceneController) {}

    engine::Task Execute() override;

private:
    SceneController* m_SceneController;
};

} // namespace GameFlow
