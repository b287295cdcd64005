#pragma once

#include "game/flow/ILink.h"
#include "game/flow/LoadSceneState.h"

namespace GameFlow
{

/// The way out of a load state whose scene could not be loaded (listed before the link into
/// gameplay). Ownership: names both states without owning them.
class LoadFailedLink : public ILink
{
public:
    /// A link from `load` to `nextState`, valid while the load has failed.
    LoadFailedLink(const LoadSceneState& load, IState* nextState) : m_Load(load), m_NextState(nextState) {}

    bool Validate(IState*& nextState) override
    {
        nextState = m_Load.LoadFailed() ? m_NextState : nullptr;
        return m_Load.LoadFailed();
    }

private:
    const LoadSceneState& m_Load;
    IState* m_NextState;
};

} // namespace GameFlow
