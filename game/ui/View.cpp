/*
 * Gives screens a common way to raise their events and turns the back and pause keys into press
 * requests on the button that each screen names through its virtual getters.
 */
#include "game/ui/View.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/events/AbstractGameEvent.h"
#include "game/ui/MenuButton.h"

#include <string>

namespace GameFlow
{

void View::Raise(const std::shared_ptr<AbstractGameEvent>& gameEvent, const char* field)
{
    if (!gameEvent)
    {
        GetWorld().GetLog().Error("screen \"" + GetSceneObject().GetName() + "\": " + field +
                                  " is not set; the button does nothing");
        return;
    }
    gameEvent->Raise();
}

engine::Selectable* View::SelectableOf(const MenuButton* button)
{
    return button ? button->m_Button.Get() : nullptr;
}

void View::RequestPress(const MenuButton* button)
{
    // A screen without such a button yields null, so the key does nothing. The press goes through
    // the navigator instead of raising an event directly.
    if (engine::Selectable* target = SelectableOf(button))
    {
        engine::FocusNavigator::Of(GetWorld()).RequestPress(*target);
    }
}

void View::OnBackKey()
{
    RequestPress(BackButton());
}

void View::OnPauseKey()
{
    RequestPress(PauseButton());
}

} // namespace GameFlow
