#pragma once

#include "game/flow/ILink.h"

namespace GameFlow
{

/// A link that always lets the flow move on to its next state. Ownership: names its next state
/// without owning it (the graph's owner keeps both alive).
class Link : public ILink
{
public:
    /// A link to `nextState`.
    explicit Link(IState* nextState) : m_NextState(nextState) {}

    bool Validate(IState*& nextState) override
    {
        nextState = m_NextState;
        return true;
    }

private:
    IState* m_NextState;
};

} // namespace GameFlow
