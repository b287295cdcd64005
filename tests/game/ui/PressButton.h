#pragma once

#include "engine/testing/Harness.h"
#include "game/ui/ButtonPress.h"
#include "game/ui/MenuButton.h"

namespace gbtest
{

/// Presses a button like a finger (GameFlow::ButtonPress) on the harness's frame loop; false
/// when the button is not on screen.
inline bool PressButton(engine::testing::Harness& harness, const GameFlow::MenuButton& button)
{
    return GameFlow::ButtonPress::Press(harness.GetWorld(), button, [&] { harness.Step(); });
}

} // namespace gbtest
