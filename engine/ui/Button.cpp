/*
 * Raises Clicked from two paths: a finger released over the button, or Click, which tests the
 * button's state itself.
 */
#include "engine/ui/Button.h"

namespace engine
{

bool Button::Click()
{
    if (!IsInteractable() || !IsActiveAndEnabled())
    {
        return false;
    }
    Clicked.Raise();
    return true;
}

void Button::OnReleased(const Finger& finger, bool releasedOver)
{
    (void)finger;
    if (releasedOver)
    {
        Clicked.Raise();
    }
}

} // namespace engine
