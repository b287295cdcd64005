#pragma once

#include "engine/scene/Task.h"

#include <memory>

namespace GameFlow
{

class ILink;

/// A state of the game flow: entered, then its frame task runs, then its links are asked in
/// order where the flow goes next; exited when the machine moves on. Ownership: states are
/// owned by whoever builds the graph (the sequence manager); links are shared by the states
/// that list them and name their next state without owning it.
class IState
{
public:
    virtual ~IState() = default;

    /// Called when the state becomes current, before its task starts.
    virtual void Enter() = 0;
    /// The state's frame task (it runs on the world's task runner).
    virtual engine::Task Execute() = 0;
    /// Called once when the machine leaves the state.
    virtual void Exit() = 0;
    /// Appends `link` unless that same link is already listed.
    virtual void AddLink(std::shared_ptr<ILink> link) = 0;
    /// Removes `link` when listed.
    virtual void RemoveLink(const ILink* link) = 0;
    /// Removes every link.
    virtual void RemoveAllLinks() = 0;
    /// out-param `nextState`: the next state of the first link (in list order) that says the
    /// flow may move on; returns false (and null) when none does.
    virtual bool ValidateLinks(IState*& nextState) = 0;
    /// Enables every link in list order.
    virtual void EnableLinks() = 0;
    /// Disables every link in list order.
    virtual void DisableLinks() = 0;
};

} // namespace GameFlow
