#pragma once

#include "engine/core/Signal.h"
#include "game/data/DescriptionSO.h"

#include <type_traits>

/// A notice carrying one T, shared through an asset (see VoidEventChannelSO for the rules).
/// Scalars and pointers travel by value, larger payloads by const reference, unchanged to
/// every handler. Constructed only through a typed channel class. Ownership: a data asset.
template <typename T>
class GenericEventChannelSO : public DescriptionSO
{
public:
    /// How handlers receive the payload.
    using Parameter = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

    /// The subscribers: `OnEventRaised.Connect<&L::Handler>(this)` with `void Handler(Parameter)`.
    engine::Signal<Parameter> OnEventRaised;

    /// Calls every subscribed handler with `parameter`.
    void RaiseEvent(Parameter parameter) { OnEventRaised.Raise(parameter); }

protected:
    GenericEventChannelSO() = default;
};
