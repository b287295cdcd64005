// The agents' half of NavMesh: registration and the queue of sliced path searches.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/World.h"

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

// The queue's front agent has the sliced search; each frame's budget of iterations is shared
// by every search that runs in it, and a search that needs more goes on next frame.
void NavMesh::ProcessQueue()
{
    // An agent handed its path may ask again at once; the loop already running takes it up.
    if (!IsBuilt() || m_Processing)
    {
        return;
    }
    m_Processing = true;
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } processing{m_Processing};
    while (m_BudgetLeft > 0 && !m_Queue.empty())
    {
        NavAgent& agent = *m_Queue.front();
        if (SliceFor(agent) <= 0)
        {
            break;
        }
        if (!m_QueueStarted)
        {
            if (!(agent.m_Repair.active ? StartRepair(agent) : StartSearch(agent)))
            {
                continue;
            }
            m_QueueStarted = true;
        }
        int done = 0;
        const NavDetour::Slice state = m_Detour.StepSearch(SliceFor(agent), done);
        Spend(agent, std::max(done, 1));
        if (state == NavDetour::Slice::Running)
        {
            break;
        }
        m_QueueStarted = false;
        ++m_Searches;
        FinishSearch(agent, state);
    }
}

// A re-plan gets the re-plan share of the frame, none in the frame of a change: its agent
// follows what is left of the old corridor meanwhile, and a change on the way must not
// lengthen its own frame or the ones that follow much. A new destination gets the whole budget.
int NavMesh::SliceFor(const NavAgent& agent) const
{
    if (!agent.IsReplanning())
    {
        return m_BudgetLeft;
    }
    return GetScene().GetWorld().Time().FrameCount() == m_ChangeFrame ? 0
                                                                      : std::min(m_BudgetLeft, m_ReplanLeft);
}

void NavMesh::Spend(const NavAgent& agent, int iterations)
{
    m_BudgetLeft -= iterations;
    if (agent.IsReplanning())
    {
        m_ReplanLeft = std::max(0, m_ReplanLeft - iterations);
    }
}

// Begins the local search of a corridor repair; false (the repair dropped, so the whole way is
// searched instead) when it cannot start.
bool NavMesh::StartRepair(NavAgent& agent)
{
    Vector3 start;
    std::uint32_t startRef = 0;
    const std::uint32_t goalRef = agent.m_Repair.goalRef;
    if (!agent.ResolveStart(start, startRef) || !IsWalkableRef(goalRef) ||
        !m_Detour.BeginSearch(startRef, goalRef, start, PolyCenter(goalRef)))
    {
        agent.m_Repair.active = false;
        return false;
    }
    return true;
}

// Begins a whole search for the front agent; false when the agent is done with at once (no way
// to start, or a straight path that needs no search) and has left the queue.
bool NavMesh::StartSearch(NavAgent& agent)
{
    Vector3 start;
    Vector3 goal;
    std::uint32_t startRef = 0;
    std::uint32_t goalRef = 0;
    if (!agent.ResolveStart(start, startRef) || !NearestWalkable(agent.m_RequestedDestination, goal, goalRef))
    {
        m_Queue.erase(m_Queue.begin());
        agent.OnPathFailed();
        return false;
    }
    agent.m_Destination = goal;
    agent.m_GoalRef = goalRef;
    int straight = 0;
    if (TryStraight(start, startRef, goal, goalRef, straight))
    {
        m_Queue.erase(m_Queue.begin());
        ++m_Searches;
        Spend(agent, 1);
        agent.OnPathReady(m_PathBuffer.data(), straight, goal, false);
        return false;
    }
    if (!m_Detour.BeginSearch(startRef, goalRef, start, goal))
    {
        m_Queue.erase(m_Queue.begin());
        agent.OnPathFailed();
        return false;
    }
    return true;
}

// Hands a finished search to its agent; a repair cut off locally stays queued as a whole search.
void NavMesh::FinishSearch(NavAgent& agent, NavDetour::Slice state)
{
    const int n = state == NavDetour::Slice::Done
                      ? m_Detour.FinishSearch(m_PathBuffer.data(), static_cast<int>(m_PathBuffer.size()))
                      : 0;
    const bool found = n > 0;
    const std::uint32_t last = found ? m_PathBuffer[static_cast<std::size_t>(n - 1)] : 0;
    if (agent.m_Repair.active)
    {
        if (found && last == agent.m_Repair.goalRef)
        {
            m_Queue.erase(m_Queue.begin());
            agent.OnRepairReady(m_PathBuffer.data(), n);
        }
        else
        {
            agent.m_Repair.active = false; // cut off locally: search the whole way
        }
        return;
    }
    m_Queue.erase(m_Queue.begin());
    if (!found)
    {
        agent.OnPathFailed();
        return;
    }
    const bool partial = last != agent.m_GoalRef;
    const Vector3 end = partial ? m_Detour.ClosestPoint(last, agent.m_Destination) : agent.m_Destination;
    agent.OnPathReady(m_PathBuffer.data(), n, end, partial);
}

void NavMesh::OnPostUpdate()
{
    ProcessQueue();
}

void NavMesh::OnFrameEnd()
{
    m_BudgetLeft = m_Budget;
    m_ReplanLeft = m_ReplanBudget;
}

} // namespace engine
