#pragma once

#include "engine/scene/Component.h"

/// A marker the menu's upgrade buttons may carry; it has no fields and no behaviour.
/// Ownership: a component.
class UpgradeButton : public engine::Component
{
};
