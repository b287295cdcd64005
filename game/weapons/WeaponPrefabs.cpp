/*
 * Describes the cannon's ball and its burst as builder functions that assemble components on a
 * root object, and files both under fixed names in the world's library. The ball refers to its
 * burst by name, so the two registrations share that constant.
 */
#include "game/weapons/WeaponPrefabs.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/GameLayers.h"
#include "game/items/AutoDespawn.h"
#include "game/weapons/CannonBall.h"

void WeaponPrefabs::Register(engine::World& world)
{
    engine::PrefabLibrary& library = engine::PrefabLibrary::Of(world);
    // The ball's name stands for the pair: once it is found, the burst is not registered either.
    if (library.Find(kCannonBall))
    {
        return;
    }
    auto iron = engine::MakeMaterial("CannonBall", {0.18f, 0.18f, 0.2f, 1.0f});
    // The builder captures the material made above, so it does not make a new one on each call.
    library.Register(
        kCannonBall,
        [iron](engine::SceneObject& root)
        {
            root.SetLayer(GameLayers::kItem);
            auto& volume = root.AddComponent<engine::SphereCollider>();
            volume.SetRadius(kBallRadius);
            volume.SetTrigger(true);
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<CannonBall>().CannonBallExplosionFx = engine::PrefabRef(kCannonBallExplosion);
            // A ball that misses everything falls for ever; it gives itself back after a while
            // so the pool never runs dry.
            root.AddComponent<AutoDespawn>().m_DespawnDelay = kBallLifetime;
            // The mesh sits on a child so that its scale leaves the root, which carries the
            // collider, unscaled. The scale is a diameter: 2 × 0.2 = 0.4 per axis.
            engine::SceneObject& look = root.GetScene().CreateObject("Model", &root.GetTransform());
            look.GetTransform().SetLocalScale({2.0f * kBallRadius, 2.0f * kBallRadius, 2.0f * kBallRadius});
            look.AddComponent<engine::MeshRenderer>(engine::MeshId::Sphere, iron);
        });
    auto flash = engine::MakeMaterial("CannonBurst", {1.0f, 0.85f, 0.4f, 1.0f});
    flash->blend = engine::BlendMode::Additive;
    flash->emission = {1.0f, 0.7f, 0.3f, 1.0f};
    library.Register(
        kCannonBallExplosion,
        [flash](engine::SceneObject& root)
        {
            root.GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
            root.AddComponent<engine::MeshRenderer>(engine::MeshId::Particle, flash).SetCastShadows(false);
            root.AddComponent<AutoDespawn>().m_DespawnDelay = 0.3f;
        });
}
