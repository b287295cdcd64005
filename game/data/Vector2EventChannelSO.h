#pragma once

#include "engine/core/Vector2.h"
#include "game/data/GenericEventChannelSO.h"

/// A channel whose notice carries a 2D vector.
class Vector2EventChannelSO final : public GenericEventChannelSO<engine::Vector2>
{
};
