#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quaternion.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"
#include "game/data/WeaponSO.h"

#include <cstdint>
#include <memory>

namespace engine
{
class SceneObject;
} // namespace engine

/// Base of the weapons: the fire-rate gate on game time, the magazine and the reserve, and the
/// reload. A shot spawns the weapon's projectile from the object pool at the muzzle and binds
/// it to the weapon. Two states: ready and reloading, plus the time of the next allowed shot.
/// Ownership: a component; the weapon data is a shared asset, the muzzle a weak reference.
class WeaponBase : public engine::Component
{
public:
    std::shared_ptr<::WeaponSO> m_WeaponSO; ///< the weapon's data (authored)
    bool m_IsInfinityAmmo = true;           ///< when true, shots do not use up the magazine
    engine::Handle<engine::SceneObject>
        m_FirePoint;                      ///< the muzzle: shots start there, along its forward (authored)
    bool m_IsReloading = false;           ///< a reload is under way
    std::int32_t m_CurrentAmmo = 100;     ///< rounds in reserve
    std::int32_t m_CurrentMagazine = 100; ///< rounds in the magazine
    float m_NextTimeToFire = 0.0f;        ///< earliest game time (seconds) of the next shot

    /// The weapon's data.
    const ::WeaponSO* WeaponSO() const { return m_WeaponSO.get(); }

    /// Fires one projectile if not reloading, the magazine is not empty and the fire-rate gate is open.
    virtual void Shoot();
    /// Starts a reload unless one runs or the reserve is empty; FinishReload follows after ReloadTime
    /// seconds.
    void Reload();
    /// Ends the reload: refills the magazine from the reserve.
    virtual void FinishReload();

    static constexpr engine::StringHash kFinishReload{"FinishReload"}; ///< name of the delayed reload call

protected:
    /// True (and the next shot moved 1 / FireRate seconds on) when game time has reached the gate.
    bool PassFireRateGate();
    /// A copy of the projectile template at the muzzle with `rotation`, bound to this weapon
    /// through its IProjectile; null (with an error logged) when the data, muzzle or template is missing.
    engine::SceneObject* SpawnProjectile(engine::Quaternion rotation);
    /// The muzzle's forward direction (world), +Z when there is no muzzle.
    engine::Vector3 FireDirection() const;
};
