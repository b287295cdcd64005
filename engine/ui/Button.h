#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine
{

/// A pressable button: a finger that goes down on it and comes up over it clicks it.
/// Ownership: a component; listeners of Clicked disconnect before they go.
class Button : public Selectable
{
public:
    /// Raised on every click.
    Signal<> Clicked;

    /// Clicks it from code (bots, keyboard shortcuts) if it is interactable and live; returns
    /// whether it clicked.
    bool Click();

protected:
    void OnReleased(const Finger& finger, bool releasedOver) override;
};

} // namespace engine
