#pragma once

#include "engine/core/Color.h"

#include <cstdint>

/// What a progress bar reads from a side's ground ledger.
class IBattleProgressModel
{
public:
    virtual ~IBattleProgressModel() = default;
    /// The side's share of the battleground's tiles, 0 to 1 (0 while the total is 0).
    virtual float GetBattleProgressValue() const = 0;
    /// Number of tiles the side owns.
    virtual std::int32_t GetPlayerGroundCount() const = 0;
    /// The side's colour.
    virtual engine::Color GetPlayerColor() const = 0;
};
