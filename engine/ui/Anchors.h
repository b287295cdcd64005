#pragma once

#include "engine/core/Vector2.h"

/// Named anchor and pivot points, as fractions of the parent's (or the rectangle's own) size with
/// (0, 0) at the bottom-left; the screen builders lay out by these names.
namespace engine::anchors
{
inline constexpr Vector2 kTop{0.5f, 1.0f};        ///< middle of the top edge
inline constexpr Vector2 kBottom{0.5f, 0.0f};     ///< middle of the bottom edge
inline constexpr Vector2 kMiddle{0.5f, 0.5f};     ///< the centre
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};    ///< top-left corner
inline constexpr Vector2 kTopRight{1.0f, 1.0f};   ///< top-right corner
inline constexpr Vector2 kBottomLeft{0.0f, 0.0f}; ///< bottom-left corner
} // namespace engine::anchors
