#pragma once

#include "engine/core/Result.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavLattice.h"
#include "engine/nav/NavPolygons.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

/// The third stage of a navigation build and the queries on its result: the polygons uploaded
/// as a Detour mesh of one or more tiles (Detour links the tiles along their shared edges), with one query object for immediate questions and one for the agents'
/// sliced searches. Polygon references are Detour's 32-bit ones (0 for none); the only file that
/// sees Detour is NavDetour.cpp, which converts its status codes. Ownership: owns the Detour mesh
/// and queries; movable, not copyable.
class NavDetour
{
public:
    /// How one slice of a sliced search ended.
    enum class Slice : std::uint8_t
    {
        Running, ///< more iterations are needed
        Done,    ///< the search finished; FinishSearch gives the path
        Failed,  ///< the search cannot go on
    };

    NavDetour();
    ~NavDetour();
    NavDetour(NavDetour&&) noexcept;
    NavDetour& operator=(NavDetour&&) noexcept;

    /// Uploads `polygons` laid on `lattice`; fails with a message naming what Detour refused,
    /// and then the surface uploaded before stays.
    Status Upload(const NavLattice& lattice, const NavPolygons& polygons);
    /// True once a mesh was uploaded.
    bool IsBuilt() const { return m != nullptr; }

    /// The reference of polygon `poly` (its number in the uploaded polygons).
    std::uint32_t RefOf(std::int32_t poly) const { return m_PolyRef[static_cast<std::size_t>(poly)]; }
    /// The polygon number of a valid reference.
    std::size_t PolyOf(std::uint32_t ref) const;
    /// True when the polygon is walkable (not a hole).
    bool IsWalkable(std::uint32_t ref) const;
    /// Makes the polygon walkable or a hole.
    void SetWalkable(std::uint32_t ref, bool walkable);

    /// The walkable polygon nearest to `centre` within the box of `halfExtents` (world units),
    /// as `ref` (out) and the nearest point on it (out `nearest`); false when there is none.
    bool FindNearest(Vector3 centre, Vector3 halfExtents, std::uint32_t& ref, Vector3& nearest) const;
    /// The point of polygon `ref` nearest to `p`.
    Vector3 ClosestPoint(std::uint32_t ref, Vector3 p) const;
    /// Casts a ray over walkable polygons from `start` (on `startRef`) to `end`; the polygons
    /// it crosses go to `path` (out, `visited` of at most `maxPath`). True when it reached `end`.
    bool Raycast(std::uint32_t startRef, Vector3 start, Vector3 end, std::uint32_t* path, int maxPath,
                 int& visited) const;
    /// A whole search from `start` to `goal`; `count` (out) polygons go to `path`. False on failure.
    bool FindPath(std::uint32_t startRef, std::uint32_t goalRef, Vector3 start, Vector3 goal, std::uint32_t* path,
                  int maxPath, int& count) const;
    /// String pulls the corridor `path` from `start` to `end`; `corners` (out) is replaced by
    /// its corners, left empty on failure.
    void StraightPath(Vector3 start, Vector3 end, const std::vector<std::uint32_t>& path,
                      std::vector<Vector3>& corners) const;

    /// Starts the sliced search; false when Detour refuses it.
    bool BeginSearch(std::uint32_t startRef, std::uint32_t goalRef, Vector3 start, Vector3 goal);
    /// Runs at most `maxIterations` iterations of it; `done` (out) is how many ran.
    Slice StepSearch(int maxIterations, int& done);
    /// The finished search's path into `path` (at most `maxPath`); its length, 0 on failure.
    int FinishSearch(std::uint32_t* path, int maxPath);

private:
    struct Detour;

    std::unique_ptr<Detour> m;
    std::vector<std::uint32_t> m_PolyRef;  // polygon number → reference
    std::vector<std::int32_t> m_SlotFirst; // Detour's tile slot → number of the tile's first polygon
};

} // namespace engine
