#pragma once

#include <cstdint>

/// Anything that takes damage without the dealer knowing what it hit (a cannonball, a bomb).
class IDamageable
{
public:
    virtual ~IDamageable() = default;
    /// Takes `damageValue` points of damage.
    virtual void TakeDamage(std::int32_t damageValue) = 0;
};
