#pragma once

#include "engine/core/Vector3.h"

class WeaponBase;

/// Something a weapon fires: bound to the weapon when spawned. Ownership: an interface a
/// Component also derives from.
class IProjectile
{
public:
    /// Binds the projectile to `owner`, fired along `shootDirection` (unit, world).
    virtual void Setup(WeaponBase& owner, engine::Vector3 shootDirection) = 0;

protected:
    ~IProjectile() = default;
};
