#pragma once

#include "game/data/GenericEventChannelSO.h"

namespace engine
{
class SceneObject;
} // namespace engine

/// A channel whose notice carries a scene object (null when absent).
class SceneObjectEventChannelSO final : public GenericEventChannelSO<engine::SceneObject*>
{
};
