/*
 * Reads the screen-wide keys each frame, applies F11 itself and hands back or pause to the current
 * view.
 */
#include "game/ui/ScreenKeys.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

namespace GameFlow
{

namespace
{
bool TakeAny(engine::InputSystem& input, std::initializer_list<engine::Key> keys)
{
    bool taken = false;
    for (engine::Key key : keys)
    {
        // `|=` does not short-circuit, so every key in the list is consumed even after one was
        // found pressed.
        taken |= input.ConsumeKeyPress(key);
    }
    return taken;
}
} // namespace

void ScreenKeys::Update()
{
    engine::World& world = GetWorld();
    engine::InputSystem& input = engine::InputSystem::Of(world);
    using engine::Key;
    const bool back = TakeAny(input, {Key::Escape, Key::Backspace, Key::PadB, Key::PadBack});
    const bool pause = TakeAny(input, {Key::P, Key::PadStart});
    if (TakeAny(input, {Key::F11}))
    {
        if (SaveManager* save = SaveManager::Instance(world))
        {
            save->SetFullscreen(!save->Fullscreen());
        }
    }
    // Comes after the keys are read: F11 works without a view, and back or pause presses are then
    // dropped, not kept for later.
    const UIManager* ui = UIManager::Registered(world);
    View* view = ui ? ui->CurrentView() : nullptr;
    if (!view)
    {
        return;
    }
    if (back)
    {
        view->OnBackKey();
    }
    else if (pause)
    {
        view->OnPauseKey();
    }
}

} // namespace GameFlow
