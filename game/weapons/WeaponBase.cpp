/*
 * Runs a weapon's firing cycle. A shot passes the reload, magazine and rate checks, then takes a
 * projectile from the pool, places it at the muzzle and binds it to this weapon. Reloading blocks
 * shots until a delayed call moves rounds from the reserve to the magazine.
 */
#include "game/weapons/WeaponBase.h"

#include "engine/core/TypeName.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/weapons/IProjectile.h"

#include <algorithm>

void WeaponBase::Shoot()
{
    // The gate comes last because passing it books the next shot time; a shot refused for
    // reloading or an empty magazine must not cost that delay.
    if (m_IsReloading || m_CurrentMagazine <= 0 || !PassFireRateGate())
    {
        return;
    }
    engine::SceneObject* firePoint = m_FirePoint.Get();
    SpawnProjectile(firePoint ? firePoint->GetTransform().GetRotation() : engine::Quaternion::Identity());
    if (!m_IsInfinityAmmo)
    {
        --m_CurrentMagazine;
    }
}

void WeaponBase::Reload()
{
    if (m_IsReloading || m_CurrentAmmo <= 0 || !m_WeaponSO)
    {
        return;
    }
    m_IsReloading = true;
    Invoke(kFinishReload, m_WeaponSO->ReloadTime, &WeaponBase::FinishReload);
}

void WeaponBase::FinishReload()
{
    m_IsReloading = false;
    const std::int32_t size = m_WeaponSO ? m_WeaponSO->MagazineSize : m_CurrentMagazine;
    // With size 30, 12 loaded and 10 in reserve, min(18, 10) moves 10. A magazine above its size
    // gives a negative difference, which the max turns into 0 so no rounds flow back.
    const std::int32_t moved = std::max(0, std::min(size - m_CurrentMagazine, m_CurrentAmmo));
    m_CurrentAmmo -= moved;
    m_CurrentMagazine += moved;
}

bool WeaponBase::PassFireRateGate()
{
    const float now = Time().Time();
    if (now < m_NextTimeToFire || !m_WeaponSO)
    {
        return false;
    }
    // Counted from this shot, not the previous gate time: at rate 4, a shot at 10.0 s opens the
    // gate at 10.25 s.
    m_NextTimeToFire = now + 1.0f / m_WeaponSO->FireRate;
    return true;
}

engine::Vector3 WeaponBase::FireDirection() const
{
    const engine::SceneObject* firePoint = m_FirePoint.Get();
    return firePoint ? firePoint->GetTransform().Forward() : engine::Vector3::Forward();
}

engine::SceneObject* WeaponBase::SpawnProjectile(engine::Quaternion rotation)
{
    engine::SceneObject* firePoint = m_FirePoint.Get();
    if (!firePoint || !m_WeaponSO)
    {
        GetWorld().GetLog().Error(engine::ShortTypeName(typeid(*this)) + " on \"" +
                                  GetSceneObject().GetName() + "\": no " +
                                  (firePoint ? "m_WeaponSO" : "m_FirePoint") + " authored; nothing fired");
        return nullptr;
    }
    const engine::Result<const engine::Prefab*> bullet = m_WeaponSO->BulletTemplate.Resolve(GetWorld());
    if (!bullet)
    {
        GetWorld().GetLog().Error(engine::ShortTypeName(typeid(*this)) + " on \"" +
                                  GetSceneObject().GetName() + "\": BulletTemplate: " + bullet.Error());
        return nullptr;
    }
    engine::SceneObject& copy =
        engine::ObjectPool::Of(GetWorld())
            .Spawn(*bullet.Value(), firePoint->GetTransform().GetPosition(), rotation);
    // A template without an IProjectile is still spawned and returned, just not bound to the
    // weapon.
    if (IProjectile* projectile = copy.GetComponent<IProjectile>())
    {
        projectile->Setup(*this, firePoint->GetTransform().Forward());
    }
    return &copy;
}
