/*
 * Turns the tiles of a polygon build into a Detour mesh and answers point, ray and path questions
 * on it. Upload fills a fresh Detour object tile by tile, sets up its two queries, and swaps it in
 * with both lookup tables only when all of that worked. The query methods go through m unchecked,
 * so a successful Upload must come first. Walkability lives in polygon flags read by one shared
 * filter, so SetWalkable needs no rebuild. A sliced search goes BeginSearch, StepSearch while it
 * returns Running, then FinishSearch, on its own query object so that immediate questions do not
 * disturb it.
 */
#include "engine/nav/NavDetour.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

namespace engine
{

// Arrays of std::uint32_t are handed to Detour directly as reference arrays, so a Detour built
// with 64-bit references has to stop here.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon references travel as 32-bit values");

namespace
{
// A polygon carries exactly one of these two flags: tiles start with the first, and SetWalkable
// replaces the whole flag word.
constexpr unsigned short kWalkFlag = 0x01;
constexpr unsigned short kHoleFlag = 0x02;
// A straight path with more corners is cut at this count, which Detour does not report as a
// failure.
constexpr int kMaxCorners = 256;

// Detour's objects come from its own allocator, so they go back through its matching free
// functions and never through delete.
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
    // Eight hex digits and the terminator need 9 bytes. A failure with a bad parameter reads
    // "Detour status 0x80000008 (invalid parameter)".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(status));
    std::string s = std::string("Detour status 0x") + buf;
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

// Detour's creation parameters for one tile; the arrays stay owned by the caller.
dtNavMeshCreateParams CreateParams(const NavLattice& lattice, const NavPolygons::Tile& tile,
                                   const std::vector<unsigned short>& flags, const std::vector<unsigned char>& areas)
{
    // Zeroed fields tell Detour there is no detail mesh and there are no off-mesh links; it then
    // makes plain detail triangles from the polygons.
    dtNavMeshCreateParams params{};
    params.verts = tile.verts.data();
    params.vertCount = static_cast<int>(tile.verts.size() / 3);
    params.polys = tile.polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = tile.polyCount;
    params.nvp = NavPolygons::kCorners;
    const Vector3 origin = lattice.GetOrigin();
    const float cs = lattice.GetCellSize();
    const int x0 = tile.x * lattice.GetTileWidth();
    const int z0 = tile.z * lattice.GetTileHeight();
    params.bmin[0] = origin.x + static_cast<float>(x0) * cs;
    params.bmin[1] = origin.y;
    params.bmin[2] = origin.z + static_cast<float>(z0) * cs;
    // The last tile ends at the lattice's edge: with 70 columns and tiles of 32, tile 2 covers
    // columns 64 to 69 and its bound is at 70, not 96.
    params.bmax[0] = origin.x + static_cast<float>(std::min(x0 + lattice.GetTileWidth(), lattice.GetWidth())) * cs;
    params.bmax[1] = origin.y + 1.0f;
    params.bmax[2] = origin.z + static_cast<float>(std::min(z0 + lattice.GetTileHeight(), lattice.GetHeight())) * cs;
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 0.5f;
    params.tileX = tile.x;
    // Detour's second tile axis runs along world Z.
    params.tileY = tile.z;
    // Vertices are stored in quarter cells, so a cell size of 2 gives a unit of 0.5 and a vertex
    // value of 4 lies one cell from the tile's corner.
    params.cs = cs / static_cast<float>(NavLattice::kQuantaPerCell);
    params.ch = 0.1f;
    params.buildBvTree = true;
    return params;
}

// The tile grid Detour lays the tiles on. With one tile its size is the tile's own bounds, as
// Detour derives it for a single-tile mesh.
dtNavMeshParams MeshParams(const NavLattice& lattice, const NavPolygons& polygons)
{
    dtNavMeshParams params{};
    const Vector3 origin = lattice.GetOrigin();
    const float cs = lattice.GetCellSize();
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    // Adding the origin and taking it off again repeats the rounding of the bounds in
    // CreateParams; the bare product could differ in its last bits when the origin is large.
    params.tileWidth = origin.x + static_cast<float>(lattice.GetTileWidth()) * cs - origin.x;
    params.tileHeight = origin.z + static_cast<float>(lattice.GetTileHeight()) * cs - origin.z;
    params.maxTiles = lattice.GetTileCount();
    // The largest tile decides how many reference bits go to the polygon index: 3 tiles of up to
    // 1024 polygons take 2 + 10 bits and leave 20 for the salt.
    params.maxPolys = 1;
    for (const NavPolygons::Tile& tile : polygons.GetTiles())
    {
        params.maxPolys = std::max(params.maxPolys, tile.polyCount);
    }
    return params;
}

Vector3 ToVector(const float* p)
{
    return {p[0], p[1], p[2]};
}
} // namespace

// The mesh is declared before the queries that point to it, so it is destroyed after them. The
// corner arrays are scratch space that even the const StraightPath writes, so calls on one object
// must not overlap.
struct NavDetour::Detour
{
    std::unique_ptr<dtNavMesh, NavMeshFree> nav;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;  // immediate queries
    std::unique_ptr<dtNavMeshQuery, QueryFree> sliced; // the agents' sliced searches
    dtQueryFilter filter;
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];

    Detour()
    {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(kHoleFlag);
    }

    Status AddTile(const NavLattice& lattice, const NavPolygons::Tile& tile, dtTileRef& ref);
    Status InitQueries(int polyCount);
};

// These are defaulted here because destroying the Detour object needs its full type, which the
// header only declares.
NavDetour::NavDetour() = default;
NavDetour::~NavDetour() = default;
NavDetour::NavDetour(NavDetour&&) noexcept = default;
NavDetour& NavDetour::operator=(NavDetour&&) noexcept = default;

Status NavDetour::Upload(const NavLattice& lattice, const NavPolygons& polygons)
{
    auto next = std::make_unique<Detour>();
    next->nav.reset(dtAllocNavMesh());
    if (!next->nav)
    {
        return Status::Fail("navigation grid: out of memory");
    }
    const dtNavMeshParams params = MeshParams(lattice, polygons);
    if (const dtStatus status = next->nav->init(&params); dtStatusFailed(status))
    {
        return Status::Fail("navigation grid: Detour could not lay out " + std::to_string(params.maxTiles) +
                            " tiles: " + DetourError(status));
    }
    std::vector<std::uint32_t> polyRef(static_cast<std::size_t>(polygons.GetPolygonCount()), 0);
    // Detour has as many slots as maxTiles, which is the lattice's tile count, so any slot number
    // fits this table.
    std::vector<std::int32_t> slotFirst(static_cast<std::size_t>(lattice.GetTileCount()), 0);
    for (const NavPolygons::Tile& tile : polygons.GetTiles())
    {
        dtTileRef tileRef = 0;
        if (Status added = next->AddTile(lattice, tile, tileRef); !added)
        {
            return added;
        }
        // The base holds the salt and the slot with polygon index 0, so OR-ing in i gives the full
        // reference. With firstPoly 1024, polygon 5 of the tile fills entry 1029.
        const dtPolyRef base = next->nav->getPolyRefBase(next->nav->getTileByRef(tileRef));
        // The slot is read back from the reference because Detour picks it; it need not match the
        // tile's place in the list.
        slotFirst[next->nav->decodePolyIdTile(tileRef)] = tile.firstPoly;
        for (int i = 0; i < tile.polyCount; ++i)
        {
            polyRef[static_cast<std::size_t>(tile.firstPoly + i)] = base | static_cast<dtPolyRef>(i);
        }
    }
    if (Status queries = next->InitQueries(polygons.GetPolygonCount()); !queries)
    {
        return queries;
    }
    // Nothing can fail from here on, so the mesh and the tables that translate its references
    // change together.
    m = std::move(next);
    m_PolyRef = std::move(polyRef);
    m_SlotFirst = std::move(slotFirst);
    return Status::Ok();
}

// Builds one tile's Detour data and adds it to the mesh, which then owns it.
Status NavDetour::Detour::AddTile(const NavLattice& lattice, const NavPolygons::Tile& tile, dtTileRef& ref)
{
    // CreateParams keeps only pointers to these two arrays, so they must live until
    // dtCreateNavMeshData has copied them. Area 0 everywhere gives all polygons the same travel
    // cost.
    const std::vector<unsigned short> flags(static_cast<std::size_t>(tile.polyCount), kWalkFlag);
    const std::vector<unsigned char> areas(flags.size(), 0);
    dtNavMeshCreateParams params = CreateParams(lattice, tile, flags, areas);
    const std::string where = lattice.GetTileCount() == 1 ? std::string()
                                                          : " of tile (" + std::to_string(tile.x) + ", " +
                                                                std::to_string(tile.z) + ")";
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
    {
        return Status::Fail("navigation grid: Detour rejected the polygon data" + where + " (" +
                            std::to_string(params.polyCount) + " polygons, " + std::to_string(params.vertCount) +
                            " vertices)");
    }
    const dtStatus status = nav->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, &ref);
    if (dtStatusFailed(status))
    {
        // addTile takes the buffer over only on success; after a refusal it is still ours, and it
        // came from Detour's allocator.
        dtFree(data);
        return Status::Fail("navigation grid: Detour could not take the tile" + where + ": " + DetourError(status));
    }
    return Status::Ok();
}

// Both queries keep the raw mesh pointer. The mesh stays at its heap address when a NavDetour is
// moved, so they remain valid.
Status NavDetour::Detour::InitQueries(int polyCount)
{
    query.reset(dtAllocNavMeshQuery());
    sliced.reset(dtAllocNavMeshQuery());
    if (!query || !sliced)
    {
        return Status::Fail("navigation grid: out of memory");
    }
    // The search must be able to open every polygon, or long paths come back partial; Detour
    // numbers its search nodes in 16 bits, so past 65535 polygons a search that would open more
    // ends with the path to the nearest point it reached.
    const int nodes = std::min(65535, polyCount + 16);
    dtStatus status = query->init(nav.get(), nodes);
    if (dtStatusSucceed(status))
    {
        status = sliced->init(nav.get(), nodes);
    }
    if (dtStatusFailed(status))
    {
        return Status::Fail("navigation grid: Detour could not set up its queries: " + DetourError(status));
    }
    return Status::Ok();
}

// The inverse of RefOf: index 5 in a slot whose first polygon is 1024 gives 1029. Callers must
// rule out 0 beforehand, since it decodes to slot 0, index 0 like a real polygon.
std::size_t NavDetour::PolyOf(std::uint32_t ref) const
{
    const std::size_t slot = m->nav->decodePolyIdTile(ref);
    return static_cast<std::size_t>(m_SlotFirst[slot]) + m->nav->decodePolyIdPoly(ref);
}

// Detour refuses the flags of a stale or zero reference, which then counts as not walkable.
bool NavDetour::IsWalkable(std::uint32_t ref) const
{
    unsigned short flags = 0;
    return dtStatusSucceed(m->nav->getPolyFlags(ref, &flags)) && (flags & kWalkFlag) != 0 &&
           (flags & kHoleFlag) == 0;
}

void NavDetour::SetWalkable(std::uint32_t ref, bool walkable)
{
    m->nav->setPolyFlags(ref, walkable ? kWalkFlag : kHoleFlag);
}

// Detour also reports success when the box holds no matching polygon, leaving the reference 0,
// hence the second test. The outputs are written only when the result is true.
bool NavDetour::FindNearest(Vector3 centre, Vector3 halfExtents, std::uint32_t& ref, Vector3& nearest) const
{
    const float c[3] = {centre.x, centre.y, centre.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef found = 0;
    float pt[3];
    if (dtStatusSucceed(m->query->findNearestPoly(c, ext, &m->filter, &found, pt)) && found)
    {
        ref = found;
        nearest = ToVector(pt);
        return true;
    }
    return false;
}

// No filter takes part, so a hole answers like any other polygon; `ref` must belong to the current
// mesh.
Vector3 NavDetour::ClosestPoint(std::uint32_t ref, Vector3 p) const
{
    const float pt[3] = {p.x, p.y, p.z};
    float closest[3];
    m->query->closestPointOnPoly(ref, pt, closest, nullptr);
    return ToVector(closest);
}

bool NavDetour::Raycast(std::uint32_t startRef, Vector3 start, Vector3 end, std::uint32_t* path, int maxPath,
                        int& visited) const
{
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    float t = 0.0f;
    float normal[3];
    visited = 0;
    const dtStatus status = m->query->raycast(startRef, s, e, &m->filter, &t, normal, path, &visited, maxPath);
    // Detour sets t to FLT_MAX when no wall was hit. A full `path` buffer is no failure either, so
    // NavMesh::TryStraight also checks that the last polygon is the goal's.
    return dtStatusSucceed(status) && t == FLT_MAX;
}

bool NavDetour::FindPath(std::uint32_t startRef, std::uint32_t goalRef, Vector3 start, Vector3 goal,
                         std::uint32_t* path, int maxPath, int& count) const
{
    const float s[3] = {start.x, start.y, start.z};
    const float g[3] = {goal.x, goal.y, goal.z};
    count = 0;
    const dtStatus status = m->query->findPath(startRef, goalRef, s, g, &m->filter, path, &count, maxPath);
    // A search that cannot reach the goal still succeeds with the path to the nearest polygon it
    // found, so callers compare the last entry with `goalRef`.
    return !dtStatusFailed(status) && count > 0;
}

// Detour moves both ends onto the first and last polygons of the corridor before pulling the
// string.
void NavDetour::StraightPath(Vector3 start, Vector3 end, const std::vector<std::uint32_t>& path,
                             std::vector<Vector3>& corners) const
{
    corners.clear();
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {end.x, end.y, end.z};
    int count = 0;
    const dtStatus status = m->query->findStraightPath(s, e, path.data(), static_cast<int>(path.size()), m->corners,
                                                       m->cornerFlags, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(status))
    {
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        corners.push_back(ToVector(&m->corners[i * 3]));
    }
}

// Drops any sliced search still under way. Detour keeps the filter's address until the search
// ends, which works because the filter lives beside the query.
bool NavDetour::BeginSearch(std::uint32_t startRef, std::uint32_t goalRef, Vector3 start, Vector3 goal)
{
    const float s[3] = {start.x, start.y, start.z};
    const float g[3] = {goal.x, goal.y, goal.z};
    return !dtStatusFailed(m->sliced->initSlicedFindPath(startRef, goalRef, s, g, &m->filter)); // in progress
}

NavDetour::Slice NavDetour::StepSearch(int maxIterations, int& done)
{
    // Detour leaves the counter untouched when no search is in progress, for example when start
    // and goal share a polygon and the search ended at once.
    done = 0;
    const dtStatus status = m->sliced->updateSlicedFindPath(maxIterations, &done);
    // This test comes first because a running search has no success bit and would otherwise be
    // taken for Failed.
    if (dtStatusInProgress(status))
    {
        return Slice::Running;
    }
    return dtStatusSucceed(status) ? Slice::Done : Slice::Failed;
}

// Detour clears its sliced state here, so each search yields its path once. The path may stop
// short of the goal, as with FindPath.
int NavDetour::FinishSearch(std::uint32_t* path, int maxPath)
{
    int n = 0;
    if (dtStatusFailed(m->sliced->finalizeSlicedFindPath(path, &n, maxPath)))
    {
        return 0;
    }
    return n;
}

} // namespace engine
