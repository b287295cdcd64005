#pragma once

#include "engine/core/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine
{

/// Plans and follows a path on its scene's NavMesh for the object it sits on. It does not move
/// the object: a mover (the agent character controller) reads the steering target and moves
/// it; the agent tracks the object's position along its corridor.
///
/// Reported values:
///   - no destination set (or after ResetPath): hasPath false, pathPending false, remaining 0;
///   - while a fresh path is being computed (a destination just given, or no corridor left to
///     follow): pathPending true and remaining distance +infinity, so an arrival test
///     ("remaining < 0.2") waits for the path;
///   - while re-planning after the surface changed on the corridor: pathPending true, hasPath
///     true, and the old corridor is followed (up to the middle of the last cell before a new
///     hole). The remaining distance is finite: after a restored cell, the old path's length
///     (the new one can only be shorter); after a new hole, the length of the part still
///     followed plus the straight line from its end to the old path's end — never less than
///     half a cell, so an arrival test still waits for the new path;
///   - a destination in a hole, off the surface or cut off from the agent: a path to the
///     nearest reachable point (status Partial when cut off), whose remaining distance falls
///     to ~0 at its end;
///   - unreachable (the agent is not on or next to the surface, or no surface is built):
///     hasPath false, pathPending false, status Invalid, remaining distance +infinity.
/// Ownership: owned by its scene object; registered with the scene's NavMesh while enabled.
class NavAgent : public Component
{
public:
    /// Asks for a path to `target` (world); false when no surface exists to ask.
    bool SetDestination(Vector3 target);
    /// The end point being planned for or followed (the nearest walkable point to the target once known).
    Vector3 GetDestination() const { return m_Destination; }
    /// Distance along the path from the object's position to its end, on the ground plane (see above).
    float GetRemainingDistance() const;
    /// True while the agent has a path.
    bool HasPath() const { return m_HasPath; }
    /// True while a path is being computed.
    bool IsPathPending() const { return m_Pending; }
    /// How the current (or last) path reaches its destination.
    NavPathStatus GetPathStatus() const { return m_Status; }
    /// Forgets the destination and the path.
    void ResetPath();

    /// The next corner to head for (the path's end when no corner is left); the object's
    /// position when there is no path.
    Vector3 GetSteeringTarget() const;
    /// The corners from the object's position to the path's end (string-pulled).
    const std::vector<Vector3>& GetCorners() const;

    /// Distance from the end at which a mover stops (world units, ≥ 0).
    float GetStoppingDistance() const { return m_StoppingDistance; }
    /// Sets the stopping distance.
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance < 0.0f ? 0.0f : distance; }
    /// True when a mover slows down before the end of the path.
    bool GetAutoBraking() const { return m_AutoBraking; }
    /// Switches braking before the end on or off.
    void SetAutoBraking(bool braking) { m_AutoBraking = braking; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // A local search that mends the corridor around a changed cell: from the object's cell to
    // a corridor cell a little past the change, the rest of the corridor kept.
    struct Repair
    {
        std::vector<std::uint32_t> suffix; // corridor cells after the goal cell
        Vector3 end;                       // the corridor's end point once mended
        std::uint32_t goalRef = 0;         // the corridor cell the search heads for
        bool active = false;
    };

    void Request(bool replan);
    void RequestRepair(std::size_t spliceIndex, Vector3 endAfter);
    void Submit();
    void OnRepairReady(const std::uint32_t* path, int count);
    bool ResolveStart(Vector3& start, std::uint32_t& ref) const;
    void OnPathReady(const std::uint32_t* path, int count, Vector3 end, bool partial);
    void OnPathFailed();
    void OnCellChanged(std::uint32_t ref, bool walkable, const std::uint32_t (&neighbours)[4]);
    void OnCellCarved(std::uint32_t ref);
    void CutAt(std::uint32_t ref);
    void EndReplan();
    void Recheck();
    void AdoptPath(const std::uint32_t* path, int count);
    /// True while a search re-plans the same destination after a change on the corridor.
    bool IsReplanning() const { return m_Replan; }
    void OnCellRestored(std::uint32_t ref, const std::uint32_t (&neighbours)[4]);
    std::size_t SpliceAfter(std::size_t index) const;
    void OnSurfaceRebuilt();
    void Refresh() const;

    NavMesh* m_Mesh = nullptr;
    Repair m_Repair;
    mutable std::vector<std::uint32_t> m_Corridor;
    mutable std::vector<std::uint32_t> m_Walked; // cells left behind while a search runs
    mutable std::vector<Vector3> m_Corners;
    Vector3 m_RequestedDestination;
    Vector3 m_Destination;
    Vector3 m_End;
    Vector3 m_CutEnd; // the end of the path a new hole cut, while the re-plan runs
    mutable Vector3 m_CachedPosition;
    mutable float m_Remaining = 0.0f;
    std::uint32_t m_GoalRef = 0;
    std::uint32_t m_Version = 1;
    mutable std::uint32_t m_CachedVersion = 0;
    float m_StoppingDistance = 0.0f;
    NavPathStatus m_Status = NavPathStatus::Complete;
    bool m_HasDestination = false;
    bool m_HasPath = false;
    bool m_Pending = false;
    bool m_Replan = false; // the pending search re-plans the same destination after a change
    bool m_Cut = false;    // a new hole cut the followed corridor short of m_CutEnd
    bool m_ChangedWhilePending = false;  // a cell changed while the search ran
    bool m_RestoredWhilePending = false; // ... and one of them became walkable
    bool m_AutoBraking = true;
};

} // namespace engine
