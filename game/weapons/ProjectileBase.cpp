/*
 * Links a projectile to its shooter and copies the weapon's damage, if it has data.
 */
#include "game/weapons/ProjectileBase.h"

#include "game/weapons/WeaponBase.h"

void ProjectileBase::Setup(WeaponBase& owner, engine::Vector3 shootDirection)
{
    (void)shootDirection;
    m_Owner = &owner;
    if (const WeaponSO* data = owner.WeaponSO())
    {
        m_DamageValue = data->Damage;
    }
}
