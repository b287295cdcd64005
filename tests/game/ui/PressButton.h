#pragma once

#include "engine/testing/Harness.h"
#include "engine/ui/FingerPress.h"
#include "game/ui/MenuButton.h"

namespace gbtest
{

/// Presses a button like a finger (engine::FingerPress: down one frame, up the next) on a bare
/// harness's frame loop, for the screens' unit tests; false when the button is not on screen.
inline bool PressButton(engine::testing::Harness& harness, const GameFlow::MenuButton& button)
{
    engine::FingerPress finger(7);
    if (!finger.DownOn(harness.GetWorld(), button))
    {
        return false;
    }
    harness.Step();
    finger.Up(harness.GetWorld());
    harness.Step();
    return true;
}

} // namespace gbtest
