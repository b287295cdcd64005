#include "engine/nav/NavMesh.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine
{

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references travel as 32-bit values");

namespace
{
constexpr unsigned short kWalkFlag = 0x01;
constexpr unsigned short kHoleFlag = 0x02;
constexpr unsigned short kNullIndex = 0xffff; // no vertex; as neighbour data: a border edge
constexpr int kQuantaPerCell = 4;
constexpr int kMaxCorners = 256;

struct NavMeshFree
{
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree
{
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

std::string DetourError(dtStatus status)
{
    std::string s = "Detour status 0x" + [status]
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(status));
        return std::string(buf);
    }();
    if (status & DT_OUT_OF_MEMORY)
    {
        s += " (out of memory)";
    }
    if (status & DT_INVALID_PARAM)
    {
        s += " (invalid parameter)";
    }
    if (status & DT_WRONG_VERSION)
    {
        s += " (wrong data version)";
    }
    return s;
}
} // namespace

struct NavMesh::Detour
{
    std::unique_ptr<dtNavMesh, NavMeshFree> nav;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;  // immediate queries
    std::unique_ptr<dtNavMeshQuery, QueryFree> sliced; // the agents' sliced searches
    dtQueryFilter filter;
    dtPolyRef base = 0;
    int polyCount = 0;
    float halfExtents[3] = {0.5f, 2.0f, 0.5f};
    float meshHalfSize = 1.0f;
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];

    Detour()
    {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(kHoleFlag);
    }
};

NavMesh::NavMesh(Scene& scene) : SceneSystem(scene), m(std::make_unique<Detour>()) {}

NavMesh::~NavMesh()
{
    for (NavAgent* a : m_Agents)
    {
        a->m_Mesh = nullptr;
    }
}

bool NavMesh::IsBuilt() const
{
    return m->nav != nullptr;
}

int NavMesh::GetPolygonCount() const
{
    return m->polyCount;
}

int NavMesh::CellOf(int column, int row) const
{
    const int x = column - m_MinColumn;
    const int z = row - m_MinRow;
    if (x < 0 || z < 0 || x >= m_Width || z >= m_Height)
    {
        return -1;
    }
    return z * m_Width + x;
}

Status NavMesh::Build(const NavGridBuilder& layout)
{
    const float cs = layout.GetCellSize();
    if (!(cs > 0.0f))
    {
        return Status::Fail("navigation grid: cell size must be positive (got " + std::to_string(cs) + ")");
    }
    const Vector3 origin = layout.GetOrigin();
    // The lattice covers the grid and every rectangle, snapped to whole cells.
    int minC = 0;
    int minR = 0;
    int maxC = layout.GetColumns() - 1;
    int maxR = layout.GetRows() - 1;
    struct CellSpan
    {
        int c0, r0, c1, r1;
    };
    std::vector<CellSpan> spans;
    for (const NavRect& r : layout.GetRects())
    {
        // Cells whose centre lies inside the rectangle.
        const CellSpan s{static_cast<int>(std::ceil((r.minX - origin.x) / cs - 0.5f)),
                         static_cast<int>(std::ceil((r.minZ - origin.z) / cs - 0.5f)),
                         static_cast<int>(std::floor((r.maxX - origin.x) / cs - 0.5f)),
                         static_cast<int>(std::floor((r.maxZ - origin.z) / cs - 0.5f))};
        if (s.c1 < s.c0 || s.r1 < s.r0)
        {
            continue;
        }
        spans.push_back(s);
        minC = std::min(minC, s.c0);
        minR = std::min(minR, s.r0);
        maxC = std::max(maxC, s.c1);
        maxR = std::max(maxR, s.r1);
    }
    const int width = maxC - minC + 1;
    const int height = maxR - minR + 1;
    if (width <= 0 || height <= 0)
    {
        return Status::Fail("navigation grid: no cells (" + std::to_string(layout.GetColumns()) + " x " +
                            std::to_string(layout.GetRows()) + " and no walkable rectangle)");
    }
    if (static_cast<long long>(width) * kQuantaPerCell > 0xfffe ||
        static_cast<long long>(height) * kQuantaPerCell > 0xfffe)
    {
        return Status::Fail("navigation grid: " + std::to_string(width) + " x " + std::to_string(height) +
                            " cells exceed one navigation tile (at most 16383 cells a side)");
    }
    std::vector<std::uint8_t> walk(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int r = 0; r < layout.GetRows(); ++r)
    {
        for (int c = 0; c < layout.GetColumns(); ++c)
        {
            if (layout.IsCellWalkable(c, r))
            {
                walk[static_cast<std::size_t>((r - minR) * width + (c - minC))] = 1;
            }
        }
    }
    for (const CellSpan& s : spans)
    {
        for (int r = s.r0; r <= s.r1; ++r)
        {
            for (int c = s.c0; c <= s.c1; ++c)
            {
                walk[static_cast<std::size_t>((r - minR) * width + (c - minC))] = 1;
            }
        }
    }

    // One quad per walkable cell on shared lattice vertices.
    std::vector<std::int32_t> cellPoly(walk.size(), -1);
    std::vector<std::int32_t> polyCell;
    for (std::size_t i = 0; i < walk.size(); ++i)
    {
        if (walk[i])
        {
            cellPoly[i] = static_cast<std::int32_t>(polyCell.size());
            polyCell.push_back(static_cast<std::int32_t>(i));
        }
    }
    if (polyCell.empty())
    {
        return Status::Fail("navigation grid: no walkable cell");
    }
    const int vw = width + 1;
    std::vector<std::int32_t> vertIndex(static_cast<std::size_t>(vw) * static_cast<std::size_t>(height + 1),
                                        -1);
    std::vector<unsigned short> verts;
    auto vertex = [&](int x, int z) -> unsigned short
    {
        std::int32_t& idx = vertIndex[static_cast<std::size_t>(z * vw + x)];
        if (idx < 0)
        {
            idx = static_cast<std::int32_t>(verts.size() / 3);
            verts.push_back(static_cast<unsigned short>(x * kQuantaPerCell));
            verts.push_back(0);
            verts.push_back(static_cast<unsigned short>(z * kQuantaPerCell));
        }
        return static_cast<unsigned short>(idx);
    };
    constexpr int nvp = 4;
    std::vector<unsigned short> polys;
    polys.reserve(polyCell.size() * 2 * nvp);
    for (const std::int32_t cell : polyCell)
    {
        const int x = cell % width;
        const int z = cell / width;
        // Corners in Recast's order (clockwise seen from above with +X right and +Z up the
        // page): string pulling reads each shared edge's left and right from this order, and
        // the other order is accepted silently but sends straight paths along the lattice.
        const int cx[4] = {x, x, x + 1, x + 1};
        const int cz[4] = {z, z + 1, z + 1, z};
        // The neighbour across edge j (corner j to corner j+1): west, north, east, south.
        const int nx[4] = {x - 1, x, x + 1, x};
        const int nz[4] = {z, z + 1, z, z - 1};
        for (int j = 0; j < 4; ++j)
        {
            polys.push_back(vertex(cx[j], cz[j]));
        }
        for (int j = 0; j < 4; ++j)
        {
            unsigned short nei = kNullIndex;
            if (nx[j] >= 0 && nz[j] >= 0 && nx[j] < width && nz[j] < height)
            {
                const std::int32_t p = cellPoly[static_cast<std::size_t>(nz[j] * width + nx[j])];
                if (p >= 0)
                {
                    nei = static_cast<unsigned short>(p);
                }
            }
            polys.push_back(nei);
        }
    }
    if (verts.size() / 3 >= 0xffff || polyCell.size() >= 0xffff)
    {
        return Status::Fail(
            "navigation grid: " + std::to_string(polyCell.size()) +
            " walkable cells exceed one navigation tile (at most 65534 polygons and vertices)");
    }
    std::vector<unsigned short> flags(polyCell.size(), kWalkFlag);
    std::vector<unsigned char> areas(polyCell.size(), 0);

    const float quantum = cs / static_cast<float>(kQuantaPerCell);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(polyCell.size());
    params.nvp = nvp;
    const Vector3 latticeOrigin{origin.x + static_cast<float>(minC) * cs, origin.y,
                                origin.z + static_cast<float>(minR) * cs};
    params.bmin[0] = latticeOrigin.x;
    params.bmin[1] = latticeOrigin.y;
    params.bmin[2] = latticeOrigin.z;
    params.bmax[0] = latticeOrigin.x + static_cast<float>(width) * cs;
    params.bmax[1] = latticeOrigin.y + 1.0f;
    params.bmax[2] = latticeOrigin.z + static_cast<float>(height) * cs;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 0.5f;
    params.cs = quantum;
    params.ch = 0.1f;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
    {
        return Status::Fail("navigation grid: Detour rejected the polygon data (" +
                            std::to_string(params.polyCount) + " polygons, " +
                            std::to_string(params.vertCount) + " vertices)");
    }
    std::unique_ptr<dtNavMesh, NavMeshFree> nav(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtNavMeshQuery, QueryFree> sliced(dtAllocNavMeshQuery());
    if (!nav || !query || !sliced)
    {
        dtFree(data);
        return Status::Fail("navigation grid: out of memory");
    }
    dtStatus status = nav->init(data, dataSize, DT_TILE_FREE_DATA);
    if (dtStatusFailed(status))
    {
        dtFree(data);
        return Status::Fail("navigation grid: Detour could not take the tile: " + DetourError(status));
    }
    // The search must be able to open every polygon, or long paths come back partial.
    const int nodes = std::min(65535, params.polyCount + 16);
    status = query->init(nav.get(), nodes);
    if (dtStatusSucceed(status))
    {
        status = sliced->init(nav.get(), nodes);
    }
    if (dtStatusFailed(status))
    {
        return Status::Fail("navigation grid: Detour could not set up its queries: " + DetourError(status));
    }

    m->nav = std::move(nav);
    m->query = std::move(query);
    m->sliced = std::move(sliced);
    m->base = m->nav->getPolyRefBase(m->nav->getTileAt(0, 0, 0));
    m->polyCount = params.polyCount;
    m->halfExtents[0] = cs * 0.5f;
    m->halfExtents[1] = 2.0f;
    m->halfExtents[2] = cs * 0.5f;
    m->meshHalfSize = static_cast<float>(std::max(width, height)) * cs;
    m_CellPoly = std::move(cellPoly);
    m_PolyCell = std::move(polyCell);
    m_PathBuffer.assign(static_cast<std::size_t>(params.polyCount), 0);
    m_Origin = latticeOrigin;
    m_CellSize = cs;
    m_MinColumn = minC;
    m_MinRow = minR;
    m_Width = width;
    m_Height = height;
    m_QueueStarted = false;
    // Paths of the previous surface mean nothing on this one.
    for (NavAgent* a : m_Agents)
    {
        a->OnSurfaceRebuilt();
    }
    return Status::Ok();
}

bool NavMesh::FindCell(Vector3 world, int& column, int& row) const
{
    if (!IsBuilt())
    {
        return false;
    }
    const int x = static_cast<int>(std::floor((world.x - m_Origin.x) / m_CellSize));
    const int z = static_cast<int>(std::floor((world.z - m_Origin.z) / m_CellSize));
    if (x < 0 || z < 0 || x >= m_Width || z >= m_Height ||
        m_CellPoly[static_cast<std::size_t>(z * m_Width + x)] < 0)
    {
        return false;
    }
    column = x + m_MinColumn;
    row = z + m_MinRow;
    return true;
}

bool NavMesh::IsCellWalkable(int column, int row) const
{
    const int cell = CellOf(column, row);
    if (!IsBuilt() || cell < 0 || m_CellPoly[static_cast<std::size_t>(cell)] < 0)
    {
        return false;
    }
    return IsWalkableRef(m->base | static_cast<dtPolyRef>(m_CellPoly[static_cast<std::size_t>(cell)]));
}

bool NavMesh::SetCellWalkable(int column, int row, bool walkable)
{
    const int cell = CellOf(column, row);
    if (!IsBuilt() || cell < 0 || m_CellPoly[static_cast<std::size_t>(cell)] < 0)
    {
        return false;
    }
    const dtPolyRef ref = m->base | static_cast<dtPolyRef>(m_CellPoly[static_cast<std::size_t>(cell)]);
    if (IsWalkableRef(ref) == walkable)
    {
        return true;
    }
    m->nav->setPolyFlags(ref, walkable ? kWalkFlag : kHoleFlag);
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

bool NavMesh::IsWalkableRef(std::uint32_t ref) const
{
    unsigned short flags = 0;
    return dtStatusSucceed(m->nav->getPolyFlags(ref, &flags)) && (flags & kWalkFlag) != 0 &&
           (flags & kHoleFlag) == 0;
}

void NavMesh::GetNeighbourRefs(std::uint32_t ref, std::uint32_t (&out)[4]) const
{
    const auto poly = static_cast<std::size_t>(ref & ~m->base);
    const int cell = m_PolyCell[poly];
    const int x = cell % m_Width;
    const int z = cell / m_Width;
    const int nx[4] = {x - 1, x, x + 1, x};
    const int nz[4] = {z, z + 1, z, z - 1};
    for (int j = 0; j < 4; ++j)
    {
        out[j] = 0;
        if (nx[j] >= 0 && nz[j] >= 0 && nx[j] < m_Width && nz[j] < m_Height)
        {
            const std::int32_t p = m_CellPoly[static_cast<std::size_t>(nz[j] * m_Width + nx[j])];
            if (p >= 0)
            {
                out[j] = m->base | static_cast<dtPolyRef>(p);
            }
        }
    }
}

Vector3 NavMesh::PolyCenter(std::uint32_t ref) const
{
    const int cell = m_PolyCell[static_cast<std::size_t>(ref & ~m->base)];
    return {m_Origin.x + (static_cast<float>(cell % m_Width) + 0.5f) * m_CellSize, m_Origin.y,
            m_Origin.z + (static_cast<float>(cell / m_Width) + 0.5f) * m_CellSize};
}

std::uint32_t NavMesh::WalkablePolyAt(Vector3 world) const
{
    if (!IsBuilt())
    {
        return 0;
    }
    const float fx = (world.x - m_Origin.x) / m_CellSize;
    const float fz = (world.z - m_Origin.z) / m_CellSize;
    const int x = static_cast<int>(std::floor(fx));
    const int z = static_cast<int>(std::floor(fz));
    auto walkableCell = [this](int cx, int cz) -> std::uint32_t {
        if (cx < 0 || cz < 0 || cx >= m_Width || cz >= m_Height)
        {
            return 0;
        }
        const std::int32_t p = m_CellPoly[static_cast<std::size_t>(cz * m_Width + cx)];
        if (p < 0)
        {
            return 0;
        }
        const dtPolyRef ref = m->base | static_cast<dtPolyRef>(p);
        return IsWalkableRef(ref) ? ref : 0;
    };
    if (const std::uint32_t ref = walkableCell(x, z))
    {
        return ref;
    }
    // A point on the shared edge of a walkable cell and a hole belongs to both; floor() alone
    // would hand it to the cell on the + side and leave an agent standing on a path corner
    // (corners hug holes) with no polygon under it.
    constexpr float kEdge = 1e-3f;
    const int dx = (fx - static_cast<float>(x) < kEdge) ? -1 : (static_cast<float>(x + 1) - fx < kEdge ? 1 : 0);
    const int dz = (fz - static_cast<float>(z) < kEdge) ? -1 : (static_cast<float>(z + 1) - fz < kEdge ? 1 : 0);
    if (dx != 0)
    {
        if (const std::uint32_t ref = walkableCell(x + dx, z))
        {
            return ref;
        }
    }
    if (dz != 0)
    {
        if (const std::uint32_t ref = walkableCell(x, z + dz))
        {
            return ref;
        }
    }
    if (dx != 0 && dz != 0)
    {
        return walkableCell(x + dx, z + dz);
    }
    return 0;
}

bool NavMesh::NearestWalkable(Vector3 position, Vector3& nearest, std::uint32_t& ref) const
{
    if (!IsBuilt())
    {
        return false;
    }
    const Vector3 onPlane{position.x, m_Origin.y, position.z};
    if (const std::uint32_t r = WalkablePolyAt(position))
    {
        ref = r;
        nearest = onPlane;
        return true;
    }
    // Widen the search box until it meets a walkable polygon or covers the whole surface.
    const float centre[3] = {onPlane.x, onPlane.y, onPlane.z};
    for (float scale = 1.0f;; scale *= 4.0f)
    {
        const float ext[3] = {m->halfExtents[0] * scale, m->halfExtents[1], m->halfExtents[2] * scale};
        dtPolyRef found = 0;
        float pt[3];
        if (dtStatusSucceed(m->query->findNearestPoly(centre, ext, &m->filter, &found, pt)) && found)
        {
            ref = found;
            nearest = {pt[0], pt[1], pt[2]};
            return true;
        }
        // Far outside, the box must reach the surface from where the point is.
        const float reach =
            std::fabs(onPlane.x - m_Origin.x) + std::fabs(onPlane.z - m_Origin.z) + 2.0f * m->meshHalfSize;
        if (ext[0] > reach)
        {
            return false;
        }
    }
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
    const float s[3] = {start.x, m_Origin.y, start.z};
    const float e[3] = {target.x, m_Origin.y, target.z};
    int count = 0;
    const dtStatus status =
        m->query->findStraightPath(s, e, path.data(), static_cast<int>(path.size()), m->corners,
                                   m->cornerFlags, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(status))
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        corners.push_back({m->corners[i * 3], m->corners[i * 3 + 1], m->corners[i * 3 + 2]});
    }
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
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {goal.x, goal.y, goal.z};
    float t = 0.0f;
    float normal[3];
    int visited = 0;
    const dtStatus status = m->query->raycast(startRef, s, e, &m->filter, &t, normal, m_PathBuffer.data(),
                                              &visited, static_cast<int>(m_PathBuffer.size()));
    if (dtStatusSucceed(status) && t == FLT_MAX && visited > 0 &&
        m_PathBuffer[static_cast<std::size_t>(visited - 1)] == goalRef)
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
    const float s[3] = {start.x, start.y, start.z};
    const float g[3] = {goal.x, goal.y, goal.z};
    int n = 0;
    ++m_Searches;
    if (!TryStraight(start, startRef, goal, goalRef, n))
    {
        const dtStatus status = m->query->findPath(startRef, goalRef, s, g, &m->filter, m_PathBuffer.data(),
                                                   &n, static_cast<int>(m_PathBuffer.size()));
        if (dtStatusFailed(status) || n == 0)
        {
            return NavPathStatus::Invalid;
        }
    }
    std::vector<std::uint32_t> path(m_PathBuffer.begin(), m_PathBuffer.begin() + n);
    Vector3 end = goal;
    const bool partial = path.back() != goalRef;
    if (partial)
    {
        float closest[3];
        m->query->closestPointOnPoly(path.back(), g, closest, nullptr);
        end = {closest[0], closest[1], closest[2]};
    }
    Straighten(start, end, path, corners);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// --- the agents' sliced searches ------------------------------------------------------------

bool NavMesh::BeginSearch(Vector3 start, std::uint32_t startRef, Vector3 goal, std::uint32_t goalRef)
{
    const float st[3] = {start.x, start.y, start.z};
    const float g[3] = {goal.x, goal.y, goal.z};
    return !dtStatusFailed(
        m->sliced->initSlicedFindPath(startRef, goalRef, st, g, &m->filter)); // in progress
}

NavMesh::SearchState NavMesh::StepSearch(int maxIterations, int& done)
{
    done = 0;
    const dtStatus status = m->sliced->updateSlicedFindPath(maxIterations, &done);
    if (dtStatusInProgress(status))
    {
        return SearchState::Running;
    }
    return dtStatusSucceed(status) ? SearchState::Done : SearchState::Failed;
}

int NavMesh::FinishSearch()
{
    int n = 0;
    if (dtStatusFailed(m->sliced->finalizeSlicedFindPath(m_PathBuffer.data(), &n,
                                                         static_cast<int>(m_PathBuffer.size()))))
    {
        return 0;
    }
    return n;
}

Vector3 NavMesh::ClosestPointOnPoly(std::uint32_t ref, Vector3 p) const
{
    const float pt[3] = {p.x, p.y, p.z};
    float closest[3];
    m->query->closestPointOnPoly(ref, pt, closest, nullptr);
    return {closest[0], closest[1], closest[2]};
}

} // namespace engine
