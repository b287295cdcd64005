#include "game/bot/BattleWalkMap.h"

#include "engine/grid/GridLayout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameLayers.h"
#include "game/battle/Ground.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace
{

constexpr std::int32_t kStraight = 10;
constexpr std::int32_t kDiagonal = 14;
constexpr std::int32_t kNearEdge = 8;  // a cell beside a hole or the void
constexpr std::int32_t kInDanger = 80; // a tile about to break: only to get out of it
constexpr std::int32_t kMaxCellsPerSide = 640;
constexpr int kLookAhead = 4;

// The eight steps out of a cell, in the order a search tries them (bit i of a cell's moves).
constexpr std::int32_t kStepX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr std::int32_t kStepZ[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr std::int32_t kStepCost[8] = {kDiagonal, kStraight, kDiagonal, kStraight,
                                       kStraight, kDiagonal, kStraight, kDiagonal};

struct Rect
{
    float minX, minZ, maxX, maxZ;
};

} // namespace

// The platforms of `scene` (raised walkable boxes) as rectangles on the ground plane.
static std::vector<Rect> PlatformRects(const engine::Scene& scene)
{
    std::vector<Rect> platforms;
    for (const auto& object : scene.GetObjects())
    {
        if (object->GetLayer() != GameLayers::kPlatform || !object->IsActiveInHierarchy())
        {
            continue;
        }
        const engine::Vector3 c = object->GetTransform().GetPosition();
        const engine::Vector3 half = object->GetTransform().GetLocalScale() * 0.5f;
        platforms.push_back({c.x - half.x, c.z - half.z, c.x + half.x, c.z + half.z});
    }
    return platforms;
}

bool BattleWalkMap::Build(engine::World& world)
{
    BattlegroundManager* battleground = BattlegroundManager::Instance(world);
    const engine::GridLayout* grid =
        battleground ? engine::GridLayout::FindIn(battleground->GetScene()) : nullptr;
    if (!grid)
    {
        return false;
    }
    m_Battleground = battleground;
    m_CellSize = grid->GetCellSize().x + grid->GetSpacing().x;
    const engine::Vector3 first = grid->GetCellPosition(0);
    const float gridMinX = first.x - m_CellSize * 0.5f;
    const float gridMinZ = first.z - m_CellSize * 0.5f;
    Rect bounds{gridMinX, gridMinZ, gridMinX + m_CellSize * static_cast<float>(grid->GetColumns()),
                gridMinZ + m_CellSize * static_cast<float>(grid->GetRows())};
    const std::vector<Rect> platforms = PlatformRects(battleground->GetScene());
    for (const Rect& r : platforms)
    {
        bounds = {std::min(bounds.minX, r.minX), std::min(bounds.minZ, r.minZ), std::max(bounds.maxX, r.maxX),
                  std::max(bounds.maxZ, r.maxZ)};
    }
    SizeLattice(gridMinX, gridMinZ, bounds.maxX, bounds.maxZ, bounds.minX, bounds.minZ);
    PlaceTiles(*battleground);
    for (std::int32_t cell = 0; cell < CellCount(); ++cell)
    {
        const engine::Vector3 c = CenterOf(cell);
        for (const Rect& r : platforms)
        {
            if (c.x > r.minX && c.x < r.maxX && c.z > r.minZ && c.z < r.maxZ)
            {
                m_Platform[static_cast<std::size_t>(cell)] = 1;
            }
        }
    }
    // A platform's footing never changes: a refresh reads the tiles of the other cells only.
    m_TileCells.clear();
    for (std::int32_t cell = 0; cell < CellCount(); ++cell)
    {
        if (m_Tiles[static_cast<std::size_t>(cell)] && m_Platform[static_cast<std::size_t>(cell)] == 0)
        {
            m_TileCells.push_back(cell);
        }
    }
    return true;
}

// The lattice keeps the grid's cell lines, so every tile sits in exactly one cell; it reaches
// out to the platforms, at most kMaxCellsPerSide a side. Every cell starts empty.
void BattleWalkMap::SizeLattice(float gridMinX, float gridMinZ, float maxX, float maxZ, float minX,
                                float minZ)
{
    const float limit = m_CellSize * static_cast<float>(kMaxCellsPerSide);
    const float left = std::min(std::ceil((gridMinX - minX) / m_CellSize) * m_CellSize, limit);
    const float below = std::min(std::ceil((gridMinZ - minZ) / m_CellSize) * m_CellSize, limit);
    m_MinX = gridMinX - left;
    m_MinZ = gridMinZ - below;
    m_Columns =
        std::clamp(static_cast<std::int32_t>(std::ceil((maxX - m_MinX) / m_CellSize)), 1, kMaxCellsPerSide);
    m_Rows =
        std::clamp(static_cast<std::int32_t>(std::ceil((maxZ - m_MinZ) / m_CellSize)), 1, kMaxCellsPerSide);
    const std::size_t cells = static_cast<std::size_t>(m_Columns) * static_cast<std::size_t>(m_Rows);
    m_Tiles.assign(cells, nullptr);
    m_Platform.assign(cells, 0);
    m_Walkable.assign(cells, 0);
    m_Danger.assign(cells, 0);
    m_Edge.assign(cells, 0);
    m_Moves.assign(cells, 0);
    m_EnterCost.assign(cells, 0);
    m_Refooted.clear();
    m_Refooted.reserve(cells);
    m_Unrefreshed = true;
    for (int i = 0; i < 8; ++i)
    {
        m_StepOffset[i] = kStepZ[i] * m_Columns + kStepX[i];
    }
    m_Cost.assign(cells, kUnreachable);
    m_Previous.assign(cells, -1);
    m_QueueNext.assign(cells, -1);
    m_QueuePrev.assign(cells, -1);
    m_Marked.clear();
    m_Marked.reserve(cells);
    m_PreviousMarked.clear();
    m_PreviousMarked.reserve(cells);
    m_From = -1;
    m_Settled = 0;
    m_Waiting = 0;
    m_Changed = true;
}

void BattleWalkMap::PlaceTiles(BattlegroundManager& battleground)
{
    m_TileList.clear();
    battleground.GetSceneObject().GetComponentsInChildren<Ground>(m_TileList, true);
    for (Ground* tile : m_TileList)
    {
        const std::int32_t cell = CellOf(tile->GetTransform().GetPosition());
        if (cell >= 0)
        {
            m_Tiles[static_cast<std::size_t>(cell)] = tile;
        }
    }
}

bool BattleWalkMap::IsBuiltFor(const BattlegroundManager* battleground) const
{
    return battleground && m_Battleground.Get() == battleground;
}

// Only what changed is redone: the edges around cells whose footing changed, the danger marks
// from the previous list of marked cells; a refresh that changed nothing lets the next search
// from the same cell keep the last one's answer.
void BattleWalkMap::Refresh(const std::vector<WalkDanger>& dangers)
{
    m_Refooted.clear();
    if (m_Unrefreshed)
    {
        m_Unrefreshed = false;
        for (std::size_t cell = 0; cell < m_Walkable.size(); ++cell)
        {
            const Ground* tile = m_Tiles[cell];
            m_Walkable[cell] = m_Platform[cell] != 0 || (tile && tile->IsWalkable()) ? 1 : 0;
        }
        for (std::int32_t cell = 0; cell < CellCount(); ++cell)
        {
            MarkEdges(cell);
        }
        m_Changed = true;
    }
    else
    {
        for (const std::int32_t cell : m_TileCells)
        {
            const std::uint8_t walkable = m_Tiles[static_cast<std::size_t>(cell)]->IsWalkable() ? 1 : 0;
            if (walkable != m_Walkable[static_cast<std::size_t>(cell)])
            {
                m_Walkable[static_cast<std::size_t>(cell)] = walkable;
                m_Refooted.push_back(cell);
            }
        }
        // A cell's edge mark and steps read its own footing and its eight neighbours'.
        for (const std::int32_t cell : m_Refooted)
        {
            for (int dz = -1; dz <= 1; ++dz)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    if (const std::int32_t near = Offset(cell, dx, dz); near >= 0)
                    {
                        MarkEdges(near);
                    }
                }
            }
        }
        m_Changed |= !m_Refooted.empty();
    }
    m_Marked.swap(m_PreviousMarked);
    m_Marked.clear();
    for (const std::int32_t cell : m_PreviousMarked)
    {
        SetDanger(cell, false);
    }
    for (const WalkDanger& danger : dangers)
    {
        MarkDanger(danger);
    }
    m_Changed |= m_Marked != m_PreviousMarked;
}

// Cells beside a hole or the void cost more to enter, so paths keep a cell's width off edges.
// The steps out of a cell are kept with it: onto a walkable cell, and a diagonal one only past
// two walkable corners.
void BattleWalkMap::MarkEdges(std::int32_t cell)
{
    const std::int32_t x = cell % m_Columns;
    const std::int32_t z = cell / m_Columns;
    bool edge = !IsWalkable(cell);
    std::uint8_t moves = 0;
    bool open[8];
    for (int i = 0; i < 8; ++i)
    {
        const std::int32_t nx = x + kStepX[i];
        const std::int32_t nz = z + kStepZ[i];
        open[i] = nx >= 0 && nz >= 0 && nx < m_Columns && nz < m_Rows && IsWalkable(nz * m_Columns + nx);
        edge |= !open[i];
    }
    for (int i = 0; i < 8; ++i)
    {
        // The diagonal steps' corners: the straight steps beside them (bits 1, 3, 4, 6).
        const bool corners =
            kStepX[i] == 0 || kStepZ[i] == 0 || (open[kStepZ[i] < 0 ? 1 : 6] && open[kStepX[i] < 0 ? 3 : 4]);
        if (open[i] && corners)
        {
            moves |= static_cast<std::uint8_t>(1u << i);
        }
    }
    m_Moves[static_cast<std::size_t>(cell)] = moves;
    m_Edge[static_cast<std::size_t>(cell)] = edge ? 1 : 0;
    m_EnterCost[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(
        (edge ? kNearEdge : 0) + (m_Danger[static_cast<std::size_t>(cell)] != 0 ? kInDanger : 0));
}

void BattleWalkMap::SetDanger(std::int32_t cell, bool danger)
{
    m_Danger[static_cast<std::size_t>(cell)] = danger ? 1 : 0;
    m_EnterCost[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(
        (m_Edge[static_cast<std::size_t>(cell)] != 0 ? kNearEdge : 0) + (danger ? kInDanger : 0));
}

// A blast breaks every tile its sphere touches: a cell is in danger when the nearest point of its
// square lies within the radius (its centre may be half a diagonal further off).
void BattleWalkMap::MarkDanger(const WalkDanger& danger)
{
    const float half = m_CellSize * 0.5f;
    const float reach = danger.radius + half;
    const std::int32_t c0 = CellOf({danger.center.x - reach, 0.0f, danger.center.z - reach});
    const std::int32_t c1 = CellOf({danger.center.x + reach, 0.0f, danger.center.z + reach});
    const std::int32_t x0 = c0 >= 0 ? c0 % m_Columns : 0;
    const std::int32_t z0 = c0 >= 0 ? c0 / m_Columns : 0;
    const std::int32_t x1 = c1 >= 0 ? c1 % m_Columns : m_Columns - 1;
    const std::int32_t z1 = c1 >= 0 ? c1 / m_Columns : m_Rows - 1;
    for (std::int32_t z = z0; z <= z1; ++z)
    {
        for (std::int32_t x = x0; x <= x1; ++x)
        {
            const std::int32_t cell = z * m_Columns + x;
            const Ground* tile = m_Tiles[static_cast<std::size_t>(cell)];
            const engine::Vector3 c = CenterAt(x, z);
            const float dx = std::max(std::fabs(c.x - danger.center.x) - half, 0.0f);
            const float dz = std::max(std::fabs(c.z - danger.center.z) - half, 0.0f);
            if (tile && tile->CurrentOwner() != danger.owner && m_Danger[static_cast<std::size_t>(cell)] == 0 &&
                dx * dx + dz * dz <= danger.radius * danger.radius)
            {
                SetDanger(cell, true);
                m_Marked.push_back(cell);
            }
        }
    }
}

void BattleWalkMap::Enqueue(std::int32_t cell, std::int32_t cost) const
{
    std::int32_t& head = m_Bucket[cost & (kRing - 1)];
    m_QueuePrev[static_cast<std::size_t>(cell)] = -1;
    m_QueueNext[static_cast<std::size_t>(cell)] = head;
    if (head >= 0)
    {
        m_QueuePrev[static_cast<std::size_t>(head)] = cell;
    }
    head = cell;
}

void BattleWalkMap::Dequeue(std::int32_t cell, std::int32_t cost) const
{
    const std::int32_t prev = m_QueuePrev[static_cast<std::size_t>(cell)];
    const std::int32_t next = m_QueueNext[static_cast<std::size_t>(cell)];
    (prev >= 0 ? m_QueueNext[static_cast<std::size_t>(prev)] : m_Bucket[cost & (kRing - 1)]) = next;
    if (next >= 0)
    {
        m_QueuePrev[static_cast<std::size_t>(next)] = prev;
    }
}

// Dijkstra's search with a bucket queue (Dial's): the step costs are small integers, so the
// cheapest waiting cell is found by walking the ring forward instead of keeping a heap, which
// matters on big fields. It goes one cost at a time and only as far as the questions asked
// need: the bot mostly asks the way to a goal a few cells off.
void BattleWalkMap::Search(std::int32_t from)
{
    static_assert(kDiagonal + kInDanger + kNearEdge < kRing, "a step must stay within the ring");
    if (!m_Changed && from == m_From)
    {
        return; // the same map from the same cell: the last answer holds
    }
    m_Changed = false;
    std::fill(m_Cost.begin(), m_Cost.end(), kUnreachable);
    std::fill(m_Previous.begin(), m_Previous.end(), -1);
    m_From = from;
    m_Settled = 0;
    m_Waiting = 0;
    if (from < 0)
    {
        return;
    }
    std::fill(std::begin(m_Bucket), std::end(m_Bucket), -1);
    m_Cost[static_cast<std::size_t>(from)] = 0;
    Enqueue(from, 0);
    m_Waiting = 1;
}

// Takes every cell of the cost m_Settled out of the queue and offers its neighbours theirs.
void BattleWalkMap::SettleNextCost() const
{
    const std::int32_t cost = m_Settled;
    while (true)
    {
        const std::int32_t cell = m_Bucket[cost & (kRing - 1)];
        if (cell < 0)
        {
            break;
        }
        Dequeue(cell, cost);
        --m_Waiting;
        for (std::uint32_t moves = m_Moves[static_cast<std::size_t>(cell)]; moves != 0; moves &= moves - 1)
        {
            const int i = std::countr_zero(moves);
            const std::int32_t next = cell + m_StepOffset[i];
            const std::int32_t total = cost + kStepCost[i] + m_EnterCost[static_cast<std::size_t>(next)];
            std::int32_t& known = m_Cost[static_cast<std::size_t>(next)];
            if (total < known)
            {
                // With no negative step, a cell still improvable has not left the queue.
                if (known != kUnreachable)
                {
                    Dequeue(next, known);
                }
                else
                {
                    ++m_Waiting;
                }
                known = total;
                m_Previous[static_cast<std::size_t>(next)] = cell;
                Enqueue(next, total);
            }
        }
    }
    ++m_Settled;
}

// Every cell still waiting costs at least m_Settled, and no step costs less than a straight one,
// so a cost the search can still offer is at least m_Settled + kStraight: a cell costing no more
// than that is final, and one still open will cost at least that much.
std::int32_t BattleWalkMap::CostBelow(std::int32_t cell, std::int32_t bound) const
{
    if (cell < 0)
    {
        return kUnreachable;
    }
    const std::int32_t& cost = m_Cost[static_cast<std::size_t>(cell)];
    assert((m_Waiting == 0 || !m_Changed) &&
           "a search goes on over the map it began on: search again after a refresh");
    while (m_Waiting > 0 && cost > m_Settled + kStraight && m_Settled + kStraight < bound)
    {
        // Most costs are met by no cell (steps cost 10, 14 and more): pass their buckets quickly.
        if (m_Bucket[m_Settled & (kRing - 1)] < 0)
        {
            ++m_Settled;
            continue;
        }
        SettleNextCost();
    }
    const bool final = m_Waiting == 0 || cost <= m_Settled + kStraight;
    return final && cost < bound ? cost : kUnreachable;
}

bool BattleWalkMap::StraightWalk(std::int32_t from, std::int32_t to, bool safeOnly) const
{
    const engine::Vector3 a = CenterOf(from);
    const engine::Vector3 b = CenterOf(to);
    const float length = (b - a).Length();
    const int samples = std::max(1, static_cast<int>(length / (m_CellSize * 0.25f)));
    for (int i = 1; i <= samples; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const std::int32_t cell = CellOf(a + (b - a) * t);
        if (safeOnly ? !IsSafe(cell) : !IsWalkable(cell))
        {
            return false;
        }
    }
    return true;
}

std::int32_t BattleWalkMap::NextWaypoint(std::int32_t goal) const
{
    if (goal < 0 || m_From < 0 || Cost(goal) == kUnreachable)
    {
        return -1;
    }
    // Walk back from the goal, keeping the last few cells before the start.
    std::int32_t recent[kLookAhead + 1];
    int count = 0;
    for (std::int32_t cell = goal; cell != -1; cell = m_Previous[static_cast<std::size_t>(cell)])
    {
        for (int i = std::min(count, kLookAhead); i > 0; --i)
        {
            recent[i] = recent[i - 1];
        }
        recent[0] = cell;
        count = std::min(count + 1, kLookAhead + 1);
    }
    // recent[0] is the start; recent[1..] lead away from it. From a safe cell the walk stops short
    // of a tile about to break: crossing it could be the moment it goes (waiting costs less).
    int reach = count - 1;
    const bool safe = IsSafe(m_From);
    if (safe)
    {
        for (int i = 1; i < count; ++i)
        {
            if (!IsSafe(recent[i]))
            {
                reach = i - 1;
                break;
            }
        }
    }
    if (reach == 0)
    {
        return m_From;
    }
    for (int i = reach; i >= 1; --i)
    {
        if (i == 1 || StraightWalk(m_From, recent[i], safe))
        {
            return recent[i];
        }
    }
    return goal;
}
