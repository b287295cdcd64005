#pragma once

#include "engine/core/StringHash.h"
#include "engine/render/Canvas2D.h"

namespace app
{

/// What a style is painted with: the rectangle (canvas pixels, y down), the tinted colour, the
/// style unit (a pixel of a 540-wide phone screen at the canvas's scale), and whether the
/// widget is held down.
struct ImageStyleArgs
{
    engine::Canvas2D& canvas; ///< where it is painted
    engine::CanvasRect r;     ///< its rectangle
    engine::Color c;          ///< its colour, state tint applied
    float u;                  ///< one style unit in pixels
    bool pressed;             ///< held down (buttons sink)

    /// The shorter side of the rectangle, pixels.
    float ShortSide() const { return r.w < r.h ? r.w : r.h; }
    /// The alpha of the style's drop shadow.
    float ShadowAlpha() const { return 0.28f * c.a; }
};

/// Paints one image style.
using ImageStyleFn = void (*)(const ImageStyleArgs& args);

/// The game's look for named images, one function per style, found by the image name's hash
/// (engine::Image::GetImageId) so painting compares integers, not strings:
///
///   ""         plain rectangle (dim overlays, flat fills)
///   "Panel"    rounded card with a soft shadow
///   "Button"   candy button: gradient body over a darker lip, shadow; sinks while pressed
///   "Pill"     fully rounded ends with a shadow (timer, badges)
///   "Bar"      fully rounded ends, no shadow (progress tracks and fills)
///   "Circle"   disc with a shadow;  "Ring" ring;  "Knob" disc with a white rim
///   "Star"     five-pointed candy star;  "Coin" gold disc with a darker rim
///   "Gradient" full-rectangle vertical gradient (backdrops)
///   "Hand"     the tutorial's pointing hand
///   "Bomb"     a bomb with its fuse lit; "Brick" two courses of bricks; "Lock" a padlock
///   anything else: a rounded rectangle
///
/// Ownership: static functions.
class ImageStyles
{
public:
    /// The painter of the style named by `id` (the rounded rectangle for unknown names).
    static ImageStyleFn Find(engine::StringHash id);

    static constexpr engine::StringHash kRing{"Ring"}; ///< the style whose radial fill is an arc
};

} // namespace app
