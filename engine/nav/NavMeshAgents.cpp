// The agents' half of NavMesh: registration and the queue of sliced path searches.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"

#include <algorithm>

namespace engine
{

// --- agents --------------------------------------------------------------------------------

void NavMesh::Register(NavAgent& agent)
{
    m_Agents.push_back(&agent);
}

void NavMesh::Unregister(NavAgent& agent)
{
    Cancel(agent);
    m_Agents.erase(std::remove(m_Agents.begin(), m_Agents.end(), &agent), m_Agents.end());
}

void NavMesh::Enqueue(NavAgent& agent)
{
    if (std::find(m_Queue.begin(), m_Queue.end(), &agent) == m_Queue.end())
    {
        m_Queue.push_back(&agent);
    }
}

void NavMesh::Cancel(NavAgent& agent)
{
    const auto it = std::find(m_Queue.begin(), m_Queue.end(), &agent);
    if (it == m_Queue.end())
    {
        return;
    }
    if (it == m_Queue.begin())
    {
        m_QueueStarted = false; // the sliced search in progress was this agent's
    }
    m_Queue.erase(it);
}

void NavMesh::ProcessQueue()
{
    if (!IsBuilt())
    {
        return;
    }
    while (m_BudgetLeft > 0 && !m_Queue.empty())
    {
        NavAgent& agent = *m_Queue.front();
        if (!m_QueueStarted && agent.m_Repair.active)
        {
            Vector3 start;
            std::uint32_t startRef = 0;
            const bool resolved = agent.ResolveStart(start, startRef);
            if (!resolved || !IsWalkableRef(agent.m_Repair.goalRef) ||
                !BeginSearch(start, startRef, PolyCenter(agent.m_Repair.goalRef), agent.m_Repair.goalRef))
            {
                agent.m_Repair.active = false; // search the whole way instead
                continue;
            }
            m_QueueStarted = true;
        }
        if (!m_QueueStarted)
        {
            Vector3 start;
            Vector3 goal;
            std::uint32_t startRef = 0;
            std::uint32_t goalRef = 0;
            if (!agent.ResolveStart(start, startRef) ||
                !NearestWalkable(agent.m_RequestedDestination, goal, goalRef))
            {
                m_Queue.erase(m_Queue.begin());
                agent.OnPathFailed();
                continue;
            }
            agent.m_Destination = goal;
            agent.m_GoalRef = goalRef;
            int straight = 0;
            if (TryStraight(start, startRef, goal, goalRef, straight))
            {
                m_Queue.erase(m_Queue.begin());
                ++m_Searches;
                m_BudgetLeft -= 1;
                agent.OnPathReady(m_PathBuffer.data(), straight, goal, false);
                continue;
            }
            if (!BeginSearch(start, startRef, goal, goalRef))
            {
                m_Queue.erase(m_Queue.begin());
                agent.OnPathFailed();
                continue;
            }
            m_QueueStarted = true;
        }
        int done = 0;
        const SearchState state = StepSearch(m_BudgetLeft, done);
        m_BudgetLeft -= std::max(done, 1);
        if (state == SearchState::Running)
        {
            break;
        }
        m_QueueStarted = false;
        ++m_Searches;
        const int n = state == SearchState::Done ? FinishSearch() : 0;
        const bool found = n > 0;
        if (agent.m_Repair.active)
        {
            if (found && m_PathBuffer[static_cast<std::size_t>(n - 1)] == agent.m_Repair.goalRef)
            {
                m_Queue.erase(m_Queue.begin());
                agent.OnRepairReady(m_PathBuffer.data(), n);
            }
            else
            {
                agent.m_Repair.active = false; // cut off locally: search the whole way
            }
            continue;
        }
        m_Queue.erase(m_Queue.begin());
        if (!found)
        {
            agent.OnPathFailed();
            continue;
        }
        const bool partial = m_PathBuffer[static_cast<std::size_t>(n - 1)] != agent.m_GoalRef;
        Vector3 end = agent.m_Destination;
        if (partial)
        {
            end = ClosestPointOnPoly(m_PathBuffer[static_cast<std::size_t>(n - 1)], end);
        }
        agent.OnPathReady(m_PathBuffer.data(), n, end, partial);
    }
}

void NavMesh::OnPostUpdate()
{
    ProcessQueue();
}

void NavMesh::OnFrameEnd()
{
    m_BudgetLeft = m_Budget;
}

} // namespace engine
