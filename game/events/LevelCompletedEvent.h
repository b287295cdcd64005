#pragma once

#include "game/events/AbstractGameEvent.h"

namespace GameFlow
{

/// A level was won. A game event without state.
class LevelCompletedEvent : public AbstractGameEvent
{
public:
    /// Nothing to reset.
    void Reset() override {}
};

} // namespace GameFlow
