/*
 * Assembles the crosshair and the cannon from scene objects and components, then wires their
 * references by hand. The crosshair's controller gets the mark's rectangle and the canvas; the
 * cannon gets its weapon data, muzzle, launch force and aiming values. Both functions return the
 * component that drives the result.
 */
#include "game/weapons/WeaponSetup.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameLayers.h"
#include "game/data/WeaponSO.h"
#include "game/weapons/Cannon.h"
#include "game/weapons/WeaponPrefabs.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/WeaponPrefabs.h"

CrosshairController& WeaponSetup::AddCrosshair(engine::SceneObject& area, engine::Canvas& canvas)
{
    engine::SceneObject& mark = area.GetScene().CreateObject("Crosshair", &area.GetTransform());
    auto& rect = mark.AddComponent<engine::RectTransform>();
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110});
    auto& ring = mark.AddComponent<engine::Image>();
    ring.SetImage("Ring");
    ring.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    ring.SetRaycastTarget(false); // a drag may start on the mark itself
    mark.SetActive(false); // a cannon shows it
    // The controller goes on the area, not on the mark, so hiding the mark does not deactivate the
    // object that carries it.
    auto& controller = area.AddComponent<CrosshairController>();
    controller.m_Crosshair = &rect;
    controller.m_HudCanvas = &canvas;
    return controller;
}

Cannon& WeaponSetup::AddCannon(engine::Scene& scene, engine::Vector3 position,
                               std::shared_ptr<WeaponSO> weapon, float force)
{
    // Makes the ball's name known to the library before this cannon can fire; for further cannons
    // in the same world the call returns early.
    WeaponPrefabs::Register(scene.GetWorld());
    engine::SceneObject& body = scene.CreateObject("Cannon");
    body.GetTransform().SetPosition(position);
    auto bronze = engine::MakeMaterial("Cannon", {0.45f, 0.36f, 0.25f, 1.0f});
    engine::SceneObject& base = scene.CreateObject("Base", &body.GetTransform());
    base.GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    base.GetTransform().SetLocalScale({0.9f, 0.6f, 0.9f});
    base.AddComponent<engine::MeshRenderer>(engine::MeshId::Cylinder, bronze);
    // The muzzle hangs from the body rather than the base, whose 0.6 vertical scale would turn the
    // 0.8 height into 0.48.
    engine::SceneObject& muzzle = scene.CreateObject("Muzzle", &body.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0.0f, kMuzzleHeight, 0.0f});
    auto& cannon = body.AddComponent<Cannon>();
    cannon.m_WeaponSO = std::move(weapon);
    cannon.m_FirePoint = &muzzle;
    cannon.m_CanShoot = true;
    cannon.m_Force = force;
    // Taken from the ball's radius, so the aim height follows when the ball's size is changed.
    cannon.m_AimHeight = WeaponPrefabs::kBallRadius;
    cannon.m_LayerMask = GameLayers::kGroundMask;
    return cannon;
}
