#pragma once

#include "game/items/InventorySystem.h"

/// The inventory characters carry; others find a character's inventory by this type.
class BattleInventorySystem : public InventorySystem
{
};
