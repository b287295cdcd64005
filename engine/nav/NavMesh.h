#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavGridBuilder.h"
#include "engine/nav/NavLattice.h"
#include "engine/nav/NavPolygons.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine
{

class NavAgent;

/// How a path reaches its destination.
enum class NavPathStatus : std::uint8_t
{
    Complete, ///< ends at the destination (or at the walkable point nearest to it)
    Partial,  ///< the destination cannot be reached; ends at the reachable point closest to it
    Invalid,  ///< no path: the start is not on the surface, or the surface is not built
};

/// The navigation surface of one scene, on Detour: one square polygon per walkable cell of a
/// grid lattice, so a cell becomes a hole (or walkable again) by a polygon flag in O(1) and the
/// mesh is never rebuilt during play. Paths avoid holes; agents whose corridor a changed cell
/// touches re-plan. Long searches are sliced: each frame spends at most a budget of search
/// iterations, the rest waits for the next frame; re-plans after a change spend no more than the
/// smaller re-plan share of it. Ownership: owned by its scene (created by
/// `scene.GetSystem<NavMesh>()`); references the NavAgents registered while enabled.
class NavMesh : public SceneSystem
{
public:
    explicit NavMesh(Scene& scene);
    ~NavMesh() override;

    /// The navigation surface of `scene` (created on first use, empty until built).
    static NavMesh& Of(Scene& scene) { return scene.GetSystem<NavMesh>(); }

    /// Builds (or rebuilds) the surface. Fails with a message when the layout is empty, needs
    /// more navigation tiles than a polygon reference can number, or Detour rejects it; the
    /// previous surface then stays.
    Status Build(const NavGridBuilder& layout);
    /// True once a surface was built.
    bool IsBuilt() const;
    /// Number of polygons (walkable lattice cells, holes included).
    int GetPolygonCount() const;

    /// Turns a lattice cell into a hole (false) or walkable again (true); returns false when
    /// the cell has no polygon. Costs O(1) plus the corridor checks of the agents.
    bool SetCellWalkable(int column, int row, bool walkable);
    /// The cell under a world point, as `column` and `row` (out); false when it has no polygon.
    bool FindCell(Vector3 world, int& column, int& row) const;
    /// Carves or restores the cell under a world point; false when there is none.
    bool SetWalkableAt(Vector3 world, bool walkable);
    /// True when the cell has a polygon and is not a hole.
    bool IsCellWalkable(int column, int row) const;
    /// True when a walkable polygon lies under the world point; a point on the edge between a
    /// walkable cell and a hole counts as walkable.
    bool IsWalkableAt(Vector3 world) const { return WalkablePolyAt(world) != 0; }

    /// The walkable point nearest to `position` (out `nearest`); false when nothing is walkable.
    bool SamplePosition(Vector3 position, Vector3& nearest) const;
    /// Computes a whole path now (no slicing): `corners` (out) receives the string-pulled
    /// corners from the start to the end point. A destination in a hole or off the surface
    /// gives the path to the nearest walkable point.
    NavPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);

    /// Search iterations (node expansions) allowed per frame for agents' paths (default 256).
    int GetSearchBudget() const { return m_Budget; }
    /// Sets the per-frame search budget (at least 1); this frame's spending counts against it.
    void SetSearchBudget(int iterations)
    {
        const int spent = m_Budget - m_BudgetLeft;
        m_Budget = iterations < 1 ? 1 : iterations;
        m_BudgetLeft = m_Budget > spent ? m_Budget - spent : 0;
    }
    /// Iterations spent in the current frame.
    int GetIterationsThisFrame() const { return m_Budget - m_BudgetLeft; }
    /// Of the frame's budget, the most the re-plans after surface changes may spend (default
    /// 8): their agents follow the old corridor meanwhile, and a re-plan that opens P polygons
    /// takes about P / 8 frames, from the frame after the change.
    int GetReplanBudget() const { return m_ReplanBudget; }
    /// Sets the re-plan share of a frame (at least 1); this frame's re-plans count against it.
    void SetReplanBudget(int iterations)
    {
        const int spent = m_ReplanBudget - m_ReplanLeft;
        m_ReplanBudget = iterations < 1 ? 1 : iterations;
        m_ReplanLeft = m_ReplanBudget > spent ? m_ReplanBudget - spent : 0;
    }

    /// Number of path searches completed so far (agents' and CalculatePath's), for diagnostics.
    std::uint64_t GetSearchCount() const { return m_Searches; }

    void OnPostUpdate() override;
    void OnFrameEnd() override;

private:
    friend class NavAgent;

    void Adopt(NavLattice&& lattice, NavPolygons&& polygons, NavDetour&& detour);
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void Enqueue(NavAgent& agent);
    void Cancel(NavAgent& agent);
    void ProcessQueue();
    bool StartSearch(NavAgent& agent);
    bool StartRepair(NavAgent& agent);
    void FinishSearch(NavAgent& agent, NavDetour::Slice state);
    int SliceFor(const NavAgent& agent) const;
    void Spend(const NavAgent& agent, int iterations);
    std::uint32_t WalkablePolyAt(Vector3 world) const;
    int WalkablePolysAt(Vector3 world, std::uint32_t (&refs)[4]) const;
    std::uint32_t WalkableCellRef(int x, int z) const;
    bool NearestWalkable(Vector3 position, Vector3& nearest, std::uint32_t& ref) const;
    bool NearestOnLattice(Vector3 point, std::uint32_t& ref, Vector3& nearest) const;
    void Straighten(Vector3 start, Vector3 target, const std::vector<std::uint32_t>& path,
                    std::vector<Vector3>& corners) const;
    bool IsWalkableRef(std::uint32_t ref) const { return m_Detour.IsWalkable(ref); }
    bool TryStraight(Vector3 start, std::uint32_t startRef, Vector3 goal, std::uint32_t goalRef, int& count);
    void GetNeighbourRefs(std::uint32_t ref, std::uint32_t (&out)[4]) const;
    std::uint32_t CellRef(int cell) const;
    Vector3 PolyCenter(std::uint32_t ref) const;

    NavLattice m_Lattice;
    NavPolygons m_Polygons;
    NavDetour m_Detour;
    std::vector<NavAgent*> m_Agents;
    std::vector<NavAgent*> m_Queue;
    std::vector<std::uint32_t> m_PathBuffer;
    int m_Budget = 256;
    int m_BudgetLeft = 256;
    int m_ReplanBudget = 8;
    int m_ReplanLeft = 8;
    std::int64_t m_ChangeFrame = -1; // the world frame of the last cell change: no re-plan runs in it
    std::uint64_t m_Searches = 0;
    bool m_QueueStarted = false;
    bool m_Processing = false;
};

} // namespace engine
