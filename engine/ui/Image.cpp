/*
 * Keeps the image's name and its hash in step, and the fill fraction in range.
 */
#include "engine/ui/Image.h"

#include "engine/core/MathUtil.h"

namespace engine
{

void Image::SetImage(std::string_view name)
{
    m_ImageName.assign(name);
    m_ImageId = StringHash(name);
}

void Image::SetFillAmount(float amount)
{
    m_FillAmount = math::Clamp01(amount);
}

} // namespace engine
