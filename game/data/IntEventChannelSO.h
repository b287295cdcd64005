#pragma once

#include "game/data/GenericEventChannelSO.h"

#include <cstdint>

/// A channel whose notice carries a 32-bit signed integer.
class IntEventChannelSO final : public GenericEventChannelSO<std::int32_t>
{
};
