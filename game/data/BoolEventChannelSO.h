#pragma once

#include "game/data/GenericEventChannelSO.h"

/// A channel whose notice carries a boolean.
class BoolEventChannelSO final : public GenericEventChannelSO<bool>
{
};
