#pragma once

#include "game/events/AbstractGameEvent.h"

namespace GameFlow
{

/// A game event that carries nothing: the flow's continue, back and pause signals. Ownership: a
/// data asset (content/events/).
class FlowEvent : public AbstractGameEvent
{
public:
    /// Nothing to reset.
    void Reset() override {}
};

} // namespace GameFlow
