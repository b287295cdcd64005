#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/weapons/IProjectile.h"

#include <cstdint>

/// A pooled projectile that takes its damage from the weapon that fired it. Ownership: a
/// component of a pooled copy; the weapon is a weak reference, rebound on every shot.
class ProjectileBase : public engine::Component, public IProjectile
{
public:
    std::int32_t m_DamageValue = 10;    ///< damage dealt per hit; the weapon's Damage once set up
    engine::Handle<WeaponBase> m_Owner; ///< the weapon that fired it

    /// Binds to `owner` and takes its weapon data's Damage; the direction is not kept.
    void Setup(WeaponBase& owner, engine::Vector3 shootDirection) override;
};
