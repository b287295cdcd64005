#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace GameFlow
{

class AbstractGameEvent;

/// Turns the app going to the background (minimised, or the window losing focus) into the
/// flow's pause event, so a match in progress stops behind the pause menu. Only gameplay
/// states listen for pause, so this does nothing in the menus. Ownership: a component of the
/// boot scene; the event is a shared asset.
class AppPauseDetector : public engine::Component
{
public:
    std::shared_ptr<AbstractGameEvent> m_PauseEvent; ///< raised on pause (authored)
    bool IsPaused = false;                           ///< true while the app is in the background

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void RaisePause();
};

} // namespace GameFlow
