#pragma once

#include "game/events/AbstractGameEvent.h"

namespace GameFlow
{

/// A level was lost. A game event without state.
class LevelLostEvent : public AbstractGameEvent
{
public:
    /// Nothing to reset.
    void Reset() override {}
};

} // namespace GameFlow
