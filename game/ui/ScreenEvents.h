#pragma once

#include <memory>

namespace GameFlow
{

class AbstractGameEvent;

/// The game events the screens raise: continue (start, next, play again, resume), back (level
/// select back, main menu, quit, the battle screen's home button) and pause.
struct ScreenEvents
{
    std::shared_ptr<AbstractGameEvent> continueEvent; ///< moves the flow forward
    std::shared_ptr<AbstractGameEvent> backEvent;     ///< moves the flow back towards the menu
    std::shared_ptr<AbstractGameEvent> pauseEvent;    ///< pauses a match
};

} // namespace GameFlow
