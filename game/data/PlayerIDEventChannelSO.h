#pragma once

#include "game/data/GenericEventChannelSO.h"
#include "game/data/PlayerIDSO.h"

/// A channel whose notice carries a player identity token.
class PlayerIDEventChannelSO final : public GenericEventChannelSO<PlayerIDSO*>
{
};
