#pragma once

#include <cstdint>

namespace engine
{

/// How the view moves from one live virtual camera to the next.
struct CameraBlend
{
    enum class Style : std::uint8_t
    {
        Cut,       ///< jump at once
        Linear,    ///< constant pace
        EaseInOut, ///< smooth start and stop
    };
    Style style = Style::EaseInOut; ///< the curve
    float seconds = 1.0f;           ///< duration; 0 or less is a cut

    /// The eased fraction for a linear progress `t` in [0, 1].
    float Evaluate(float t) const;
};

} // namespace engine
