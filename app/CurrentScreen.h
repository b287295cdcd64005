#pragma once

#include "engine/scene/World.h"
#include "game/ui/UIManager.h"

namespace app
{

/// The game's current screen if it is a T, else null (also before the UI exists).
template <typename T>
T* CurrentScreen(const engine::World& world)
{
    const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world);
    return ui ? dynamic_cast<T*>(ui->CurrentView()) : nullptr;
}

} // namespace app
