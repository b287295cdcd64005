/*
 * Undoes the sRGB curve per channel, weighs the linear values into a luminance and compares two
 * luminances.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// An sRGB channel back to linear light.
float Linear(float channel)
{
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float Color::Luminance() const
{
    return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b);
}

float Color::Contrast(Color first, Color second)
{
    const float a = first.Luminance();
    const float b = second.Luminance();
    // White and black give 1.05 / 0.05 = 21; taking max and min makes the argument order
    // irrelevant.
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

} // namespace engine
