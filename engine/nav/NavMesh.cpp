#include "engine/nav/NavMesh.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

NavMesh::NavMesh(Scene& scene) : SceneSystem(scene) {}

NavMesh::~NavMesh()
{
    for (NavAgent* a : m_Agents)
    {
        a->m_Mesh = nullptr;
    }
}

bool NavMesh::IsBuilt() const
{
    return m_Detour.IsBuilt();
}

int NavMesh::GetPolygonCount() const
{
    return IsBuilt() ? m_Polygons.GetPolygonCount() : 0;
}

// The stages, each in its own file: the lattice and its walk mask (NavLattice), the polygons
// and their neighbour links (NavPolygons), the upload to Detour (NavDetour). The surface
// changes only once every stage succeeded.
Status NavMesh::Build(const NavGridBuilder& layout)
{
    Result<NavLattice> lattice = NavLattice::Lay(layout);
    if (!lattice)
    {
        return Status::Fail(lattice.Error());
    }
    Result<NavPolygons> polygons = NavPolygons::Make(lattice.Value());
    if (!polygons)
    {
        return Status::Fail(polygons.Error());
    }
    NavDetour detour;
    if (Status uploaded = detour.Upload(lattice.Value(), polygons.Value()); !uploaded)
    {
        return uploaded;
    }
    polygons.Value().DropMesh();
    Adopt(std::move(lattice.Value()), std::move(polygons.Value()), std::move(detour));
    return Status::Ok();
}

void NavMesh::Adopt(NavLattice&& lattice, NavPolygons&& polygons, NavDetour&& detour)
{
    m_Lattice = std::move(lattice);
    m_Polygons = std::move(polygons);
    m_Detour = std::move(detour);
    m_PathBuffer.assign(static_cast<std::size_t>(m_Polygons.GetPolygonCount()), 0);
    m_QueueStarted = false;
    // Paths of the previous surface mean nothing on this one.
    for (NavAgent* a : m_Agents)
    {
        a->OnSurfaceRebuilt();
    }
}

std::uint32_t NavMesh::CellRef(int cell) const
{
    if (cell < 0)
    {
        return 0;
    }
    const std::int32_t p = m_Polygons.PolyOfCell(cell);
    return p < 0 ? 0 : m_Detour.RefOf(p);
}

bool NavMesh::FindCell(Vector3 world, int& column, int& row) const
{
    if (!IsBuilt())
    {
        return false;
    }
    const Vector3 origin = m_Lattice.GetOrigin();
    const float cs = m_Lattice.GetCellSize();
    const int x = static_cast<int>(std::floor((world.x - origin.x) / cs));
    const int z = static_cast<int>(std::floor((world.z - origin.z) / cs));
    if (x < 0 || z < 0 || x >= m_Lattice.GetWidth() || z >= m_Lattice.GetHeight() ||
        m_Polygons.PolyOfCell(z * m_Lattice.GetWidth() + x) < 0)
    {
        return false;
    }
    column = x + m_Lattice.GetMinColumn();
    row = z + m_Lattice.GetMinRow();
    return true;
}

bool NavMesh::IsCellWalkable(int column, int row) const
{
    if (!IsBuilt())
    {
        return false;
    }
    const std::uint32_t ref = CellRef(m_Lattice.CellOf(column, row));
    return ref != 0 && IsWalkableRef(ref);
}

bool NavMesh::SetCellWalkable(int column, int row, bool walkable)
{
    if (!IsBuilt())
    {
        return false;
    }
    const std::uint32_t ref = CellRef(m_Lattice.CellOf(column, row));
    if (ref == 0)
    {
        return false;
    }
    if (IsWalkableRef(ref) == walkable)
    {
        return true;
    }
    m_Detour.SetWalkable(ref, walkable);
    // The hole blocks at once (the flag, and each corridor through it cut before it); the
    // searches that mend the corridors wait for the next frame, since this one pays for the
    // change on the ground already.
    m_ChangeFrame = GetScene().GetWorld().Time().FrameCount();
    std::uint32_t neighbours[4];
    GetNeighbourRefs(ref, neighbours);
    for (std::size_t i = 0; i < m_Agents.size(); ++i)
    {
        m_Agents[i]->OnCellChanged(ref, walkable, neighbours);
    }
    return true;
}

bool NavMesh::SetWalkableAt(Vector3 world, bool walkable)
{
    int column = 0;
    int row = 0;
    return FindCell(world, column, row) && SetCellWalkable(column, row, walkable);
}

void NavMesh::GetNeighbourRefs(std::uint32_t ref, std::uint32_t (&out)[4]) const
{
    const int cell = m_Polygons.CellOfPoly(m_Detour.PolyOf(ref));
    const int width = m_Lattice.GetWidth();
    const int x = cell % width;
    const int z = cell / width;
    const int nx[4] = {x - 1, x, x + 1, x};
    const int nz[4] = {z, z + 1, z, z - 1};
    for (int j = 0; j < 4; ++j)
    {
        const bool inside = nx[j] >= 0 && nz[j] >= 0 && nx[j] < width && nz[j] < m_Lattice.GetHeight();
        out[j] = inside ? CellRef(nz[j] * width + nx[j]) : 0;
    }
}

Vector3 NavMesh::PolyCenter(std::uint32_t ref) const
{
    return m_Lattice.CellCenter(m_Polygons.CellOfPoly(m_Detour.PolyOf(ref)));
}

std::uint32_t NavMesh::WalkableCellRef(int x, int z) const
{
    if (x < 0 || z < 0 || x >= m_Lattice.GetWidth() || z >= m_Lattice.GetHeight())
    {
        return 0;
    }
    const std::uint32_t ref = CellRef(z * m_Lattice.GetWidth() + x);
    return ref != 0 && IsWalkableRef(ref) ? ref : 0;
}

std::uint32_t NavMesh::WalkablePolyAt(Vector3 world) const
{
    std::uint32_t refs[4];
    return WalkablePolysAt(world, refs) > 0 ? refs[0] : 0;
}

// A point on the shared edge of two cells belongs to both: floor() alone would hand it to the
// cell on the + side, leave an agent standing on a path corner (corners hug holes) with no
// polygon under it, or one walking along an edge outside the corridor it follows.
int NavMesh::WalkablePolysAt(Vector3 world, std::uint32_t (&refs)[4]) const
{
    if (!IsBuilt())
    {
        return 0;
    }
    const float fx = (world.x - m_Lattice.GetOrigin().x) / m_Lattice.GetCellSize();
    const float fz = (world.z - m_Lattice.GetOrigin().z) / m_Lattice.GetCellSize();
    const int x = static_cast<int>(std::floor(fx));
    const int z = static_cast<int>(std::floor(fz));
    constexpr float kEdge = 1e-3f;
    const int dx =
        (fx - static_cast<float>(x) < kEdge) ? -1 : (static_cast<float>(x + 1) - fx < kEdge ? 1 : 0);
    const int dz =
        (fz - static_cast<float>(z) < kEdge) ? -1 : (static_cast<float>(z + 1) - fz < kEdge ? 1 : 0);
    const int cx[4] = {x, x + dx, x, x + dx};
    const int cz[4] = {z, z, z + dz, z + dz};
    const bool used[4] = {true, dx != 0, dz != 0, dx != 0 && dz != 0};
    int n = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (used[i])
        {
            if (const std::uint32_t ref = WalkableCellRef(cx[i], cz[i]))
            {
                refs[n++] = ref;
            }
        }
    }
    return n;
}

bool NavMesh::NearestWalkable(Vector3 position, Vector3& nearest, std::uint32_t& ref) const
{
    if (!IsBuilt())
    {
        return false;
    }
    const Vector3 origin = m_Lattice.GetOrigin();
    const Vector3 onPlane{position.x, origin.y, position.z};
    if (const std::uint32_t r = WalkablePolyAt(position))
    {
        ref = r;
        nearest = onPlane;
        return true;
    }
    if (NearestOnLattice(onPlane, ref, nearest))
    {
        return true;
    }
    // Widen the search box until it meets a walkable polygon or covers the whole surface.
    const float cs = m_Lattice.GetCellSize();
    const float meshHalfSize = static_cast<float>(std::max(m_Lattice.GetWidth(), m_Lattice.GetHeight())) * cs;
    for (float scale = 1.0f;; scale *= 4.0f)
    {
        const Vector3 ext{cs * 0.5f * scale, 2.0f, cs * 0.5f * scale};
        if (m_Detour.FindNearest(onPlane, ext, ref, nearest))
        {
            return true;
        }
        // Far outside, the box must reach the surface from where the point is.
        const float reach =
            std::fabs(onPlane.x - origin.x) + std::fabs(onPlane.z - origin.z) + 2.0f * meshHalfSize;
        if (ext.x > reach)
        {
            return false;
        }
    }
}

// The nearest walkable point among the cells a few rings round the point's cell, from the
// walk flags alone: a point in a new hole is answered without Detour's polygon query, which
// costs several times more on a cold cache. False when none of those cells is walkable.
bool NavMesh::NearestOnLattice(Vector3 point, std::uint32_t& ref, Vector3& nearest) const
{
    constexpr int kRings = 4;
    const float cs = m_Lattice.GetCellSize();
    const float fx = (point.x - m_Lattice.GetOrigin().x) / cs;
    const float fz = (point.z - m_Lattice.GetOrigin().z) / cs;
    const int x = static_cast<int>(std::floor(fx));
    const int z = static_cast<int>(std::floor(fz));
    float best = std::numeric_limits<float>::infinity();
    for (int r = 0; r <= kRings && best > static_cast<float>((r - 1) * (r - 1)); ++r)
    {
        for (int cz = z - r; cz <= z + r; ++cz)
        {
            const int step = (cz == z - r || cz == z + r) ? 1 : 2 * r; // the ring's edge cells only
            for (int cx = x - r; cx <= x + r; cx += std::max(step, 1))
            {
                const std::uint32_t cell = WalkableCellRef(cx, cz);
                if (cell == 0)
                {
                    continue;
                }
                const float px = std::clamp(fx, static_cast<float>(cx), static_cast<float>(cx + 1));
                const float pz = std::clamp(fz, static_cast<float>(cz), static_cast<float>(cz + 1));
                const float d = (px - fx) * (px - fx) + (pz - fz) * (pz - fz);
                if (d < best)
                {
                    best = d;
                    ref = cell;
                    nearest = {m_Lattice.GetOrigin().x + px * cs, point.y, m_Lattice.GetOrigin().z + pz * cs};
                }
            }
        }
    }
    return best < std::numeric_limits<float>::infinity();
}

bool NavMesh::SamplePosition(Vector3 position, Vector3& nearest) const
{
    std::uint32_t ref = 0;
    return NearestWalkable(position, nearest, ref);
}

void NavMesh::Straighten(Vector3 start, Vector3 target, const std::vector<std::uint32_t>& path,
                         std::vector<Vector3>& corners) const
{
    corners.clear();
    if (path.empty() || !IsBuilt())
    {
        return;
    }
    const float y = m_Lattice.GetOrigin().y;
    m_Detour.StraightPath({start.x, y, start.z}, {target.x, y, target.z}, path, corners);
}

bool NavMesh::TryStraight(Vector3 start, std::uint32_t startRef, Vector3 goal, std::uint32_t goalRef,
                          int& count)
{
    // Where the surface between the ends is open, the ray's cells are the path: no search is
    // needed, and string pulling gets one straight segment instead of bending along whichever
    // of the many equally short cell staircases a search would return.
    if (startRef == goalRef)
    {
        m_PathBuffer[0] = startRef;
        count = 1;
        return true;
    }
    int visited = 0;
    if (m_Detour.Raycast(startRef, start, goal, m_PathBuffer.data(), static_cast<int>(m_PathBuffer.size()),
                         visited) &&
        visited > 0 && m_PathBuffer[static_cast<std::size_t>(visited - 1)] == goalRef)
    {
        count = visited;
        return true;
    }
    return false;
}

NavPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners)
{
    corners.clear();
    Vector3 start;
    Vector3 goal;
    std::uint32_t startRef = 0;
    std::uint32_t goalRef = 0;
    if (!NearestWalkable(from, start, startRef) || !NearestWalkable(to, goal, goalRef))
    {
        return NavPathStatus::Invalid;
    }
    int n = 0;
    ++m_Searches;
    if (!TryStraight(start, startRef, goal, goalRef, n) &&
        !m_Detour.FindPath(startRef, goalRef, start, goal, m_PathBuffer.data(),
                           static_cast<int>(m_PathBuffer.size()), n))
    {
        return NavPathStatus::Invalid;
    }
    std::vector<std::uint32_t> path(m_PathBuffer.begin(), m_PathBuffer.begin() + n);
    const bool partial = path.back() != goalRef;
    const Vector3 end = partial ? m_Detour.ClosestPoint(path.back(), goal) : goal;
    Straighten(start, end, path, corners);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

} // namespace engine
