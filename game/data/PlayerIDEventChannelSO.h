#pragma once

#include "game/data/PlayerIDSO.h"
#include "game/data/GenericEventChannelSO.h"

/// A channel whose notice carries a player identity token.
class PlayerIDEventChannelSO final : public GenericEventChannelSO<PlayerIDSO*>
{
};
