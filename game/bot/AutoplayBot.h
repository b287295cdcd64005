#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/FingerPress.h"
#include "game/bot/BattleWalkMap.h"
#include "game/bot/CrosshairAim.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class SceneObject;
class World;
} // namespace engine

class Character;
class CollectibleSpawner;
class InventoryItemDataSO;

/// How the autoplay bot plays.
struct AutoplaySettings
{
    float skill = 0.75f;    ///< 0 clumsy (slow to react, wobbly steering, careless choices) … 1 sharp
    std::uint64_t seed = 1; ///< seed of the bot's own random draws (it never draws from the world's)
};

/// Plays the player's side of a battle the way a person does: only through the input API — the
/// gamepad stick for the axes "Horizontal"/"Vertical", the aim stick for the cannon's crosshair
/// (CrosshairAim) and short taps off the UI to drop bombs — never by touching game objects. It fills up on bombs and bricks at its own spawners, bombs
/// the opponent's tiles along the front from its own side, steps clear, and rebuilds every hole
/// it can reach (a rebuilt tile becomes its own); paths keep to standing tiles and platforms,
/// away from holes and from tiles an enemy bomb is about to break. Skill sets how often it
/// looks again, how straight it steers and how well it picks targets. Outside a battle it
/// leaves the stick centred. Ownership: a value borrowing the world; call BeforeFrame before
/// every frame.
class AutoplayBot
{
public:
    static constexpr std::int32_t kPointerId = 8; ///< pointer id of the bot's taps

    /// A bot for the player's side of `world`.
    AutoplayBot(engine::World& world, const AutoplaySettings& settings);

    /// Looks at the battle (every few frames, by skill) and injects this frame's input.
    void BeforeFrame();

    /// Taps made so far.
    std::int32_t Taps() const { return m_Taps; }
    /// Where a tap lands on the field and on no widget: the middle of the screen, else a little
    /// off it (screen pixels).
    static engine::Vector2 FieldTapPoint(const engine::World& world);

private:
    enum class Plan : std::uint8_t
    {
        None,
        CollectBombs,
        CollectBricks,
        Bomb,
        Build,
        StepClear,
    };

    struct Sight
    {
        Character* character = nullptr;
        engine::SceneObject* self = nullptr;
        engine::SceneObject* enemy = nullptr;
        engine::Vector3 position;
        engine::Vector3 forward;
        std::int32_t bombs = 0;
        std::int32_t bricks = 0;
        bool roomForBomb = false;
        bool roomForBrick = false;
    };

    bool Look(Sight& sight);
    void FindSpawners();
    void CollectDangers(const Sight& sight);
    void Decide(const Sight& sight, float now);
    bool PlanIsOver(const Sight& sight, float now);
    void ChoosePlan(const Sight& sight, float now);
    void AimPlan(const Sight& sight, float now);
    void Act(const Sight& sight, float now);
    std::int32_t PickBombStand(const Sight& sight, std::int32_t& target);
    void MarkEnemyGround(const Sight& sight);
    bool EnemyGroundNear(std::int32_t cell, int reach) const;
    bool IsEnemyGround(std::int32_t cell) const;
    std::int32_t PickBuildStand(std::int32_t& hole) const;
    std::int32_t PickSafeStand(const Sight& sight) const;
    void Steer(const Sight& sight, engine::Vector3 toward, float magnitude);
    void Stop();
    void Tap();
    bool IsMine(std::int32_t cell, const Sight& sight) const;

    engine::World& m_World;
    AutoplaySettings m_Settings;
    engine::Random m_Random;
    CrosshairAim m_Aim;
    BattleWalkMap m_Map;
    std::vector<WalkDanger> m_Dangers;
    std::vector<std::uint8_t> m_EnemyGround; // per cell: a standing enemy tile (PickBombStand)
    std::vector<std::int32_t> m_EnemyCount;  // the same summed over the lattice, one row and column more
    CollectibleSpawner* m_BombSpawner = nullptr;
    CollectibleSpawner* m_BrickSpawner = nullptr;
    const InventoryItemDataSO* m_BombKind = nullptr;
    const InventoryItemDataSO* m_BrickKind = nullptr;
    Plan m_Plan = Plan::None;
    std::int32_t m_Goal = -1;        // lattice cell to reach
    std::int32_t m_Target = -1;      // cell the plan is about (a tile to bomb, a hole)
    float m_PlanUntil = 0.0f;        // game time the plan gives up
    float m_LastGain = 0.0f;         // game time the carried count last rose while collecting
    std::int32_t m_LastCount = 0;    // carried count of the kind being collected
    float m_BombStalledUntil = 0.0f; // the bomb spawner ran dry: collect bricks meanwhile
    float m_BrickStalledUntil = 0.0f;
    std::int64_t m_NextLook = 0; // frame of the next decision
    engine::FingerPress m_Tap{kPointerId};
    bool m_Holding = false; // the stick is held off-centre
    engine::Vector2 m_Stick;
    std::int32_t m_Taps = 0;
};
