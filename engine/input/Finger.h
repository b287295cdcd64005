#pragma once

#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine
{

/// One finger on the screen (a touch, or the mouse while its button is held), as the touch
/// notices report it. Positions are screen pixels (origin bottom-left, y up). A finger lives
/// from its down to its up; the record handed to a notice is only valid during that notice, so
/// keep the id and look the finger up again (InputSystem::FindFinger) on later frames.
struct Finger
{
    std::int32_t id = 0;         ///< pointer id given by whoever injected the touch
    Vector2 startScreenPosition; ///< where it went down, pixels
    Vector2 screenPosition;      ///< where it is now, pixels
    Vector2 lastScreenPosition;  ///< where it was at the previous notice or frame, pixels
    float startTime = 0.0f;      ///< real (unscaled) seconds of the world when it went down
    float maxTravel = 0.0f;      ///< largest distance from the start seen so far, pixels
    bool startedOverUi = false;  ///< it went down over a UI element (a button, the joystick, a panel)
    bool isDown = true;          ///< false in the finger-up and tap notices
    bool isTap = false;          ///< set in the finger-up notice when the touch counts as a tap
    bool cancelled = false;      ///< set in the finger-up notice when the touch was cancelled, not released

    /// Displacement since the finger went down, pixels.
    Vector2 GetScreenDelta() const { return screenPosition - startScreenPosition; }
};

} // namespace engine
