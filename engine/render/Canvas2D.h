#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

class FontAtlas;

/// A rectangle in canvas pixels (origin top left, y down).
struct CanvasRect
{
    float x = 0; ///< left edge
    float y = 0; ///< top edge
    float w = 0; ///< width
    float h = 0; ///< height

    /// Centre point.
    Vector2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// True when `p` lies inside.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    /// The rectangle grown by `d` on every side (shrunk for negative d).
    CanvasRect Inflated(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    /// The rectangle moved by (dx, dy).
    CanvasRect Offset(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

/// Horizontal placement of a line of text relative to its anchor.
enum class TextAlign : std::uint8_t
{
    Left,
    Center,
    Right,
};

/// One corner of a canvas quad as the backend's vertex stream reads it (56 bytes).
struct CanvasVertex
{
    float x, y;               ///< canvas pixels
    float lx, ly;             ///< position relative to the shape's centre (pixels)
    float u, v;               ///< font atlas coordinates (text only)
    std::uint8_t color[4];    ///< fill colour (sRGB, straight alpha)
    std::uint8_t color2[4];   ///< outline colour of text
    float shape[4];           ///< per-mode shape values (see the canvas shader)
    float mode[2];            ///< 0 box, 1 text, 2 ring, 3 arc, 4 star; second value unused
};

/// A frame's 2D overlay as a list of quads (four corners in order round each), drawn in order over the 3D view: anti-aliased
/// rounded boxes with vertical gradients, soft shadows, circles, rings, stars and distance-field
/// text. Headless: the backend turns the list into one draw call. Ownership: owns its vertex
/// storage, kept between frames.
class Canvas2D
{
public:
    /// Empties the list for a canvas of `width` × `height` pixels.
    void Begin(float width, float height);
    /// Canvas2D width in pixels.
    float Width() const { return m_Width; }
    /// Canvas2D height in pixels.
    float Height() const { return m_Height; }

    /// A rounded box filled with a vertical gradient from `top` to `bottom`.
    void RoundedRect(const CanvasRect& r, float radius, Color top, Color bottom);
    /// A rounded box of one colour.
    void RoundedRect(const CanvasRect& r, float radius, Color fill) { RoundedRect(r, radius, fill, fill); }
    /// A soft shadow of a rounded box, blurred over `blur` pixels.
    void Shadow(const CanvasRect& r, float radius, float blur, Color color);
    /// A filled disc.
    void Circle(Vector2 centre, float radius, Color color);
    /// A ring of `thickness` pixels centred on the circle of `radius`.
    void Ring(Vector2 centre, float radius, float thickness, Color color);
    /// A ring of `thickness` pixels shown for `fraction` (0 to 1) of a turn clockwise from the
    /// top (radial progress, cooldowns; a thickness of `radius` × 2 gives a pie).
    void Arc(Vector2 centre, float radius, float thickness, float fraction, Color color);
    /// A five-pointed star (point up, rounded tips) of outer `radius` pixels, filled with a
    /// vertical gradient from `top` to `bottom` (ratings, rewards).
    void Star(Vector2 centre, float radius, Color top, Color bottom);
    /// A star of one colour.
    void Star(Vector2 centre, float radius, Color fill) { Star(centre, radius, fill, fill); }
    /// Inner corners of a star lie at this share of its outer radius.
    static constexpr float kStarInnerRatio = 0.5f;
    /// One line of text whose top lies at `y`, anchored at `x` by `align`; returns its width.
    /// An `outline` of more than 0 pixels draws `outlineColor` round the glyphs.
    float Text(const FontAtlas& font, std::string_view utf8, float x, float y, float size, Color color,
               TextAlign align = TextAlign::Left, float outline = 0.0f, Color outlineColor = Color::Black());
    /// Text centred in `r` both ways, shrunk to fit its width when needed.
    void TextInRect(const FontAtlas& font, std::string_view utf8, const CanvasRect& r, float size, Color color,
                    float outline = 0.0f, Color outlineColor = Color::Black());

    /// The quads so far, four vertices each.
    const std::vector<CanvasVertex>& Vertices() const { return m_Vertices; }
    /// Number of quads.
    std::size_t QuadCount() const { return m_Vertices.size() / 4; }

private:
    void Quad(float x0, float y0, float x1, float y1, float cx, float cy, Color top, Color bottom, const float (&shape)[4],
              float mode);
    void Band(Vector2 centre, float radius, float thickness, Color color, const float (&shape)[4], float mode);
    void Corners(const Vector2 (&corners)[4], Vector2 centre, Color color, const float (&shape)[4], float mode);

    std::vector<CanvasVertex> m_Vertices;
    float m_Width = 0;
    float m_Height = 0;
};

} // namespace engine
