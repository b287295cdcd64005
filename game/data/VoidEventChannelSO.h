#pragma once

#include "engine/core/Signal.h"
#include "game/data/DescriptionSO.h"

/// A notice without payload shared through an asset: whoever holds the same asset talks to
/// each other. A raise calls the handlers subscribed when it began, in subscription order; a
/// notice raised while nobody listens is lost. Listeners subscribe when enabled and remove the
/// same handler when disabled. Ownership: a data asset; the subscriber list is run-time state.
class VoidEventChannelSO : public DescriptionSO
{
public:
    /// The subscribers: `OnEventRaised.Connect<&T::Handler>(this)` / `Disconnect<…>(this)`.
    engine::Signal<> OnEventRaised;

    /// Calls every subscribed handler.
    void RaiseEvent() { OnEventRaised.Raise(); }
};
