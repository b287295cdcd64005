/*
 * Computes each easing curve in closed form, running from 0 at t = 0 to 1 at t = 1.
 */
#include "engine/tween/Ease.h"

#include "engine/core/MathUtil.h"

namespace engine
{

float Evaluate(Ease ease, float t)
{
    t = math::Clamp01(t);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        // The halves meet at t = 0.5, where both formulas give 0.5.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

} // namespace engine
