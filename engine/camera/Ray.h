#pragma once

// Screen rays are the engine's one Ray type, shared with the physics queries.
#include "engine/core/Ray.h"
