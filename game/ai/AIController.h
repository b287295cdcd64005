#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/core/Vector3.h"
#include "engine/motion/AgentCharacterController.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/battle/IOpponentSide.h"
#include "game/items/IAICollectionPoints.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class Animator;
class Collider;
class NavAgent;
class SceneObject;
class World;
} // namespace engine

class BattleDataSO;
class BattleInventorySystem;
class BattlegroundManager;
class Character;
class InventoryItemDataSO;
class StateMachineAI;

/// Steers the computer opponent's character: it never sets a move direction itself but gives
/// the navigation agent destinations, and answers its decision-making's questions about the
/// battle — what it carries, where its bricks and bombs are collected, which of the player's
/// tiles to bomb, which destroyed tile to rebuild, where to run after dropping a bomb. It owns
/// the six-state machine (StateMachineAI) and ticks it each frame after the movement base's
/// update, from Idle on its first frame; it stops deciding whenever it is disabled (the end of
/// the match). The running speed is the battle data's at start (after the difficulty has been
/// applied). Ownership: a component of the opponent's character; owns its state machine; the
/// character, inventory, agent, animator and manager are weak references.
class AIController : public engine::AgentCharacterController, public IOpponentSide, public IAICollectionPoints
{
public:
    float m_aiSmartness = 0.3f;          ///< probability of the smarter choice (0 to 1)
    engine::LayerMask m_GroundLayer = 0; ///< layers of the tiles (run-away search)
    std::shared_ptr<InventoryItemDataSO> m_BrickInventoryItemDataSO; ///< the brick kind
    std::shared_ptr<InventoryItemDataSO> m_BombInventoryItemDataSO;  ///< the bomb kind

    /// The opponent controller created last in `world`, or null (none once destroyed).
    static AIController* Instance(const engine::World& world);

    /// The smartness.
    float AISmartness() const { return m_aiSmartness; }
    /// Sets the smartness.
    void SetAiSmartness(float value) { m_aiSmartness = value; }
    /// Remembers where bombs are collected (a copy of `point`'s current world position).
    void SetBombCollectionPoint(const engine::SceneObject& point) override;
    /// Where bombs are collected; (0, 0, 0) until set.
    engine::Vector3 GetBombCollectionPoint() const { return m_BombCollectionPoint; }
    /// Remembers where bricks are collected.
    void SetBrickCollectionPoint(const engine::SceneObject& point) override;
    /// Where bricks are collected; (0, 0, 0) until set.
    engine::Vector3 GetBrickCollectionPoint() const { return m_BrickCollectionPoint; }
    /// Bombs carried.
    std::int32_t GetBombCount() const;
    /// Bricks carried.
    std::int32_t GetBricksCount() const;
    /// Position of a random tile of the player to bomb — drawn again (a few times at most) while
    /// the draw lies where one of its own bombs is about to go off; none when the player owns
    /// no tile.
    std::optional<engine::Vector3> GetDestroyGroundPoint();
    /// Position of the destroyed tile that has waited longest; none when no tile is destroyed.
    std::optional<engine::Vector3> GetBuildGroundPoint() const;
    /// The farthest standing tile within 3.5 units that none of the opponent's bombs still in
    /// flight or on their fuse will hit (the farthest standing one when every one will be hit),
    /// or the brick collection point when no tile stands in reach.
    engine::Vector3 GetRunAwayPoint();
    /// Number of destroyed tiles.
    std::int32_t GetEmptyGroundsCount() const;
    /// Drops a carried bomb (and remembers where it will go off).
    void DropBomb();
    /// True when a bomb this opponent dropped less than kBlastWindow seconds ago will reach
    /// `tile` (a tile's collider) when it goes off; its own tiles are never hit.
    bool IsInPendingBlast(const engine::Collider& tile) const;

    /// Most bricks the character can hold: the battle data's limit, but never more than the
    /// back stack has slots for (the character stops collecting there).
    std::int32_t GetBrickCapacity() const;
    /// True when the player's side owns at least one tile (something to bomb).
    bool HasOpponentGround() const;
    /// True when the agent's remaining path distance is below kArrivalDistance (it is +∞ while a
    /// fresh path is pending or when no path can be had, and at least half a cell while a new
    /// hole is routed round, so none of these counts as arrived).
    bool HasArrived() const;
    /// Draws r uniformly in [0, 1] from the world's generator; true when the smartness exceeds r.
    bool SmartRoll();
    /// Sets the animator's "Speed" to 1 (running) or 0.
    void SetRunAnimation(bool running);
    /// Gives the agent `destination` (world).
    void SetDestination(engine::Vector3 destination);
    /// The point last given to the agent (before the agent moves it onto the surface).
    engine::Vector3 GetDestination() const { return m_Destination; }
    /// Forgets the agent's destination: it stands where it is and counts as arrived.
    void ClearDestination();
    /// True when the last destination was given at least kResendInterval seconds ago, so asking
    /// for the same point again may find something new.
    bool CanResendDestination() const;
    /// Distance from the character to `point` (world units).
    float DistanceTo(engine::Vector3 point) const;

    /// True when for kStuckSeconds the character has neither moved kProgressDistance nor seen
    /// its bricks, its bombs or the number of destroyed tiles change.
    bool IsStuck() const;
    /// Starts a new headway watch from the present.
    void ResetProgressWatch();

    /// The decision-making (made on creation, running from start).
    StateMachineAI* AiStateMachine() const { return aiStateMachine.get(); }

    /// The character on the same object.
    Character* GetCharacter() const { return m_Character.Get(); }
    /// The character's battle data.
    const std::shared_ptr<BattleDataSO>& BattleData() const { return battleDataSO; }
    /// The animator among the children, or null.
    engine::Animator* AnimatorInChildClass() const { return animatorInCHildClass.Get(); }
    /// The inventory.
    BattleInventorySystem* GetBattleInventorySystem() const { return battleInventorySystem.Get(); }
    /// The battleground manager (once started).
    BattlegroundManager* GetBattlegroundManager() const { return battlegroundManager.Get(); }
    /// The navigation agent.
    engine::NavAgent* NavigationAgent() const { return navigationAgent.Get(); }

    AIController();
    ~AIController() override;

    /// Base creation, the instance, the parts of the character and the state machine.
    void Awake() override;
    /// Running speed from the battle data, the battleground manager, the machine from Idle.
    void Start() override;
    /// Base update (turning toward the motion), then one step of the state machine.
    void Update() override;

    static constexpr engine::StringHash SpeedHash{"Speed"}; ///< animator float of the run
    static constexpr float kRunAwayRadius = 3.5f;           ///< reach of the run-away search
    static constexpr float kArrivalDistance = 0.2f;         ///< remaining distance that counts as arrived
    static constexpr float kResendInterval = 0.5f;   ///< least seconds between two requests of one point
    static constexpr float kStuckSeconds = 3.0f;     ///< no headway for this long sends the machine to Idle
    static constexpr float kProgressDistance = 0.5f; ///< a move this long counts as headway (world units)
    static constexpr float kBlastWindow = 2.5f; ///< seconds from a drop to past the explosion (jump and fuse)
    static constexpr int kTargetDraws = 4;      ///< most draws of a tile to bomb

private:
    engine::Handle<Character> m_Character;
    engine::Vector3 m_BombCollectionPoint;
    engine::Vector3 m_BrickCollectionPoint;
    std::shared_ptr<BattleDataSO> battleDataSO;
    engine::Handle<engine::Animator> animatorInCHildClass;
    engine::Handle<BattleInventorySystem> battleInventorySystem;
    engine::Handle<BattlegroundManager> battlegroundManager;
    engine::Handle<engine::NavAgent> navigationAgent;
    // Where the bombs this opponent dropped will go off: a few at a time (its front stack
    // holds few), oldest overwritten.
    struct PendingBlast
    {
        engine::Vector3 center;
        float radius = 0.0f;
        double until = -1.0;
    };
    static constexpr std::size_t kPendingBlasts = 8;

    std::unique_ptr<StateMachineAI> aiStateMachine;
    PendingBlast m_PendingBlasts[kPendingBlasts];
    std::size_t m_NextBlast = 0;
    std::vector<engine::Collider*> m_Hits;
    engine::Vector3 m_Destination;
    double m_DestinationTime = -1.0e9;

    // The headway watch: where the character stood and what the counts were when it last
    // changed, and when.
    void WatchProgress();
    engine::Vector3 m_ProgressPosition;
    double m_ProgressTime = 0.0;
    std::int32_t m_ProgressBricks = 0;
    std::int32_t m_ProgressBombs = 0;
    std::int32_t m_ProgressEmpty = 0;
};
