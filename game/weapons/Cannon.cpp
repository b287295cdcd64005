#include "game/weapons/Cannon.h"

#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameManager.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/LaunchAngle.h"

#include <cmath>

void Cannon::Start()
{
    TakeCrosshair();
}

// The battle screen that carries the crosshair may wake after the level is built (a hidden
// screen's controller registers when first shown): until then each frame looks again.
void Cannon::TakeCrosshair()
{
    if (!m_Crosshair)
    {
        if (const CrosshairController* controller = CrosshairController::Instance(GetWorld()))
        {
            m_Crosshair = controller->Crosshair();
        }
    }
    if (engine::RectTransform* crosshair = m_Crosshair.Get(); crosshair && !crosshair->GetSceneObject().IsActiveSelf())
    {
        crosshair->GetSceneObject().SetActive(true);
    }
}

void Cannon::OnDisable()
{
    if (engine::RectTransform* crosshair = m_Crosshair.Get())
    {
        crosshair->GetSceneObject().SetActive(false);
    }
}

void Cannon::Update()
{
    if (!m_CanShoot)
    {
        return;
    }
    if (!m_Crosshair)
    {
        TakeCrosshair();
    }
    if (const GameManager* match = GameManager::Registered(GetWorld()); match && !match->IsPlaying())
    {
        return;
    }
    MoveTargetToCrosshairHitPoint();
    CannonLook();
    Shoot();
}

void Cannon::MoveTargetToCrosshairHitPoint()
{
    const engine::RectTransform* crosshair = m_Crosshair.Get();
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (!crosshair || !camera)
    {
        return;
    }
    // The HUD is a screen overlay: the mark's pivot is a screen point in pixels.
    const engine::Ray ray = camera->ScreenPointToRay(crosshair->GetScreenPosition());
    engine::RaycastHit hit;
    if (engine::PhysicsWorld::Of(GetScene()).Raycast(ray, kAimDistance, hit, m_LayerMask))
    {
        m_TargetPosition = hit.point;
    }
}

void Cannon::CannonLook()
{
    engine::Transform& t = GetTransform();
    const engine::Vector3 own = t.GetPosition();
    const engine::Vector3 level{m_TargetPosition.x, own.y, m_TargetPosition.z};
    // A target straight below leaves no direction to turn to: keep the current heading.
    if ((level - own).LengthSquared() >
        LaunchAngle::kMinHorizontalDistance * LaunchAngle::kMinHorizontalDistance)
    {
        t.LookAt(level);
    }
}

void Cannon::Shoot()
{
    if (!PassFireRateGate())
    {
        return;
    }
    if (const engine::SceneObject* firePoint = m_FirePoint.Get())
    {
        const float gravity = engine::PhysicsWorld::Of(GetScene()).GetGravity().y;
        // A ball's centre a radius above the ground point touches the ground at that point; aimed
        // at the point itself, a ball on the flat arc would touch down up to a tile short of it.
        const engine::Vector3 aim = m_TargetPosition + engine::Vector3{0.0f, m_AimHeight, 0.0f};
        if (const auto angle = LaunchAngle::Solve(firePoint->GetTransform().GetPosition(), aim, m_Force, gravity))
        {
            LookAtAngle(angle->flat);
        }
    }
    engine::SceneObject* ball = SpawnProjectile(engine::Quaternion::Identity());
    if (!ball)
    {
        return;
    }
    if (engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>())
    {
        body->SetVelocity(FireDirection() * m_Force);
    }
}

void Cannon::LookAtAngle(float angle)
{
    engine::SceneObject* firePoint = m_FirePoint.Get();
    if (!firePoint)
    {
        return;
    }
    engine::Transform& t = firePoint->GetTransform();
    const engine::Vector3 forward = LaunchAngle::RaisedDirection(t.GetPosition(), m_TargetPosition, angle);
    if (forward.LengthSquared() > 0.0f)
    {
        t.SetRotation(engine::Quaternion::LookRotation(forward));
    }
}
