#pragma once

#include "game/flow/ILink.h"
#include "game/flow/IState.h"

#include <memory>
#include <string>
#include <vector>

namespace GameFlow
{

/// Base of the flow's states: a name for logs and an ordered list of links. Enter and Exit do
/// nothing unless a state supplies them. Ownership: owns its share of its links.
class AbstractState : public IState
{
public:
    /// The name (empty unless set or given by the state's class).
    virtual const std::string& Name() const { return m_Name; }
    /// Renames the state.
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    void Enter() override {}
    void Exit() override {}
    void AddLink(std::shared_ptr<ILink> link) override;
    void RemoveLink(const ILink* link) override;
    void RemoveAllLinks() override;
    bool ValidateLinks(IState*& nextState) override;
    void EnableLinks() final;
    void DisableLinks() final;

    /// The links in the order they were added.
    const std::vector<std::shared_ptr<ILink>>& Links() const { return m_Links; }

protected:
    AbstractState() = default;

    std::vector<std::shared_ptr<ILink>> m_Links;

private:
    std::string m_Name;
};

} // namespace GameFlow
