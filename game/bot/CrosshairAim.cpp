/*
 * Steers a gamepad-driven crosshair onto one enemy tile at a time by writing aim stick values to
 * the input system. Each Aim call keeps its target cell while the enemy's tile there still stands,
 * otherwise PickTarget scores the map's tiles and a new aiming error is drawn. AimPoint turns the
 * cell into a world point a little past its centre, which is projected to the screen and compared
 * with the crosshair's position. The remaining gap sets the stick's push, so the crosshair closes
 * in over repeated calls. Reset must come before aiming in a new battle, because the cannon and
 * target cell are kept between calls.
 */
#include "game/bot/CrosshairAim.h"

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Display.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Ground.h"
#include "game/bot/BattleWalkMap.h"
#include "game/weapons/Cannon.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/LaunchAngle.h"
#include "game/weapons/WeaponPrefabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using engine::Vector2;
using engine::Vector3;

constexpr float kResponseSeconds = 0.2f; // the stick closes the gap in about this long
constexpr float kStillPixels = 3.0f;     // close enough: the thumb rests
constexpr float kScreenMargin = 0.08f;   // targets this close to the screen's edge are not picked
constexpr float kNearOwnPenalty = 3.0f;  // a target beside the bot's own ground, in cells
constexpr float kMaxShortfall = 0.8f;    // the most the aim reaches past a tile (world units)

bool IsStanding(const Ground* tile, const engine::SceneObject* owner)
{
    return tile && tile->IsWalkable() && tile->CurrentOwner() == owner;
}

} // namespace

CrosshairAim::CrosshairAim(engine::World& world, float skill) : m_World(world), m_Skill(skill) {}

void CrosshairAim::Reset()
{
    // The stick is centred first, so no push carries over into the next battle. The old target
    // goes too, since its cell index only has meaning on the lattice it was picked from.
    Release();
    m_Cannon = nullptr;
    m_Searched = false;
    m_Target = -1;
}

void CrosshairAim::Release()
{
    // m_Holding is true only while the last stick value sent was non-zero, so repeated calls send
    // nothing more. Clearing m_Stick keeps Aim's comparison with the last sent value correct.
    if (m_Holding)
    {
        engine::InputSystem::Of(m_World).SetGamepadAimStick({});
        m_Stick = {};
        m_Holding = false;
    }
}

std::int32_t CrosshairAim::PickTarget(const BattleWalkMap& map, const engine::SceneObject& self,
                                      const engine::SceneObject* enemy) const
{
    engine::Camera* camera = engine::Camera::Main(m_World);
    const engine::Display* display = m_World.FindService<engine::Display>();
    const Vector2 size = display ? display->GetSize()
                                 : Vector2{static_cast<float>(engine::Display::kDefaultWidth),
                                           static_cast<float>(engine::Display::kDefaultHeight)};
    const Vector3 from = self.GetTransform().GetPosition();
    std::int32_t best = -1;
    float bestScore = 1e30f;
    for (const Ground* tile : map.Tiles())
    {
        if (!IsStanding(tile, enemy))
        {
            continue;
        }
        const Vector3 at = tile->GetTransform().GetPosition();
        if (camera)
        {
            // A point with z at or below zero is behind the camera, where its x and y mean
            // nothing. On a screen 1000 pixels wide, x must lie from 80 to 920.
            const Vector3 screen = camera->WorldToScreenPoint(at);
            if (screen.z <= 0.0f || screen.x < size.x * kScreenMargin || screen.x > size.x * (1.0f - kScreenMargin) ||
                screen.y < size.y * kScreenMargin || screen.y > size.y * (1.0f - kScreenMargin))
            {
                continue;
            }
        }
        const std::int32_t cell = map.CellOf(at);
        // Near the bot's side, where a hole is soon claimed, and near the tile aimed at before,
        // so that the crosshair sweeps on over the other side's ground instead of across its own.
        float score = Vector3{at.x - from.x, 0.0f, at.z - from.z}.Length() / map.CellSize();
        if (m_Target >= 0)
        {
            const Vector3 last = map.CenterOf(m_Target);
            // With a previous target, closeness to it outweighs closeness to the bot: a tile 5
            // cells from the bot and 1 from the last target scores 5 * 0.4 + 1 = 3. Lower is
            // better.
            score = score * 0.4f + Vector3{at.x - last.x, 0.0f, at.z - last.z}.Length() / map.CellSize();
        }
        // A ball that falls short or wide of a tile beside the bot's own ground breaks its own.
        const Vector3 steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const Vector3& step : steps)
        {
            // A neighbour off the lattice gives cell -1, for which TileAt returns null, so edge
            // tiles need no special case. The break applies the penalty once, however many own
            // tiles adjoin.
            if (IsStanding(map.TileAt(map.CellOf(at + step * map.CellSize())), &self))
            {
                score += kNearOwnPenalty;
                break;
            }
        }
        if (score < bestScore)
        {
            bestScore = score;
            best = cell;
        }
    }
    return best;
}

Vector3 CrosshairAim::AimPoint(const BattleWalkMap& map, std::int32_t cell) const
{
    const Vector3 center = map.CenterOf(cell);
    const Cannon* cannon = m_Cannon.Get();
    const engine::SceneObject* muzzle = cannon ? cannon->m_FirePoint.Get() : nullptr;
    // Without a muzzle there is no arc to work out, so the plain tile centre is used.
    if (!muzzle)
    {
        return center;
    }
    const Vector3 start = muzzle->GetTransform().GetPosition();
    Vector3 away{center.x - start.x, 0.0f, center.z - start.z};
    const float length = away.Length();
    const float gravity = engine::PhysicsWorld::Of(cannon->GetScene()).GetGravity().y;
    const auto angle = LaunchAngle::Solve(start, center, cannon->m_Force, gravity);
    if (!angle || length <= 0.0f)
    {
        return center;
    }
    // The ball's underside meets the tile top before its centre reaches the point aimed at.
    const float descent = std::max(angle->flat, 5.0f) / LaunchAngle::kRadToDeg;
    // The flat launch angle stands in for the angle of descent. At 45 degrees the shortfall equals
    // the ball's radius; shallower arcs stretch it, so the 5 degree floor keeps the tangent away
    // from zero and the cap limits the overshoot.
    const float shortfall = std::min(WeaponPrefabs::kBallRadius / std::tan(descent), kMaxShortfall);
    return center + away * (shortfall / length);
}

void CrosshairAim::Aim(const BattleWalkMap& map, const engine::SceneObject& self, const engine::SceneObject* enemy,
                       engine::Random& random)
{
    if (!m_Searched)
    {
        // Set before looking, so a battle without a cannon is scanned once and not on every call
        // until Reset.
        m_Searched = true;
        std::vector<Cannon*> cannons;
        if (const engine::Scene* scene = self.GetScene().GetWorld().Scenes().GetActiveScene())
        {
            scene->FindComponents(cannons);
        }
        m_Cannon = cannons.empty() ? nullptr : cannons.front();
    }
    const CrosshairController* controller = CrosshairController::Instance(m_World);
    engine::RectTransform* mark = controller ? controller->Crosshair() : nullptr;
    const engine::Canvas* canvas = controller ? controller->m_HudCanvas.Get() : nullptr;
    engine::Camera* camera = engine::Camera::Main(m_World);
    if (!m_Cannon.Get() || !mark || !canvas || !camera || !mark->GetSceneObject().IsActiveInHierarchy())
    {
        // The target is kept here, so aiming resumes on the same tile if the crosshair comes back.
        Release();
        return;
    }
    // Also true when m_Target is -1, as TileAt then returns null, so picking is retried on each
    // call until a tile qualifies.
    if (!IsStanding(map.TileAt(m_Target), enemy))
    {
        m_Target = PickTarget(map, self, enemy);
        // Drawn once per pick, so the error stays steady instead of shaking the crosshair. A skill
        // of 0.75 allows up to 0.15 of a cell either way on each axis; a skill of 1 gives none.
        const float stray = (1.0f - m_Skill) * 0.6f * map.CellSize();
        m_Stray = {random.Range(-stray, stray), 0.0f, random.Range(-stray, stray)};
    }
    if (m_Target < 0)
    {
        Release();
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(AimPoint(map, m_Target) + m_Stray);
    const Vector2 gap = Vector2{screen.x, screen.y} - mark->GetScreenPosition();
    const float pixelsPerSecond = controller->m_AimSpeed * canvas->GetScaleFactor();
    Vector2 push;
    if (screen.z > 0.0f && gap.Length() > kStillPixels && pixelsPerSecond > 0.0f)
    {
        // At 500 pixels per second, a gap of 50 pixels gives 50 / (500 * 0.2) = 0.5, half a push;
        // from 100 pixels on, the push is full.
        push = gap / (pixelsPerSecond * kResponseSeconds);
        const float length = push.Length();
        // The stick's dead zone swallows the first part of its travel: push past it.
        const float dead = engine::InputSystem::kGamepadDeadZone;
        const float wanted = std::min(length, 1.0f);
        // Dividing by length keeps the direction and replaces the size; length is above zero
        // because the gap exceeds kStillPixels. With a dead zone of 0.2, a wanted 0.5 would become
        // 0.2 + 0.8 * 0.5 = 0.6.
        push = push * ((dead + (1.0f - dead) * wanted) / length);
    }
    // Only a changed value is sent. When the crosshair is close enough or the point is behind the
    // camera, push is still zero, so this also centres the stick.
    if (push.x != m_Stick.x || push.y != m_Stick.y)
    {
        engine::InputSystem::Of(m_World).SetGamepadAimStick(push);
        m_Stick = push;
    }
    m_Holding = push.x != 0.0f || push.y != 0.0f;
}
