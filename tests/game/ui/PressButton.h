#pragma once

#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/MenuButton.h"

namespace gbtest
{

/// Presses a button the way a finger does: down and up at the centre of its rectangle on the
/// screen, one frame each, through the input system and the UI's hit testing (so a popup over
/// the button takes the press instead). Returns false when the button is not on screen.
inline bool PressButton(engine::testing::Harness& harness, const GameFlow::MenuButton& button)
{
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect || !button.GetSceneObject().IsActiveInHierarchy())
    {
        return false;
    }
    engine::UiSystem::Of(harness.GetWorld());
    const engine::Vector2 centre = rect->GetScreenRect().Center();
    engine::InputSystem& input = engine::InputSystem::Of(harness.GetWorld());
    input.PointerDown(7, centre);
    harness.Step();
    input.PointerUp(7, centre);
    harness.Step();
    return true;
}

} // namespace gbtest
