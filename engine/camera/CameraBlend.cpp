/*
 * Maps linear progress, clamped to [0, 1], to a blend weight; EaseInOut at 0.25 gives 0.0625 * 2.5
 * = 0.15625.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/MathUtil.h"

namespace engine
{

float CameraBlend::Evaluate(float t) const
{
    t = math::Clamp01(t);
    switch (style)
    {
    case Style::Cut:
        return 1.0f;
    case Style::Linear:
        return t;
    case Style::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

} // namespace engine
