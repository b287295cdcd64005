/*
 * Keeps a state's links in the order they were added and polls them in that order, so the first
 * link that validates decides the next state.
 */
#include "game/flow/AbstractState.h"

#include <algorithm>

namespace GameFlow
{

void AbstractState::AddLink(std::shared_ptr<ILink> link)
{
    // Empty and already listed pointers are dropped, so the loops below can dereference each entry
    // and handle each link once.
    if (!link || std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end())
    {
        return;
    }
    m_Links.push_back(std::move(link));
}

void AbstractState::RemoveLink(const ILink* link)
{
    const auto it =
        std::find_if(m_Links.begin(), m_Links.end(), [&](const auto& l) { return l.get() == link; });
    if (it != m_Links.end())
    {
        m_Links.erase(it);
    }
}

void AbstractState::RemoveAllLinks()
{
    m_Links.clear();
}

bool AbstractState::ValidateLinks(IState*& nextState)
{
    for (const auto& link : m_Links)
    {
        if (link->Validate(nextState))
        {
            return true;
        }
    }
    // A link that declined may have written to nextState, so it is cleared before failure is
    // reported.
    nextState = nullptr;
    return false;
}

void AbstractState::EnableLinks()
{
    for (const auto& link : m_Links)
    {
        link->Enable();
    }
}

void AbstractState::DisableLinks()
{
    for (const auto& link : m_Links)
    {
        link->Disable();
    }
}

} // namespace GameFlow
