#pragma once

#include "engine/core/Matrix4.h"
#include "engine/core/Vector2.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine
{

/// The world ray through a screen point for a camera given by its view and projection matrices
/// (the engine's GL conventions). `screen` is in pixels with (0, 0) at the bottom-left corner of
/// a `viewportWidth` × `viewportHeight` viewport; the ray starts on the near plane.
Ray ScreenPointToRay(Vector2 screen, float viewportWidth, float viewportHeight, const Matrix4& view,
                     const Matrix4& projection);

} // namespace engine
