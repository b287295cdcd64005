/*
 * Switches between screens by hiding the current one before showing the next, with a stack of
 * handles as the way back.
 */
#include "engine/ui/ScreenNavigator.h"

namespace engine
{

void ScreenNavigator::Show(UiScreen& screen, bool keepInHistory)
{
    if (UiScreen* current = m_Current.Get())
    {
        if (keepInHistory)
        {
            m_History.emplace_back(current);
        }
        current->Hide();
    }
    screen.Show();
    m_Current = &screen;
}

bool ScreenNavigator::GoBack()
{
    while (!m_History.empty())
    {
        UiScreen* previous = m_History.back().Get();
        // Popped before the check, so dead handles are dropped and the loop ends even when no live
        // screen is left.
        m_History.pop_back();
        if (previous)
        {
            Show(*previous, false);
            return true;
        }
    }
    return false;
}

void ScreenNavigator::Reset(const std::vector<UiScreen*>& screens)
{
    for (UiScreen* s : screens)
    {
        s->Hide();
    }
    m_Current.Reset();
    m_History.clear();
}

} // namespace engine
