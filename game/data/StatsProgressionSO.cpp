#include "game/data/StatsProgressionSO.h"

#include <cmath>

float StatsProgressionSO::GetUpgradeValue(std::int32_t upgradeLevel) const
{
    // The level arithmetic wraps like 32-bit two's complement (no overflow at the minimum),
    // then the exponent becomes a float and powf and one float multiplication follow, so
    // upgrades and the AI difficulty setter agree to the last bit.
    const auto exponent = static_cast<std::int32_t>(static_cast<std::uint32_t>(upgradeLevel) - 1u);
    const float factor = std::pow(1.0f + growthMultiplier, static_cast<float>(exponent));
    return baseValue * factor;
}
