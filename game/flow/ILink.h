#pragma once

namespace GameFlow
{

class IState;

/// A way out of a state: says whether the flow may move on and to which state.
class ILink
{
public:
    virtual ~ILink() = default;

    /// out-param `nextState`: where the flow goes when this returns true (null otherwise).
    virtual bool Validate(IState*& nextState) = 0;
    /// Starts listening for whatever the link waits for (nothing by default).
    virtual void Enable() {}
    /// Stops listening (nothing by default).
    virtual void Disable() {}
};

} // namespace GameFlow
