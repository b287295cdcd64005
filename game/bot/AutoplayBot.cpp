/*
 * Turns the state of a battle into gamepad stick pushes and short taps. On a frame due for a look,
 * it fills a Sight, gathers enemy bombs, refreshes and searches the walk map from the player's
 * cell, then keeps or replaces the current plan and acts on it. Path costs belong to that one
 * search, so dangers, refresh, search and decision must run in this order. The plan, its goal and
 * target cells and its timers live on between looks, and the stick stays where it was last pushed.
 * Random draws weighted by lack of skill skew the steering, the danger spotting and the choices.
 */
#include "game/bot/AutoplayBot.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/Display.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/GameLayers.h"
#include "game/battle/GameManager.h"
#include "game/battle/Ground.h"
#include "game/character/Character.h"
#include "game/character/PlayerController.h"
#include "game/data/BattleDataSO.h"
#include "game/data/InventoryItemDataSO.h"
#include "game/items/BattleInventorySystem.h"
#include "game/items/Bomb.h"
#include "game/items/BombsInPlay.h"
#include "game/items/CollectibleArea.h"
#include "game/items/CollectibleAreaManager.h"
#include "game/items/CollectibleSpawner.h"

#include <algorithm>
#include <cmath>

namespace
{

using engine::Vector3;

constexpr float kPi = 3.14159265f;
constexpr float kArrive = 0.35f; // close enough to a spot (fraction of a cell)
constexpr float kDropDistance = Character::kBombDropDistance;
constexpr float kBuildReach = 1.6f;      // stand this close to a hole (builders reach 2)
constexpr float kTapGap = 0.3f;          // seconds between two bomb taps
constexpr float kCollectPatience = 1.2f; // seconds without a pick-up before a spawner counts as dry
constexpr float kDryPause = 4.0f;        // seconds to leave a dry spawner alone

// Drops the height, so that distances and directions are measured on the ground plane whatever the
// height of a platform, tile or bomb.
Vector3 Flat(Vector3 v)
{
    return {v.x, 0.0f, v.z};
}

float FlatDistance(Vector3 a, Vector3 b)
{
    return Flat(a - b).Length();
}

} // namespace

// The skill is clamped here for m_Aim as well as in the body, because the initializers run before
// the body corrects m_Settings.
AutoplayBot::AutoplayBot(engine::World& world, const AutoplaySettings& settings)
    : m_World(world), m_Settings(settings), m_Random(settings.seed ^ 0x5bd1e9955bd1e995ULL),
      m_Aim(world, std::clamp(settings.skill, 0.0f, 1.0f))
{
    m_Settings.skill = std::clamp(m_Settings.skill, 0.0f, 1.0f);
    // The capacity reserved here doubles as the limit on dangers per look: CollectDangers stops
    // adding once it is reached, so the list does not grow while playing.
    m_Dangers.reserve(32);
}

void AutoplayBot::BeforeFrame()
{
    // Lifts the finger that Tap put down on an earlier frame. It has to come before the early
    // return below, or the press would last until the next look instead of one frame.
    m_Tap.Up(m_World);
    const std::int64_t frame = m_World.Time().FrameCount();
    if (frame < m_NextLook)
    {
        return;
    }
    // A sharp player looks again every other frame or so, a clumsy one a quarter second later.
    const float slowness = 1.0f - m_Settings.skill;
    // At skill 0.75 the slowness is 0.25, and 0.25 * 14 = 3.5 rounds to 4, so the next look comes
    // 6 frames on plus the random part. Skill 1 gives 2 frames and skill 0 gives 16 before that
    // part.
    m_NextLook = frame + 2 + static_cast<std::int64_t>(std::lround(slowness * 14.0f)) + m_Random.Range(0, 2);
    Sight sight;
    if (!Look(sight))
    {
        // With no battle to play, the plan is forgotten and both sticks are let go, so that no
        // push carries over into a menu or the next battle.
        m_Plan = Plan::None;
        Stop();
        m_Aim.Release();
        return;
    }
    const float now = m_World.Time().Time();
    CollectDangers(sight);
    // The refresh takes in broken and rebuilt tiles and the new danger marks. The search must
    // follow it, since the costs that Decide and Act ask for are worked out over the refreshed
    // map.
    m_Map.Refresh(m_Dangers);
    m_Map.Search(m_Map.CellOf(sight.position));
    Decide(sight, now);
    m_Aim.Aim(m_Map, *sight.self, sight.enemy, m_Random);
    Act(sight, now);
}

// Fills `sight` and returns true when there is a battle to play. It also notices a new
// battleground and then rebuilds the map, looks up the spawners and drops the old plan, whose cell
// numbers belong to the previous lattice.
bool AutoplayBot::Look(Sight& sight)
{
    PlayerController* controller = PlayerController::Instance(m_World);
    BattlegroundManager* battleground = BattlegroundManager::Instance(m_World);
    if (!controller || !battleground || !controller->GetSceneObject().IsActiveInHierarchy() ||
        !controller->GetCharacter())
    {
        return false;
    }
    // A world without a registered GameManager counts as playing; one that is registered has to
    // say so.
    if (const GameManager* match = GameManager::Registered(m_World); match && !match->IsPlaying())
    {
        return false;
    }
    if (!m_Map.IsBuiltFor(battleground))
    {
        // A failed build leaves the look unsuccessful, and the next look tries again.
        if (!m_Map.Build(m_World))
        {
            return false;
        }
        // Sized here, with the lattice: picking a stand later allocates nothing.
        m_EnemyGround.assign(static_cast<std::size_t>(m_Map.CellCount()), 0);
        m_EnemyCount.assign(
            static_cast<std::size_t>(m_Map.Columns() + 1) * static_cast<std::size_t>(m_Map.Rows() + 1), 0);
        // The spawners are looked up once per built map. The pointers kept here are used by later
        // looks without another search.
        FindSpawners();
        m_Aim.Reset();
        m_Plan = Plan::None;
    }
    // Both kinds are required. As FindSpawners runs with a map build, a field lacking either one
    // keeps the bot idle until another battleground appears.
    if (!m_BombKind || !m_BrickKind)
    {
        return false;
    }
    sight.character = controller->GetCharacter();
    sight.self = &controller->GetSceneObject();
    sight.enemy = battleground->Opponent();
    const engine::Transform& t = sight.self->GetTransform();
    sight.position = t.GetPosition();
    sight.forward = Flat(t.Forward());
    // Without an inventory both counts stay at zero, which rules out the bomb and build plans.
    if (const auto* inventory = sight.self->GetComponent<BattleInventorySystem>())
    {
        sight.bombs = inventory->GetStackedValue(m_BombKind);
        sight.bricks = inventory->GetStackedValue(m_BrickKind);
    }
    sight.roomForBomb = sight.character->CanStack(*m_BombKind);
    sight.roomForBrick = sight.character->CanStack(*m_BrickKind);
    return true;
}

// Clears the four members first, so that an early return leaves them null and Look reports
// failure. A spawner and its kind are set together, and the first one found of each type wins.
void AutoplayBot::FindSpawners()
{
    m_BombSpawner = nullptr;
    m_BrickSpawner = nullptr;
    m_BombKind = nullptr;
    m_BrickKind = nullptr;
    const CollectibleAreaManager* areas = CollectibleAreaManager::Instance(m_World);
    const CollectibleArea* area = areas ? areas->m_PlayerCollectibleArea.Get() : nullptr;
    if (!area)
    {
        return;
    }
    std::vector<CollectibleSpawner*> spawners;
    area->GetSceneObject().GetComponentsInChildren<CollectibleSpawner>(spawners, true);
    for (CollectibleSpawner* spawner : spawners)
    {
        const InventoryItemDataSO* kind = spawner->m_SpawnerItemDataSO.get();
        if (!kind)
        {
            continue;
        }
        if (kind->itemType == ItemType::Weapon && !m_BombSpawner)
        {
            m_BombSpawner = spawner;
            m_BombKind = kind;
        }
        else if (kind->itemType == ItemType::BuildMaterial && !m_BrickSpawner)
        {
            m_BrickSpawner = spawner;
            m_BrickKind = kind;
        }
    }
}

// Lists the bombs that the walk map should treat as threats. Leaving early leaves the list empty,
// and the following refresh then clears the old danger marks.
void AutoplayBot::CollectDangers(const Sight& sight)
{
    m_Dangers.clear();
    // A clumsy player now and then does not look out for the other side's bombs.
    if (m_Random.Value() < (1.0f - m_Settings.skill) * 0.3f)
    {
        return;
    }
    // The dropped bombs, not every object of the battle (its tiles alone grow with the field).
    const BombsInPlay* inPlay = BombsInPlay::Find(m_World);
    if (!inPlay)
    {
        return;
    }
    const engine::Scene& battle = sight.self->GetScene();
    for (const engine::Handle<Bomb>& handle : inPlay->Bombs())
    {
        const Bomb* bomb = handle.Get();
        // A handle may outlive its bomb, and the list may hold bombs of another scene or inactive
        // ones; none of these threaten this field.
        if (!bomb || &bomb->GetScene() != &battle || !bomb->GetSceneObject().IsActiveInHierarchy())
        {
            continue;
        }
        // The owner is passed on because the map marks just the tiles that do not belong to the
        // bomb's owner.
        if (bomb->Owner() && bomb->Owner() != sight.self && m_Dangers.size() < m_Dangers.capacity())
        {
            m_Dangers.push_back({bomb->GetTransform().GetPosition(), bomb->m_DamageRadius, bomb->Owner()});
        }
    }
}

// Whether the bot may stand here on its own side. A walkable cell without a tile is a platform and
// counts as its own; a tile must currently belong to the player.
bool AutoplayBot::IsMine(std::int32_t cell, const Sight& sight) const
{
    const Ground* tile = m_Map.TileAt(cell);
    return m_Map.IsWalkable(cell) && (!tile || tile->CurrentOwner() == sight.self);
}

// Whether the plan in hand is over: done, out of time, stalled, or its target gone.
bool AutoplayBot::PlanIsOver(const Sight& sight, float now)
{
    // Besides answering, the checks below keep the collecting clock: they record a pick-up and
    // mark a spawner as dry.
    bool done = m_Plan == Plan::None || now > m_PlanUntil;
    switch (m_Plan)
    {
    case Plan::CollectBombs:
    case Plan::CollectBricks:
    {
        // Full hands end the plan, a higher count restarts the clock, and too long without a gain
        // marks the spawner dry. With the last gain at 10.0, a look at 11.25 finds 1.25 s above
        // the patience of 1.2 and sets the stall until 15.25. Before arrival the clock lies far in
        // the future, so the walk there does not use up patience.
        const bool bombs = m_Plan == Plan::CollectBombs;
        const std::int32_t count = bombs ? sight.bombs : sight.bricks;
        if (!(bombs ? sight.roomForBomb : sight.roomForBrick))
        {
            done = true;
        }
        else if (count > m_LastCount)
        {
            m_LastCount = count;
            m_LastGain = now;
        }
        else if (now - m_LastGain > kCollectPatience)
        {
            (bombs ? m_BombStalledUntil : m_BrickStalledUntil) = now + kDryPause;
            done = true;
        }
        break;
    }
    case Plan::Bomb:
    {
        const Ground* target = m_Map.TileAt(m_Target);
        // The target is dropped once its tile breaks or changes hands. Until then the same plan
        // goes on, so several bombs may be spent on one tile.
        done = done || sight.bombs == 0 || !target || !target->IsWalkable() ||
               target->CurrentOwner() != sight.enemy;
        // A stand that an enemy bomb now threatens is given up even though the target is still
        // good.
        if (!done && !m_Map.IsSafe(m_Goal))
        {
            done = true;
        }
        break;
    }
    case Plan::Build:
    {
        const Ground* hole = m_Map.TileAt(m_Target);
        // The hole being walkable again is what counts as success; running out of bricks or a
        // threatened stand ends the plan as well.
        done = done || sight.bricks == 0 || !hole || hole->IsWalkable() || !m_Map.IsSafe(m_Goal);
        break;
    }
    case Plan::StepClear:
    case Plan::None:
        break;
    }
    return done;
}

// Keeps the current plan while it is still good, so that the bot does not waver between goals at
// each look.
void AutoplayBot::Decide(const Sight& sight, float now)
{
    // A tile about to break underfoot comes first: step off it, whatever the plan was (a
    // clumsy player sometimes has not seen the bomb; CollectDangers leaves it out then).
    const bool threatened = !m_Map.IsSafe(m_Map.CellOf(sight.position)) && !m_Dangers.empty();
    // A step clear already under way is left alone while its goal stays safe; choosing again at
    // each look could send the bot back and forth between equally near cells.
    if (threatened && (m_Plan != Plan::StepClear || !m_Map.IsSafe(m_Goal)))
    {
        m_Plan = Plan::StepClear;
        m_Goal = PickSafeStand(sight);
        m_PlanUntil = now + 1.5f;
        return;
    }
    if (PlanIsOver(sight, now))
    {
        // ChoosePlan picks what to do and AimPlan where, so the two belong together: apart from
        // Build, a plan has no valid goal until AimPlan has run.
        ChoosePlan(sight, now);
        AimPlan(sight, now);
    }
}

// The next plan, in the sensible order: build with bricks in hand, bomb when full (or when the
// bombs have run dry), fill up on bricks while there are holes, then on bombs.
void AutoplayBot::ChoosePlan(const Sight& sight, float now)
{
    std::int32_t hole = -1;
    // Looks for a hole when bricks are in hand or could be carried. The result serves twice: as
    // the stand for building, and below as the sign that fetching bricks is worthwhile.
    const std::int32_t buildStand = sight.bricks > 0 || sight.roomForBrick ? PickBuildStand(hole) : -1;
    const bool bombDry = now < m_BombStalledUntil;
    const bool brickDry = now < m_BrickStalledUntil;
    // A careless player sometimes skips the sensible order.
    const bool careless = m_Random.Value() < (1.0f - m_Settings.skill) * 0.4f;
    m_Plan = Plan::None;
    if (sight.bricks > 0 && buildStand >= 0 && !careless)
    {
        m_Plan = Plan::Build;
        m_Goal = buildStand;
        m_Target = hole;
    }
    else if (sight.bombs > 0 && (!sight.roomForBomb || bombDry || careless))
    {
        m_Plan = Plan::Bomb;
    }
    else if (buildStand >= 0 && sight.roomForBrick && !brickDry)
    {
        // For example, with no bricks, three bombs, room for more of both and a reachable hole,
        // building fails for want of bricks and bombing because the hands are not full, so the bot
        // fetches bricks.
        m_Plan = Plan::CollectBricks;
    }
    else if (sight.roomForBomb && !bombDry)
    {
        m_Plan = Plan::CollectBombs;
    }
    else if (sight.bombs > 0)
    {
        m_Plan = Plan::Bomb;
    }
    else if (sight.roomForBrick && !brickDry)
    {
        // Here no reachable hole is known and no bombs are to be had, so stocking up on bricks
        // beats standing idle.
        m_Plan = Plan::CollectBricks;
    }
}

// Where the chosen plan goes; a plan with nowhere to go falls back to the next one.
void AutoplayBot::AimPlan(const Sight& sight, float now)
{
    const bool brickDry = now < m_BrickStalledUntil;
    if (m_Plan == Plan::Bomb)
    {
        // Sets both cells at once: the return value is where to stand, and m_Target receives the
        // tile to face.
        m_Goal = PickBombStand(sight, m_Target);
        if (m_Goal < 0)
        {
            // With nothing worth bombing in reach, bricks come next. Plan::None is a passing state
            // here, as the last step turns it into StepClear.
            m_Plan = sight.roomForBrick && !brickDry ? Plan::CollectBricks : Plan::None;
        }
    }
    if (m_Plan == Plan::CollectBombs || m_Plan == Plan::CollectBricks)
    {
        const CollectibleSpawner* spawner = m_Plan == Plan::CollectBombs ? m_BombSpawner : m_BrickSpawner;
        m_Goal = spawner ? m_Map.CellOf(spawner->GetTransform().GetPosition()) : -1;
        // The baseline that PlanIsOver compares with, so a pick-up shows as a count above the one
        // held when the plan began.
        m_LastCount = m_Plan == Plan::CollectBombs ? sight.bombs : sight.bricks;
        m_LastGain = now + 1e9f; // patience starts once it stands there
    }
    // A goal cut off by holes is no plan: stand somewhere safe until the ground is mended.
    if (m_Plan == Plan::None || m_Map.Cost(m_Goal) == BattleWalkMap::kUnreachable)
    {
        m_Plan = Plan::StepClear;
        m_Goal = PickSafeStand(sight);
    }
    // Stepping clear is a stopgap and is reconsidered after 0.6 s; the other plans get 12 s, which
    // bounds a walk that never arrives.
    m_PlanUntil = now + (m_Plan == Plan::StepClear ? 0.6f : 12.0f);
}

// Turns the plan into input for this look: walk while the goal is further off than the arrival
// distance, and do the plan's own work once there.
void AutoplayBot::Act(const Sight& sight, float now)
{
    if (m_Goal < 0 || m_Map.Cost(m_Goal) == BattleWalkMap::kUnreachable)
    {
        // Holes may have cut off the goal since it was chosen. Dropping the plan makes the next
        // look choose a new one.
        m_Plan = Plan::None;
        Stop();
        return;
    }
    Vector3 spot = m_Map.CenterOf(m_Goal);
    if (m_Plan == Plan::CollectBombs || m_Plan == Plan::CollectBricks)
    {
        // Not null here: Look succeeds just when both kinds, and with them both spawners, were
        // found. The spawner's own position is used because it need not sit at the centre of its
        // cell.
        const CollectibleSpawner* spawner = m_Plan == Plan::CollectBombs ? m_BombSpawner : m_BrickSpawner;
        spot = Flat(spawner->GetTransform().GetPosition());
    }
    const float distance = FlatDistance(sight.position, spot);
    // With cells 1 unit wide, a stand counts as reached at 0.35 and a spawner at 0.65.
    if (distance > kArrive * m_Map.CellSize() +
                       (m_Plan == Plan::CollectBombs || m_Plan == Plan::CollectBricks ? 0.3f : 0.0f))
    {
        // May be a few cells ahead when the straight way there is clear, or the player's own cell
        // when the next step leads onto a tile about to break.
        const std::int32_t waypoint = m_Map.NextWaypoint(m_Goal);
        if (waypoint < 0)
        {
            m_Plan = Plan::None;
            Stop();
            return;
        }
        const Vector3 toward = waypoint == m_Goal ? spot : m_Map.CenterOf(waypoint);
        // Ease off near the spot so that the few frames until the next look do not overshoot it.
        const float speed = sight.character->GetCharacterBattleDataSO()
                                ? sight.character->GetCharacterBattleDataSO()->MoveSpeed()
                                : 5.0f;
        // At speed 5 the easing starts 0.6 from the spot, so at 0.45 the stick is pushed 0.75 of
        // the way. The floor of 0.35 keeps the character moving, and the minimum of 0.05 prevents
        // a division by zero for a speed of zero.
        const float reach = std::max(0.05f, speed * 0.12f);
        Steer(sight, toward, waypoint == m_Goal ? std::clamp(distance / reach, 0.35f, 1.0f) : 1.0f);
        return;
    }
    switch (m_Plan)
    {
    case Plan::CollectBombs:
    case Plan::CollectBricks:
        // The first look at the spawner replaces the far-future time from AimPlan and so starts
        // the patience clock; later looks find it in the past and leave it running.
        if (m_LastGain > now)
        {
            m_LastGain = now;
        }
        Stop();
        break;
    case Plan::Bomb:
    {
        const Vector3 target = m_Map.CenterOf(m_Target);
        const Vector3 toTarget = Flat(target - sight.position).Normalized();
        // A dot product of 0.96 is about 16 degrees. Facing matters because PickBombStand reckons
        // with a drop a fixed distance ahead in the direction of the target.
        if (Vector3::Dot(sight.forward, toTarget) < 0.96f)
        {
            // Turning needs a little motion: a gentle push toward the target.
            Steer(sight, target, 0.3f);
        }
        else
        {
            Stop();
            if (now - m_LastGain >= kTapGap)
            {
                Tap();
                m_LastGain = now;
            }
        }
        break;
    }
    case Plan::Build:
    case Plan::StepClear:
    case Plan::None:
        // No further input is needed: the bot stands still until PlanIsOver sees the hole closed
        // or the time run out.
        Stop();
        break;
    }
}

// Marks the cells of standing enemy tiles and counts them over the lattice (a summed-area table),
// so that a stand with none within `reach` cells is passed over at once: it has nothing to aim at.
void AutoplayBot::MarkEnemyGround(const Sight& sight)
{
    const std::int32_t columns = m_Map.Columns();
    const std::int32_t rows = m_Map.Rows();
    m_EnemyGround.assign(static_cast<std::size_t>(m_Map.CellCount()), 0);
    // Row 0 and column 0 are never written below, so they stay zero and the area lookup needs no
    // special case at the border.
    m_EnemyCount.assign(static_cast<std::size_t>(columns + 1) * static_cast<std::size_t>(rows + 1), 0);
    for (std::int32_t z = 0; z < rows; ++z)
    {
        std::int32_t row = 0;
        for (std::int32_t x = 0; x < columns; ++x)
        {
            const std::int32_t cell = z * columns + x;
            const Ground* tile = m_Map.TileAt(cell);
            const bool enemy = tile && tile->IsWalkable() && tile->CurrentOwner() == sight.enemy;
            m_EnemyGround[static_cast<std::size_t>(cell)] = enemy ? 1 : 0;
            row += enemy ? 1 : 0;
            // An entry is the total of the rows before plus the running count of this one. With
            // enemy tiles at columns 1 and 2 of row 0 and column 0 of row 1, on three columns, the
            // table rows read 0 0 0 0, then 0 0 1 2, then 0 1 2 3.
            m_EnemyCount[static_cast<std::size_t>((z + 1) * (columns + 1) + x + 1)] =
                m_EnemyCount[static_cast<std::size_t>(z * (columns + 1) + x + 1)] + row;
        }
    }
}

// Tells from four table entries whether an enemy tile lies in the square of `reach` cells around
// the cell. It relies on MarkEnemyGround having run for this look.
bool AutoplayBot::EnemyGroundNear(std::int32_t cell, int reach) const
{
    const std::int32_t columns = m_Map.Columns();
    const std::int32_t x0 = std::max(cell % columns - reach, 0);
    const std::int32_t z0 = std::max(cell / columns - reach, 0);
    // The upper bounds are exclusive, hence the extra 1, and clamping keeps the window on the
    // lattice.
    const std::int32_t x1 = std::min(cell % columns + reach + 1, columns);
    const std::int32_t z1 = std::min(cell / columns + reach + 1, m_Map.Rows());
    const auto at = [&](std::int32_t x, std::int32_t z)
    { return m_EnemyCount[static_cast<std::size_t>(z * (columns + 1) + x)]; };
    // In the small table above, columns 1 to 2 of both rows give 3 - 1 - 0 + 0 = 2 enemy tiles.
    return at(x1, z1) - at(x0, z1) - at(x1, z0) + at(x0, z0) > 0;
}

bool AutoplayBot::IsEnemyGround(std::int32_t cell) const
{
    // A negative cell stands for a place off the lattice and is simply not enemy ground, so
    // callers need not check first.
    return cell >= 0 && m_EnemyGround[static_cast<std::size_t>(cell)] != 0;
}

// Rates each safe, reachable cell of its own side as a place to throw from and returns the best,
// with the tile to face in `target`. Both are -1 when no stand has an enemy tile within range.
std::int32_t AutoplayBot::PickBombStand(const Sight& sight, std::int32_t& target)
{
    const float radius = sight.character->GetCharacterBattleDataSO()
                             ? sight.character->GetCharacterBattleDataSO()->DamageRadius()
                             : 2.0f;
    const float cell = m_Map.CellSize();
    // Rounded up to cover a partly reached cell: 3.5 units with cells of 1 give 4.
    const int reach = static_cast<int>(std::ceil((kDropDistance + radius) / cell));
    std::int32_t best = -1;
    float bestScore = 1e30f;
    target = -1;
    const bool careless = m_Random.Value() < (1.0f - m_Settings.skill) * 0.5f;
    MarkEnemyGround(sight);
    for (std::int32_t stand = 0; stand < m_Map.CellCount(); ++stand)
    {
        // The cheap tests come before the cost, which may have to carry the path search further.
        if (!m_Map.IsSafe(stand) || !IsMine(stand, sight) || !EnemyGroundNear(stand, reach))
        {
            continue;
        }
        const std::int32_t cost = m_Map.Cost(stand);
        if (cost == BattleWalkMap::kUnreachable)
        {
            continue;
        }
        const Vector3 from = m_Map.CenterOf(stand);
        // Aim at the nearest enemy tile in reach of a drop from here; score by what the blast hits.
        std::int32_t aim = -1;
        float aimDistance = 1e30f;
        for (int dz = -reach; dz <= reach; ++dz)
        {
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const std::int32_t c = m_Map.Offset(stand, dx, dz);
                if (!IsEnemyGround(c))
                {
                    continue;
                }
                const float d = FlatDistance(m_Map.CenterOf(c), from);
                // The bomb lands at the fixed drop distance, so a tile much nearer than that would
                // be overshot.
                if (d >= kDropDistance * 0.8f && d < aimDistance)
                {
                    aim = c;
                    aimDistance = d;
                }
            }
        }
        // The drop falls short of a farther tile by the distance beyond kDropDistance; 0.8 of the
        // radius leaves a margin for imprecise facing and standing.
        if (aim < 0 || aimDistance > kDropDistance + radius * 0.8f)
        {
            continue;
        }
        const Vector3 drop = from + Flat(m_Map.CenterOf(aim) - from).Normalized() * kDropDistance;
        int hits = 0;
        // The cells about the drop point, a row at a time (the lattice's row and column of a point
        // are apart, so a cell costs one division, not two).
        for (int dz = -reach; dz <= reach; ++dz)
        {
            const std::int32_t row = m_Map.RowAt(drop.z + static_cast<float>(dz) * cell);
            if (row < 0)
            {
                continue;
            }
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const std::int32_t column = m_Map.ColumnAt(drop.x + static_cast<float>(dx) * cell);
                // Counts tiles whose centre lies in the blast, a stricter test than the map's
                // danger marks, which go by the nearest point of a cell.
                if (IsEnemyGround(m_Map.CellAt(column, row)) &&
                    FlatDistance(m_Map.CenterAt(column, row), drop) <= radius)
                {
                    ++hits;
                }
            }
        }
        // Lower is better, and one hit outweighs 25 points of path cost, or two and a half plain
        // straight steps. Cost 30 with 4 hits scores 3 - 10 = -7 and beats cost 10 with 2 hits at
        // 1 - 5 = -4. The careless noise of up to 20 can outweigh eight hits.
        const float score = static_cast<float>(cost) * 0.1f - static_cast<float>(hits) * 2.5f +
                            (careless ? m_Random.Range(0.0f, 20.0f) : 0.0f);
        if (score < bestScore)
        {
            bestScore = score;
            best = stand;
            target = aim;
        }
    }
    return best;
}

// Finds the cheapest safe cell from which some hole lies within kBuildReach and reports that
// hole's cell. Unlike the other stands, the cell need not belong to the player.
std::int32_t AutoplayBot::PickBuildStand(std::int32_t& hole) const
{
    const float cell = m_Map.CellSize();
    const int reach = static_cast<int>(std::ceil(kBuildReach / cell));
    std::int32_t best = -1;
    std::int32_t bestCost = BattleWalkMap::kUnreachable;
    hole = -1;
    const BattlegroundManager* battleground = BattlegroundManager::Instance(m_World);
    if (!battleground)
    {
        return -1;
    }
    for (const auto& handle : battleground->EmptyGrounds())
    {
        const engine::SceneObject* object = handle.Get();
        if (!object)
        {
            continue;
        }
        const Vector3 at = object->GetTransform().GetPosition();
        const std::int32_t holeCell = m_Map.CellOf(at);
        if (holeCell < 0)
        {
            continue;
        }
        for (int dz = -reach; dz <= reach; ++dz)
        {
            const std::int32_t row = m_Map.RowAt(at.z + static_cast<float>(dz) * cell);
            if (row < 0)
            {
                continue;
            }
            for (int dx = -reach; dx <= reach; ++dx)
            {
                const std::int32_t column = m_Map.ColumnAt(at.x + static_cast<float>(dx) * cell);
                const std::int32_t c = m_Map.CellAt(column, row);
                if (!m_Map.IsSafe(c) || FlatDistance(m_Map.CenterAt(column, row), at) > kBuildReach)
                {
                    continue;
                }
                // Passing the best cost so far lets the search stop once it cannot find anything
                // cheaper. A cell that does not beat it comes back as kUnreachable and fails the
                // comparison.
                const std::int32_t cost = m_Map.CostBelow(c, bestCost);
                if (cost < bestCost)
                {
                    bestCost = cost;
                    best = c;
                    hole = holeCell;
                }
            }
        }
    }
    return best;
}

// Finds the cheapest safe cell of its own side other than the one underfoot. Without one it
// returns -1, upon which Act lets go of the stick and drops the plan.
std::int32_t AutoplayBot::PickSafeStand(const Sight& sight) const
{
    std::int32_t best = -1;
    std::int32_t bestCost = BattleWalkMap::kUnreachable;
    const std::int32_t here = m_Map.CellOf(sight.position);
    for (std::int32_t c = 0; c < m_Map.CellCount(); ++c)
    {
        if (c == here || !m_Map.IsSafe(c) || !IsMine(c, sight))
        {
            continue;
        }
        if (const std::int32_t cost = m_Map.CostBelow(c, bestCost); cost < bestCost)
        {
            bestCost = cost;
            best = c;
        }
    }
    return best;
}

// Pushes the stick toward a point on the ground: world x becomes the stick's x and world z its y,
// with `magnitude` as the strength of the push.
void AutoplayBot::Steer(const Sight& sight, Vector3 toward, float magnitude)
{
    Vector3 direction = Flat(toward - sight.position);
    const float length = direction.Length();
    // Too close to have a direction; dividing by the length would blow up.
    if (length < 1e-4f)
    {
        Stop();
        return;
    }
    direction = direction * (1.0f / length);
    // Wobble: the less skilled, the further off the straight line the thumb pushes.
    const float wobble = (1.0f - m_Settings.skill) * (35.0f * kPi / 180.0f) * m_Random.Range(-1.0f, 1.0f);
    const float c = std::cos(wobble);
    const float s = std::sin(wobble);
    const engine::Vector2 stick{(direction.x * c - direction.z * s) * magnitude,
                                (direction.x * s + direction.z * c) * magnitude};
    // The input system is told just of changes, and m_Stick and m_Holding must mirror what it was
    // last told for this check to hold.
    if (!m_Holding || stick.x != m_Stick.x || stick.y != m_Stick.y)
    {
        engine::InputSystem::Of(m_World).SetGamepadStick(stick);
        m_Stick = stick;
        m_Holding = true;
    }
}

void AutoplayBot::Stop()
{
    // A stick already centred is not sent again.
    if (m_Holding)
    {
        engine::InputSystem::Of(m_World).SetGamepadStick({});
        m_Stick = {};
        m_Holding = false;
    }
}

void AutoplayBot::Tap()
{
    // The matching release comes at the start of the next BeforeFrame.
    m_Tap.Down(m_World, FieldTapPoint(m_World));
    ++m_Taps;
}

engine::Vector2 AutoplayBot::FieldTapPoint(const engine::World& world)
{
    const engine::Display* display = world.FindService<engine::Display>();
    const engine::Vector2 size = display
                                     ? display->GetSize()
                                     : engine::Vector2{static_cast<float>(engine::Display::kDefaultWidth),
                                                       static_cast<float>(engine::Display::kDefaultHeight)};
    // The input service has to exist in the world, as it is used without a check; a missing
    // display falls back to the default size.
    const engine::InputSystem& input = *world.FindService<engine::InputSystem>();
    // The middle of the field, unless a widget sits there.
    for (const engine::Vector2 f : {engine::Vector2{0.5f, 0.55f}, engine::Vector2{0.5f, 0.7f},
                                    engine::Vector2{0.25f, 0.6f}, engine::Vector2{0.75f, 0.6f}})
    {
        // On a 1000 by 2000 display the first candidate is (500, 1100).
        const engine::Vector2 p{size.x * f.x, size.y * f.y};
        if (!input.IsOverUi(p))
        {
            return p;
        }
    }
    // With a widget over each of the four candidates, the first one is returned anyway, so the
    // caller always gets a point.
    return {size.x * 0.5f, size.y * 0.55f};
}
