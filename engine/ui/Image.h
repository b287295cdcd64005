#pragma once

#include "engine/core/StringHash.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine
{

/// How much of an image is drawn.
enum class ImageFillMethod : std::uint8_t
{
    None,       ///< all of it
    Horizontal, ///< the left `fillAmount` of it (from the right with FillOrigin::End)
    Vertical,   ///< the bottom `fillAmount` of it (from the top with FillOrigin::End)
    Radial360,  ///< a pie slice of `fillAmount` of a full turn, clockwise from the top
};

/// Which edge a horizontal or vertical fill grows from.
enum class FillOrigin : std::uint8_t
{
    Start, ///< left or bottom
    End,   ///< right or top
};

/// A coloured rectangle, optionally showing a named image, optionally partly filled (progress
/// bars, cooldown rings). The image is named, not loaded: the renderer resolves the name (an
/// empty name is a plain colour fill). A raycast target by default. Ownership: a component.
class Image : public Graphic
{
public:
    Image() : Graphic(true) {}

    /// Name of the image the renderer shows; empty for a plain fill.
    const std::string& GetImageName() const { return m_ImageName; }
    /// Hash of the image name.
    StringHash GetImageId() const { return m_ImageId; }
    /// Sets the image by name.
    void SetImage(std::string_view name);
    /// The fill method.
    ImageFillMethod GetFillMethod() const { return m_FillMethod; }
    /// Sets the fill method.
    void SetFillMethod(ImageFillMethod method) { m_FillMethod = method; }
    /// The edge a linear fill grows from.
    FillOrigin GetFillOrigin() const { return m_FillOrigin; }
    /// Sets the edge a linear fill grows from.
    void SetFillOrigin(FillOrigin origin) { m_FillOrigin = origin; }
    /// Fraction shown, 0 to 1.
    float GetFillAmount() const { return m_FillAmount; }
    /// Sets the fraction shown (clamped to [0, 1]).
    void SetFillAmount(float amount);

private:
    std::string m_ImageName;
    StringHash m_ImageId;
    float m_FillAmount = 1.0f;
    ImageFillMethod m_FillMethod = ImageFillMethod::None;
    FillOrigin m_FillOrigin = FillOrigin::Start;
};

} // namespace engine
