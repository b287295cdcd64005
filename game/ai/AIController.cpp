/*
 * Gives the AI states their senses and actions: where to go, what is carried, whether the
 * character has arrived or is stuck, and which tiles its own bombs are about to hit. Awake caches
 * the components and builds the state machine, Start enters the idle state, and Update refreshes
 * the progress watch before running the current state. DropBomb records each blast, and both the
 * target choice and the escape choice read those records. Missing components or managers mostly
 * yield zero, false or an empty result, so the states can ask without checking first.
 */
#include "game/ai/AIController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/ai/StateMachineAI.h"
#include "game/battle/BattlegroundManager.h"
#include "game/battle/Ground.h"
#include "game/battle/PlayerGround.h"
#include "game/character/Character.h"
#include "game/data/BattleDataSO.h"
#include "game/data/StaticInstance.h"
#include "game/items/BattleInventorySystem.h"
#include "game/items/StackController.h"

#include <algorithm>
#include <string>

// Awake does the registering, so a lookup made earlier does not find this controller.
AIController* AIController::Instance(const engine::World& world)
{
    return StaticInstance<AIController>::Get(world);
}

AIController::AIController() = default;

AIController::~AIController() = default;

void AIController::Awake()
{
    AgentCharacterController::Awake();
    // The agent stops this far short of its path's end; at or beyond the arrival distance the
    // remaining distance would never fall below it and no state would ever see an arrival.
    if (GetStoppingDistance() >= kArrivalDistance)
    {
        GetWorld().GetLog().Warning("AIController: stopping distance " +
                                    std::to_string(GetStoppingDistance()) +
                                    " is not below the arrival distance; using half of it");
        SetStoppingDistance(kArrivalDistance * 0.5f);
    }
    StaticInstance<AIController>::Set(GetWorld(), this);
    m_Character = GetComponent<Character>();
    animatorInCHildClass = GetComponentInChildren<engine::Animator>(true);
    battleInventorySystem = GetComponent<BattleInventorySystem>();
    navigationAgent = GetAgent();
    // Reserved once, since GetRunAwayPoint empties this list after its query and uses it again.
    m_Hits.reserve(64);
    // The states are constructed before battleDataSO is set below and before Start fetches the
    // battleground manager, so their constructors must not rely on either.
    aiStateMachine = std::make_unique<StateMachineAI>(*this);
    if (const Character* character = m_Character.Get())
    {
        battleDataSO = character->GetCharacterBattleDataSO();
    }
}

void AIController::Start()
{
    if (battleDataSO)
    {
        SetSpeed(battleDataSO->MoveSpeed());
    }
    battlegroundManager = BattlegroundManager::Instance(GetWorld());
    // Entered last, so that the idle state starts with the speed and the manager already in place.
    // Update uses the machine without a null check and relies on Awake having built it.
    aiStateMachine->Initialize(aiStateMachine->idleState);
}

void AIController::Update()
{
    AgentCharacterController::Update();
    // Measured before the states run, so that a state asking IsStuck sees this frame's progress
    // and not the last one's.
    WatchProgress();
    aiStateMachine->Update();
}

// Keeps the position and not the object, so moving the point later has no effect until this is
// called again.
void AIController::SetBombCollectionPoint(const engine::SceneObject& point)
{
    m_BombCollectionPoint = point.GetTransform().GetPosition();
}

void AIController::SetBrickCollectionPoint(const engine::SceneObject& point)
{
    m_BrickCollectionPoint = point.GetTransform().GetPosition();
}

std::int32_t AIController::GetBombCount() const
{
    const BattleInventorySystem* inventory = battleInventorySystem.Get();
    return inventory ? inventory->GetStackedValue(m_BombInventoryItemDataSO.get()) : 0;
}

std::int32_t AIController::GetBricksCount() const
{
    const BattleInventorySystem* inventory = battleInventorySystem.Get();
    return inventory ? inventory->GetStackedValue(m_BrickInventoryItemDataSO.get()) : 0;
}

std::optional<engine::Vector3> AIController::GetDestroyGroundPoint()
{
    BattlegroundManager* manager = battlegroundManager.Get();
    if (!manager)
    {
        return std::nullopt;
    }
    // A tile that one of its own bombs is about to hit would be the ground it stands on when
    // that bomb goes off (a tile hit twice gives way); another draw usually lands elsewhere.
    const engine::SceneObject* tile = nullptr;
    // When every draw lands in a pending blast, the last tile drawn is used anyway: a poor target
    // is preferred to none. A missing tile, or one without a collider, ends the loop at once.
    for (int draw = 0; draw < kTargetDraws; ++draw)
    {
        tile = manager->GetOpponentGround(GetSceneObject());
        const engine::Collider* volume = tile ? tile->GetComponent<engine::Collider>() : nullptr;
        if (!volume || !IsInPendingBlast(*volume))
        {
            break;
        }
    }
    if (!tile)
    {
        return std::nullopt;
    }
    return tile->GetTransform().GetPosition();
}

std::optional<engine::Vector3> AIController::GetBuildGroundPoint() const
{
    const BattlegroundManager* manager = battlegroundManager.Get();
    const engine::SceneObject* tile = manager ? manager->GetEmptyGround() : nullptr;
    if (!tile)
    {
        return std::nullopt;
    }
    return tile->GetTransform().GetPosition();
}

std::int32_t AIController::GetEmptyGroundsCount() const
{
    const BattlegroundManager* manager = battlegroundManager.Get();
    return manager ? manager->GetEmptyGroundsCount() : 0;
}

engine::Vector3 AIController::GetRunAwayPoint()
{
    const engine::Vector3 position = GetTransform().GetPosition();
    engine::PhysicsWorld::Of(GetScene())
        .OverlapSphere(position, kRunAwayRadius, m_Hits, m_GroundLayer, engine::QueryTriggers::Collide);
    // The farthest standing tile; on equal distances the query's first (a strict comparison
    // keeps the earlier one). Farthest from the opponent is not always away from the bomb it
    // has just dropped ahead of it, so tiles that bomb will hit are taken only when no other
    // tile stands in reach.
    const engine::Collider* best = nullptr;
    const engine::Collider* bestSafe = nullptr;
    // Starting below zero lets a tile at distance 0 still be chosen.
    float bestDistance = -1.0f;
    float bestSafeDistance = -1.0f;
    for (const engine::Collider* hit : m_Hits)
    {
        // The query is told to return triggers too, so they are dropped here and only solid
        // colliders compete.
        if (hit->IsTrigger())
        {
            continue;
        }
        const float distance = engine::Vector3::Distance(position, hit->GetTransform().GetPosition());
        if (distance > bestDistance)
        {
            best = hit;
            bestDistance = distance;
        }
        // The distance is compared first, so the blast test runs only for tiles that would beat
        // the current safe one.
        if (distance > bestSafeDistance && !IsInPendingBlast(*hit))
        {
            bestSafe = hit;
            bestSafeDistance = distance;
        }
    }
    m_Hits.clear();
    if (bestSafe)
    {
        best = bestSafe;
    }
    // With no solid tile in reach, the brick collection point serves as the refuge.
    return best ? best->GetTransform().GetPosition() : m_BrickCollectionPoint;
}

bool AIController::IsInPendingBlast(const engine::Collider& tile) const
{
    const Ground* ground = tile.GetComponent<Ground>();
    // A tile this character owns is never reported as threatened, whatever blasts are pending.
    if (ground && ground->CurrentOwner() == &GetSceneObject())
    {
        return false;
    }
    const double now = Time().TimeAsDouble();
    const engine::Bounds box = tile.GetBounds();
    for (const PendingBlast& blast : m_PendingBlasts)
    {
        // Expired records stay in their slots until overwritten, so they are skipped by time here.
        if (blast.until < now)
        {
            continue;
        }
        // Clamping the centre to the box gives the box's closest point. For a box spanning x 0 to
        // 1 and a centre at x 1.5, level with it in y and z, that point is at x 1, 0.5 away, so a
        // radius of 0.5 or more hits.
        const engine::Vector3 nearest{std::clamp(blast.center.x, box.min.x, box.max.x),
                                      std::clamp(blast.center.y, box.min.y, box.max.y),
                                      std::clamp(blast.center.z, box.min.z, box.max.z)};
        if (engine::Vector3::Distance(nearest, blast.center) <= blast.radius)
        {
            return true;
        }
    }
    return false;
}

void AIController::DropBomb()
{
    Character* character = m_Character.Get();
    if (!character)
    {
        return;
    }
    // The character may not drop anything, so a blast is recorded only when the carried count has
    // really fallen.
    const std::int32_t before = GetBombCount();
    character->DropBomb();
    if (GetBombCount() < before)
    {
        // The bomb lands where the character drops it and takes the character's blast radius.
        const engine::Transform& t = GetTransform();
        PendingBlast& blast = m_PendingBlasts[m_NextBlast];
        // The slots form a ring: once all are used, the next bomb overwrites the oldest record.
        m_NextBlast = (m_NextBlast + 1) % kPendingBlasts;
        blast.center = t.GetPosition() + t.Forward() * Character::kBombDropDistance;
        blast.radius = battleDataSO ? battleDataSO->DamageRadius() : 0.0f;
        blast.until = Time().TimeAsDouble() + static_cast<double>(kBlastWindow);
    }
}

std::int32_t AIController::GetBrickCapacity() const
{
    const std::int32_t limit = battleDataSO ? battleDataSO->MaxCarryInBack() : 0;
    const Character* character = m_Character.Get();
    const StackController* back = character ? character->StackBackController() : nullptr;
    // The smaller limit wins: a carry limit of 10 with 6 slots on the back gives 6. Without battle
    // data the capacity is 0.
    return back ? std::min(limit, back->GetSlotCount()) : limit;
}

bool AIController::HasOpponentGround() const
{
    const BattlegroundManager* manager = battlegroundManager.Get();
    const engine::SceneObject* player = manager ? manager->Player() : nullptr;
    const PlayerGround* ledger = player ? manager->GetPlayerGround(*player) : nullptr;
    return ledger && ledger->GetPlayerGroundCount() > 0;
}

bool AIController::HasArrived() const
{
    const engine::NavAgent* agent = navigationAgent.Get();
    return agent && agent->GetRemainingDistance() < kArrivalDistance;
}

bool AIController::SmartRoll()
{
    // Each call takes a new draw from the world's random source, so asking twice can give
    // different answers. A state that needs one decision should keep the result.
    return m_aiSmartness > GetWorld().GetRandom().Value();
}

void AIController::SetRunAnimation(bool running)
{
    if (engine::Animator* animator = animatorInCHildClass.Get())
    {
        animator->SetFloat(SpeedHash, running ? 1.0f : 0.0f);
    }
}

void AIController::SetDestination(engine::Vector3 destination)
{
    m_Destination = destination;
    // The time is noted even without an agent, and CanResendDestination measures its interval from
    // here.
    m_DestinationTime = Time().TimeAsDouble();
    if (engine::NavAgent* agent = navigationAgent.Get())
    {
        agent->SetDestination(destination);
    }
}

// Drops only the agent's path; the stored destination and its send time stay, so the resend
// interval keeps running.
void AIController::ClearDestination()
{
    if (engine::NavAgent* agent = navigationAgent.Get())
    {
        agent->ResetPath();
    }
}

bool AIController::CanResendDestination() const
{
    return Time().TimeAsDouble() - m_DestinationTime >= static_cast<double>(kResendInterval);
}

float AIController::DistanceTo(engine::Vector3 point) const
{
    return engine::Vector3::Distance(GetTransform().GetPosition(), point);
}

bool AIController::IsStuck() const
{
    return Time().TimeAsDouble() - m_ProgressTime >= static_cast<double>(kStuckSeconds);
}

// Takes the snapshot that WatchProgress compares against and restarts the clock that IsStuck
// reads.
void AIController::ResetProgressWatch()
{
    m_ProgressPosition = GetTransform().GetPosition();
    m_ProgressTime = Time().TimeAsDouble();
    m_ProgressBricks = GetBricksCount();
    m_ProgressBombs = GetBombCount();
    m_ProgressEmpty = GetEmptyGroundsCount();
}

void AIController::WatchProgress()
{
    // The comparison is with the last snapshot, not the last frame, so slow walking adds up: steps
    // of a quarter of kProgressDistance in a straight line count as progress after about four
    // frames. Pacing within that distance does not, unless a count changes. A count that falls is
    // progress as much as one that rises.
    if (DistanceTo(m_ProgressPosition) >= kProgressDistance || GetBricksCount() != m_ProgressBricks ||
        GetBombCount() != m_ProgressBombs || GetEmptyGroundsCount() != m_ProgressEmpty)
    {
        ResetProgressWatch();
    }
}
