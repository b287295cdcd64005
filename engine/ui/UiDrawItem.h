#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"

#include <cstdint>

namespace engine
{

class Canvas;
class Image;
class Selectable;
class TextLabel;

/// What a UI draw item shows.
enum class UiDrawKind : std::uint8_t
{
    Image,     ///< a filled rectangle, optionally with a named image and a partial fill
    Text,      ///< a text label
    FocusRing, ///< the keyboard focus around `selectable`'s rectangle (drawn last, over everything)
};

/// One thing to draw, flattened from the widget tree in back-to-front order. Geometry and
/// colour are final (layout, scale, canvas scale factor and state tint applied); the widget
/// pointers give everything else (image name and fill, text, alignment). Pointers are valid
/// until the UI changes, so draw the list right after the world's Tick.
struct UiDrawItem
{
    UiDrawKind kind = UiDrawKind::Image; ///< image or text
    Rect screenRect;                     ///< pixels, origin bottom-left
    Color color;                         ///< graphic colour × state tint
    float pixelsPerUnit = 1.0f;      ///< canvas scale factor × the element's vertical scale (for font sizes)
    const Image* image = nullptr;    ///< the image widget (kind Image)
    const TextLabel* text = nullptr; ///< the text widget (kind Text)
    const Selectable* selectable = nullptr; ///< the interactive widget on the same object, if any
    const Canvas* canvas = nullptr;         ///< the canvas the item belongs to
    std::int32_t depth = 0;                 ///< depth below the canvas (0 for the canvas object)
};

} // namespace engine
