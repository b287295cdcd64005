#pragma once

#include <cstdint>

namespace engine
{

/// The two shapes a UI is laid out for. A canvas is in its landscape form when the display is
/// at least as wide as it is tall, else in its portrait form; an element may be placed
/// differently in each (RectTransform::PlaceIn).
enum class UiForm : std::uint8_t
{
    Portrait,  ///< taller than wide (a phone held upright, a narrow window)
    Landscape, ///< wider than tall, or square (most desktop windows)
};

/// Number of forms (sizes arrays indexed by UiForm).
inline constexpr int kUiFormCount = 2;

/// The form of a `width` × `height` display.
constexpr UiForm FormOf(float width, float height)
{
    return width >= height ? UiForm::Landscape : UiForm::Portrait;
}

} // namespace engine
