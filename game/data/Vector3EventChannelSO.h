#pragma once

#include "engine/core/Vector3.h"
#include "game/data/GenericEventChannelSO.h"

/// A channel whose notice carries a 3D vector.
class Vector3EventChannelSO final : public GenericEventChannelSO<engine::Vector3>
{
};
