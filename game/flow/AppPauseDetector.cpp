/*
 * Focus and pause notices both write IsPaused, so the latest one decides it; going to the
 * background raises the event, coming back raises nothing.
 */
#include "game/flow/AppPauseDetector.h"

#include "game/events/AbstractGameEvent.h"

namespace GameFlow
{

void AppPauseDetector::OnApplicationFocus(bool focused)
{
    IsPaused = !focused;
    if (!focused)
    {
        RaisePause();
    }
}

void AppPauseDetector::OnApplicationPause(bool paused)
{
    IsPaused = paused;
    if (paused)
    {
        RaisePause();
    }
}

void AppPauseDetector::RaisePause()
{
    if (m_PauseEvent)
    {
        m_PauseEvent->Raise();
    }
}

} // namespace GameFlow
