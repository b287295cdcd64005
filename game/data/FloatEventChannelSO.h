#pragma once

#include "game/data/GenericEventChannelSO.h"

/// A channel whose notice carries a 32-bit float.
class FloatEventChannelSO final : public GenericEventChannelSO<float>
{
};
