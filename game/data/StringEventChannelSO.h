#pragma once

#include "game/data/GenericEventChannelSO.h"

#include <string>

/// A channel whose notice carries a text.
class StringEventChannelSO final : public GenericEventChannelSO<std::string>
{
};
