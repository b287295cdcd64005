#include "engine/nav/NavAgent.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
float PlanarDistance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
} // namespace

void NavAgent::OnEnable()
{
    m_Mesh = &GetScene().GetSystem<NavMesh>();
    m_Mesh->Register(*this);
    // A corridor never holds more cells than the surface has: room for the longest one now
    // keeps later paths from allocating mid-match.
    const auto cells = static_cast<std::size_t>(std::max(0, m_Mesh->GetPolygonCount()));
    m_Corridor.reserve(cells);
    m_Repair.suffix.reserve(cells);
    m_Walked.reserve(cells);
}

void NavAgent::OnDisable()
{
    if (m_Mesh)
    {
        m_Mesh->Unregister(*this);
    }
    m_Pending = false;
}

bool NavAgent::SetDestination(Vector3 target)
{
    if (!m_Mesh)
    {
        return false;
    }
    m_RequestedDestination = target;
    m_Destination = target;
    m_HasDestination = true;
    Request(false);
    return true;
}

void NavAgent::Request(bool replan)
{
    m_Repair.active = false;
    m_Replan = replan && m_HasPath;
    Submit();
}

void NavAgent::RequestRepair(std::size_t spliceIndex, Vector3 endAfter)
{
    m_Repair.goalRef = m_Corridor[spliceIndex];
    m_Repair.suffix.assign(m_Corridor.begin() + static_cast<std::ptrdiff_t>(spliceIndex) + 1,
                           m_Corridor.end());
    m_Repair.end = endAfter;
    m_Repair.active = true;
    m_Replan = true;
    Submit();
}

void NavAgent::Submit()
{
    // Back of the queue; the search runs at once when this frame's budget allows.
    m_Pending = true;
    m_ChangedWhilePending = false;
    m_RestoredWhilePending = false;
    m_Walked.clear();
    ++m_Version;
    m_Mesh->Cancel(*this);
    m_Mesh->Enqueue(*this);
    m_Mesh->ProcessQueue();
}

void NavAgent::OnRepairReady(const std::uint32_t* path, int count)
{
    // Join the mended part to the kept rest; should the detour meet the rest early, the loop
    // between is cut out. The rest's cells are first noted in 256 bits by their low bits (a
    // cell's index): a cell of the mended part whose bit is clear is not among them, which
    // spares the scan of the rest for nearly every cell, in the frame that ends the re-plan.
    AdoptPath(path, count);
    const std::vector<std::uint32_t>& rest = m_Repair.suffix;
    std::uint64_t noted[4] = {};
    for (const std::uint32_t c : rest)
    {
        noted[(c >> 6u) & 3u] |= std::uint64_t{1} << (c & 63u);
    }
    std::size_t join = 0;
    for (std::size_t i = 0; i < m_Corridor.size(); ++i)
    {
        const std::uint32_t c = m_Corridor[i];
        if (((noted[(c >> 6u) & 3u] >> (c & 63u)) & 1u) == 0)
        {
            continue;
        }
        const auto at = std::find(rest.begin(), rest.end(), c);
        if (at != rest.end())
        {
            m_Corridor.resize(i);
            join = static_cast<std::size_t>(at - rest.begin());
            break;
        }
    }
    m_Corridor.insert(m_Corridor.end(), rest.begin() + static_cast<std::ptrdiff_t>(join), rest.end());
    m_End = m_Repair.end;
    m_Repair.active = false;
    m_HasPath = true;
    m_Pending = false;
    EndReplan();
    Recheck();
}

void NavAgent::EndReplan()
{
    m_Replan = false;
    m_Cut = false;
    ++m_Version;
}

void NavAgent::ResetPath()
{
    if (m_Mesh)
    {
        m_Mesh->Cancel(*this);
    }
    m_HasDestination = false;
    m_HasPath = false;
    m_Pending = false;
    m_ChangedWhilePending = m_RestoredWhilePending = false;
    m_Corridor.clear();
    m_Status = NavPathStatus::Complete;
    EndReplan();
}

bool NavAgent::ResolveStart(Vector3& start, std::uint32_t& ref) const
{
    const Vector3 pos = GetTransform().GetPosition();
    if (!m_Mesh->NearestWalkable(pos, start, ref))
    {
        return false;
    }
    // An object more than a cell away from the surface is not on it.
    if (PlanarDistance(start, pos) > m_Mesh->m_Lattice.GetCellSize())
    {
        return false;
    }
    // A re-plan round a new hole sets out from where the part still followed ends: the agent
    // walks there meanwhile, and the new path carries on from it.
    if (m_Replan && m_Cut && !m_Corridor.empty())
    {
        ref = m_Corridor.back();
        start = m_End;
    }
    return true;
}

// A search sets out from the agent's cell (or from the end of the corridor it follows), and the
// agent may have walked on while it ran: the path is joined to what the agent follows now, or
// else taken up at the furthest of its cells the agent has walked over.
void NavAgent::AdoptPath(const std::uint32_t* path, int count)
{
    if (count <= 0)
    {
        m_Corridor.clear();
        return;
    }
    const auto ahead = std::find(m_Corridor.begin(), m_Corridor.end(), path[0]);
    if (ahead != m_Corridor.end())
    {
        m_Corridor.erase(ahead + 1, m_Corridor.end());
        m_Corridor.insert(m_Corridor.end(), path + 1, path + count);
        return;
    }
    const std::uint32_t here = m_Mesh->WalkablePolyAt(GetTransform().GetPosition());
    if (here != 0 && m_Walked.size() < m_Walked.capacity())
    {
        m_Walked.push_back(here);
    }
    for (int i = count - 1; i >= 0; --i)
    {
        const auto back = std::find(m_Walked.rbegin(), m_Walked.rend(), path[i]);
        if (back != m_Walked.rend())
        {
            // Back over the walked cells to the junction, then on along the path.
            m_Corridor.assign(m_Walked.rbegin(), back);
            m_Corridor.insert(m_Corridor.end(), path + i, path + count);
            m_Walked.clear();
            return;
        }
    }
    m_Walked.clear();
    m_Corridor.assign(path, path + count);
}

void NavAgent::OnPathReady(const std::uint32_t* path, int count, Vector3 end, bool partial)
{
    AdoptPath(path, count);
    m_End = end;
    m_HasPath = true;
    m_Pending = false;
    m_Status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    EndReplan();
    Recheck();
}

// A search is not restarted by the changes that come while it runs (on a busy field it might
// never finish); the path it found is held against them once it is ready instead.
void NavAgent::Recheck()
{
    const bool changed = m_ChangedWhilePending;
    const bool restored = m_RestoredWhilePending;
    m_ChangedWhilePending = m_RestoredWhilePending = false;
    if (!changed || !m_HasDestination)
    {
        return;
    }
    const auto hole = std::find_if(m_Corridor.begin(), m_Corridor.end(),
                                   [this](std::uint32_t c) { return !m_Mesh->IsWalkableRef(c); });
    if (hole != m_Corridor.end())
    {
        OnCellCarved(*hole);
    }
    else if (restored)
    {
        Request(true); // a restored cell may have opened a shorter way
    }
}

void NavAgent::OnPathFailed()
{
    m_Corridor.clear();
    m_HasPath = false;
    m_Pending = false;
    m_Status = NavPathStatus::Invalid;
    EndReplan();
    if (m_RestoredWhilePending && m_HasDestination)
    {
        Request(false); // a restored cell may have given the agent ground to start from
    }
    m_ChangedWhilePending = m_RestoredWhilePending = false;
}

void NavAgent::OnSurfaceRebuilt()
{
    m_Corridor.clear();
    m_HasPath = false;
    if (m_HasDestination)
    {
        m_Pending = true;
        m_Mesh->Enqueue(*this);
    }
    EndReplan();
}

void NavAgent::OnCellChanged(std::uint32_t ref, bool walkable, const std::uint32_t (&neighbours)[4])
{
    if (!m_HasDestination)
    {
        return;
    }
    if (m_Pending)
    {
        // The search goes on and its path is checked once ready (Recheck); the part of the old
        // corridor followed meanwhile must not lead into a new hole.
        m_ChangedWhilePending = true;
        m_RestoredWhilePending = m_RestoredWhilePending || walkable;
        if (!walkable)
        {
            CutAt(ref);
        }
        return;
    }
    if (!m_HasPath)
    {
        return;
    }
    if (walkable)
    {
        OnCellRestored(ref, neighbours);
    }
    else
    {
        OnCellCarved(ref);
    }
}

std::size_t NavAgent::SpliceAfter(std::size_t index) const
{
    // Mending aims a few cells past the change, far enough for a detour to rejoin smoothly.
    constexpr std::size_t kPast = 3;
    std::size_t s = std::min(index + kPast, m_Corridor.size() - 1);
    while (s < m_Corridor.size() && !m_Mesh->IsWalkableRef(m_Corridor[s]))
    {
        ++s;
    }
    return s;
}

void NavAgent::OnCellCarved(std::uint32_t ref)
{
    const auto on = std::find(m_Corridor.begin(), m_Corridor.end(), ref);
    if (on == m_Corridor.end())
    {
        return;
    }
    const auto k = static_cast<std::size_t>(on - m_Corridor.begin());
    const std::size_t splice = SpliceAfter(k);
    const bool mend = splice < m_Corridor.size() && splice > k;
    if (mend)
    {
        RequestRepair(splice, m_End);
        if (!m_Pending)
        {
            return; // mended at once
        }
    }
    CutAt(ref);
    if (!mend)
    {
        Request(true);
    }
}

void NavAgent::CutAt(std::uint32_t ref)
{
    // Keep walking the part before the hole while the new path is computed; it ends in the
    // middle of the last safe cell.
    const auto on = std::find(m_Corridor.begin(), m_Corridor.end(), ref);
    if (on == m_Corridor.end())
    {
        return;
    }
    if (!m_Cut)
    {
        m_CutEnd = m_End;
        m_Cut = true;
    }
    if (on != m_Corridor.begin())
    {
        m_End = m_Mesh->PolyCenter(*(on - 1));
    }
    m_Corridor.erase(on, m_Corridor.end());
    ++m_Version;
}

void NavAgent::OnCellRestored(std::uint32_t ref, const std::uint32_t (&neighbours)[4])
{
    // A restored cell next to the corridor may open a shorter way, or reach a goal that was cut off.
    if (m_Status == NavPathStatus::Partial)
    {
        Request(true);
        return;
    }
    std::size_t lastTouch = m_Corridor.size();
    for (std::size_t i = 0; i < m_Corridor.size(); ++i)
    {
        const std::uint32_t c = m_Corridor[i];
        if (c == ref || c == neighbours[0] || c == neighbours[1] || c == neighbours[2] || c == neighbours[3])
        {
            lastTouch = i;
        }
    }
    if (lastTouch < m_Corridor.size())
    {
        const std::size_t splice = SpliceAfter(lastTouch);
        if (splice < m_Corridor.size())
        {
            RequestRepair(splice, m_End);
        }
        else
        {
            Request(true);
        }
    }
}

void NavAgent::Refresh() const
{
    const Vector3 pos = GetTransform().GetPosition();
    if (m_CachedVersion == m_Version && pos == m_CachedPosition)
    {
        return;
    }
    m_CachedVersion = m_Version;
    m_CachedPosition = pos;
    m_Corners.clear();
    if (!m_HasPath || !m_Mesh)
    {
        m_Remaining =
            (m_Pending || (m_HasDestination && m_Status == NavPathStatus::Invalid)) ? kInfinity : 0.0f;
        return;
    }
    // Drop the cells already walked; the cells under the object (more than one on an edge)
    // are found in O(1).
    std::uint32_t here[4];
    const int under = m_Mesh->WalkablePolysAt(pos, here);
    if (under > 0 && !m_Corridor.empty() && std::find(here, here + under, m_Corridor[0]) == here + under)
    {
        const std::size_t look = std::min<std::size_t>(m_Corridor.size(), 16);
        for (std::size_t k = 1; k < look; ++k)
        {
            if (std::find(here, here + under, m_Corridor[k]) != here + under)
            {
                if (m_Pending)
                {
                    // A search under way may set out from one of them (AdoptPath); the list
                    // stays within the room made for it.
                    if (m_Walked.size() + k > m_Walked.capacity())
                    {
                        m_Walked.clear();
                    }
                    m_Walked.insert(m_Walked.end(), m_Corridor.begin(),
                                    m_Corridor.begin() + static_cast<std::ptrdiff_t>(k));
                }
                m_Corridor.erase(m_Corridor.begin(), m_Corridor.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
    }
    m_Mesh->Straighten(pos, m_End, m_Corridor, m_Corners);
    if (m_Pending && !(m_Replan && !m_Corridor.empty()))
    {
        m_Remaining = kInfinity;
        return;
    }
    float total = 0.0f;
    Vector3 prev = pos;
    for (const Vector3& c : m_Corners)
    {
        total += PlanarDistance(prev, c);
        prev = c;
    }
    m_Remaining = m_Corners.empty() ? 0.0f : total;
    if (m_Pending && m_Cut)
    {
        // From the middle of the last safe cell straight on to the old end, which lies outside
        // that cell: never less than half a cell, so an arrival test waits for the new path.
        m_Remaining += PlanarDistance(m_End, m_CutEnd);
    }
}

float NavAgent::GetRemainingDistance() const
{
    Refresh();
    return m_Remaining;
}

const std::vector<Vector3>& NavAgent::GetCorners() const
{
    Refresh();
    return m_Corners;
}

Vector3 NavAgent::GetSteeringTarget() const
{
    Refresh();
    const Vector3 pos = GetTransform().GetPosition();
    for (const Vector3& c : m_Corners)
    {
        if (PlanarDistance(c, pos) > 1e-3f)
        {
            return c;
        }
    }
    return m_Corners.empty() ? pos : m_Corners.back();
}

} // namespace engine
