#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>

/// A character's battle stats, one asset per character. Upgrades and the AI difficulty setter
/// change them through the setters for the rest of the run (never saved); every reader sees the
/// change on its next read. The setters store what they get, with no bounds and no notice.
/// Ownership: a data asset.
class BattleDataSO : public engine::Asset
{
public:
    /// Maximum running speed (world units per second).
    float MoveSpeed() const { return m_MoveSpeed; }
    /// Blast radius given to each bomb the character picks up, when above 0 (world units).
    float DamageRadius() const { return m_DamageRadius; }
    /// Most bricks (ItemType::BuildMaterial) the character may hold.
    std::int32_t MaxCarryInBack() const { return m_MaxCarryInBack; }
    /// Most bombs (ItemType::Weapon) the character may hold.
    std::int32_t MaxCarryInFront() const { return m_MaxCarryInFront; }

    /// Stores the running speed.
    void SetMoveSpeed(float value) { m_MoveSpeed = value; }
    /// Stores the blast radius.
    void SetDamageRadius(float value) { m_DamageRadius = value; }
    /// Stores the brick limit.
    void SetMaxCarryInBack(std::int32_t value) { m_MaxCarryInBack = value; }
    /// Stores the bomb limit.
    void SetMaxCarryInFront(std::int32_t value) { m_MaxCarryInFront = value; }

    /// Bricks a character's back stack can hold: more carrying limit than this changes nothing.
    static constexpr std::int32_t kBackStackSlots = 24;
    /// Bombs a character's front stack can hold.
    static constexpr std::int32_t kFrontStackSlots = 6;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("m_MoveSpeed", m_MoveSpeed);
        archive.Field("m_DamageRadius", m_DamageRadius);
        archive.Field("m_MaxCarryInBack", m_MaxCarryInBack);
        archive.Field("m_MaxCarryInFront", m_MaxCarryInFront);
    }

private:
    float m_MoveSpeed = 0.0f;
    float m_DamageRadius = 0.0f;
    std::int32_t m_MaxCarryInBack = 0;
    std::int32_t m_MaxCarryInFront = 0;
};
