/*
 * Turns key press requests into finger presses: one call puts the finger down, the next lifts it.
 */
#include "engine/ui/FocusPresser.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"

namespace engine
{

FocusPresser::FocusPresser() : m_Finger(InputSystem::kKeyPointerId) {}

void FocusPresser::AfterFrame(World& world)
{
    FocusNavigator* nav = world.FindService<FocusNavigator>();
    if (Selectable* asked = nav ? nav->TakePressRequest() : nullptr)
    {
        // Stored before the lift, so a request arriving mid-press is kept for the following call.
        m_Waiting = asked;
    }
    if (m_Finger.IsDown())
    {
        m_Finger.Up(world);
        return;
    }
    if (Selectable* target = m_Waiting.Get())
    {
        m_Waiting.Reset();
        m_Finger.DownOn(world, *target);
    }
}

} // namespace engine
