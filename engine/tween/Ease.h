#pragma once

#include <cstdint>

namespace engine
{

/// Timing curves for tweens: they map linear progress t in [0, 1] to eased progress.
enum class Ease : std::uint8_t
{
    Linear,    ///< constant pace
    InQuad,    ///< starts slow
    OutQuad,   ///< ends slow
    InOutQuad, ///< starts and ends slow
};

/// Eased progress for `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

} // namespace engine
