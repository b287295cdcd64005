#pragma once

#include "engine/scene/Component.h"

/// A marker some player objects carry; it does nothing.
class PlayerCharacterController : public engine::Component
{
};
