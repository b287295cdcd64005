/*
 * Turns drawing calls into a flat list of four-vertex quads. Each shape call works out a quad
 * slightly larger than the shape, stores the shape's measures in every vertex and tags it with a
 * mode number, so the outline itself is left to the shader. Begin empties the list and later calls
 * append to it, so call order is paint order. Rings and arcs share Band, which chooses between one
 * square and eight quads, while Text reuses Quad and then patches in atlas coordinates and the
 * outline colour.
 */
#include "engine/render/Canvas2D.h"

#include "engine/text/FontAtlas.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
void Pack(std::uint8_t (&dst)[4], Color c)
{
    // Clamping comes first because a value outside 0 to 1 would not fit the byte. 0.5 becomes
    // 127.5 and rounds to 128.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    dst[0] = b(c.r);
    dst[1] = b(c.g);
    dst[2] = b(c.b);
    dst[3] = b(c.a);
}
} // namespace

void Canvas2D::Begin(float width, float height)
{
    // Clearing keeps the vector's capacity, so later frames reuse the storage.
    m_Vertices.clear();
    m_Width = width;
    m_Height = height;
}

void Canvas2D::Quad(float x0, float y0, float x1, float y1, float cx, float cy, Color top, Color bottom,
                  const float (&shape)[4], float mode)
{
    // Corner order is top left, bottom left, bottom right, top right. Text lists its atlas
    // coordinates in this same order, so the two must change together.
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y0, y1, y1, y0};
    for (int i = 0; i < 4; ++i)
    {
        CanvasVertex v{};
        v.x = xs[i];
        v.y = ys[i];
        v.lx = xs[i] - cx;
        v.ly = ys[i] - cy;
        // The exact float comparison is sound because ys holds unmodified copies of y0. The
        // gradient runs over the whole quad, margin included.
        Pack(v.color, ys[i] == y0 ? top : bottom);
        Pack(v.color2, Color::Clear());
        std::copy(std::begin(shape), std::end(shape), v.shape);
        v.mode[0] = mode;
        m_Vertices.push_back(v);
    }
}

void Canvas2D::RoundedRect(const CanvasRect& r, float radius, Color top, Color bottom)
{
    if (r.w <= 0 || r.h <= 0)
    {
        return;
    }
    // The radius stops at half the shorter side: a 100 by 40 box asked for 30 gets 20. Circle
    // passes a square of side twice its radius, which meets this limit exactly.
    const float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    const float shape[4] = {r.w * 0.5f, r.h * 0.5f, rad, 1.0f};
    const Vector2 c = r.Centre();
    // The extra pixel on each side leaves room for the softened edge, while the shape values keep
    // the true half extents.
    Quad(r.x - 1, r.y - 1, r.x + r.w + 1, r.y + r.h + 1, c.x, c.y, top, bottom, shape, 0.0f);
}

void Canvas2D::Shadow(const CanvasRect& r, float radius, float blur, Color color)
{
    const float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    // A shadow is the box mode with a wider edge in the last value. The floor of 1 matches what
    // RoundedRect passes, so a blur of 0 gives an ordinary edge.
    const float shape[4] = {r.w * 0.5f, r.h * 0.5f, rad, std::max(blur, 1.0f)};
    const Vector2 c = r.Centre();
    const float pad = blur + 1;
    Quad(r.x - pad, r.y - pad, r.x + r.w + pad, r.y + r.h + pad, c.x, c.y, color, color, shape, 0.0f);
}

void Canvas2D::Circle(Vector2 centre, float radius, Color color)
{
    RoundedRect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, radius, color, color);
}

void Canvas2D::Ring(Vector2 centre, float radius, float thickness, Color color)
{
    const float shape[4] = {radius, thickness, 0.0f, 1.0f};
    Band(centre, radius, thickness, color, shape, 2.0f);
}

// A ring's pixels lie in a band round its centre: a thin ring is drawn as eight quads round
// the band (an outer octagon holding the ring's outside, an inner one inside its hole) rather
// than one square, most of which would be the empty hole.
void Canvas2D::Band(Vector2 centre, float radius, float thickness, Color color, const float (&shape)[4], float mode)
{
    const float outer = radius + thickness * 0.5f + 2.0f;
    const float inner = radius - thickness * 0.5f - 2.0f;
    // A small or negative hole saves too little to be worth eight quads. Radius 20 with thickness
    // 4 gives outer 24 and inner 16, so the octagon is used; thickness 20 gives 32 and 8, so one
    // square is drawn.
    if (inner < outer * 0.5f)
    {
        const float e = radius + thickness + 1;
        Quad(centre.x - e, centre.y - e, centre.x + e, centre.y + e, centre.x, centre.y, color, color, shape, mode);
        return;
    }
    constexpr int kSides = 8;
    const float step = 6.28318531f / kSides;
    const float out = outer / std::cos(step * 0.5f); // corners of an octagon whose sides touch the outer circle
    for (int i = 0; i < kSides; ++i)
    {
        const float a0 = step * static_cast<float>(i);
        const float a1 = a0 + step;
        const Vector2 d0{std::cos(a0), std::sin(a0)};
        const Vector2 d1{std::cos(a1), std::sin(a1)};
        // The inner corners lie on the inner circle, so the straight sides between them cut inside
        // it and never cover the band. Neighbouring quads share their end corners, leaving no gap
        // or overlap.
        const Vector2 corners[4] = {centre + d0 * out, centre + d1 * out, centre + d1 * inner, centre + d0 * inner};
        Corners(corners, centre, color, shape, mode);
    }
}

void Canvas2D::Corners(const Vector2 (&corners)[4], Vector2 centre, Color color, const float (&shape)[4], float mode)
{
    for (const Vector2 p : corners)
    {
        CanvasVertex v{};
        v.x = p.x;
        v.y = p.y;
        v.lx = p.x - centre.x;
        v.ly = p.y - centre.y;
        Pack(v.color, color);
        Pack(v.color2, Color::Clear());
        std::copy(std::begin(shape), std::end(shape), v.shape);
        v.mode[0] = mode;
        m_Vertices.push_back(v);
    }
}

void Canvas2D::Arc(Vector2 centre, float radius, float thickness, float fraction, Color color)
{
    if (fraction <= 0.0f)
    {
        return;
    }
    // Anything above a full turn is drawn as a full turn.
    const float shape[4] = {radius, thickness, std::min(fraction, 1.0f), 1.0f};
    Band(centre, radius, thickness, color, shape, 3.0f);
}

void Canvas2D::Star(Vector2 centre, float radius, Color top, Color bottom)
{
    const float shape[4] = {radius, kStarInnerRatio, radius * 0.08f, 1.0f};
    const float e = radius + 1;
    Quad(centre.x - e, centre.y - e, centre.x + e, centre.y + e, centre.x, centre.y, top, bottom, shape, 4.0f);
}

float Canvas2D::Text(const FontAtlas& font, std::string_view utf8, float x, float y, float size, Color color,
                   TextAlign align, float outline, Color outlineColor)
{
    const float scale = size / font.BakeSize();
    const float width = font.MeasureWidth(utf8, size);
    float pen = x - (align == TextAlign::Center ? width * 0.5f : (align == TextAlign::Right ? width : 0.0f));
    // The caller gives the top of the line, but glyph offsets count from the baseline, one ascent
    // lower.
    const float baseline = y + font.Ascent() * scale;
    const float pxPerUnit = font.DistanceRange() * scale;
    const float shape[4] = {pxPerUnit, outline, 0.0f, 0.0f};
    char32_t prev = 0;
    for (std::size_t pos = 0; pos < utf8.size();)
    {
        // Decoding moves pos forward; the loop has no other step.
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (prev)
        {
            pen += font.Kerning(prev, cp) * scale;
        }
        const Glyph& g = font.Find(cp);
        // Glyphs without width, such as a space, add no quad but still move the pen below.
        if (g.width > 0)
        {
            const float x0 = pen + g.xOffset * scale;
            const float y0 = baseline + g.yOffset * scale;
            const float x1 = x0 + g.width * scale;
            const float y1 = y0 + g.height * scale;
            // An index is kept rather than a pointer because Quad may reallocate the vector.
            const std::size_t first = m_Vertices.size();
            Quad(x0, y0, x1, y1, x0, y0, color, color, shape, 1.0f);
            const float us[4] = {g.u0, g.u0, g.u1, g.u1};
            const float vs[4] = {g.v0, g.v1, g.v1, g.v0};
            for (int i = 0; i < 4; ++i)
            {
                CanvasVertex& v = m_Vertices[first + static_cast<std::size_t>(i)];
                v.u = us[i];
                v.v = vs[i];
                Pack(v.color2, outlineColor);
            }
        }
        pen += g.advance * scale;
        prev = cp;
    }
    return width;
}

void Canvas2D::TextInRect(const FontAtlas& font, std::string_view utf8, const CanvasRect& r, float size, Color color,
                        float outline, Color outlineColor)
{
    const float width = font.MeasureWidth(utf8, size);
    const float room = r.w - 2 * outline - 4;
    // Without positive room the size would become zero or negative, so the text then keeps its
    // size and overflows. With room 92 and width 184 the size halves.
    if (width > room && width > 0 && room > 0)
    {
        size *= room / width;
    }
    const float scale = size / font.BakeSize();
    const float lineHeight = (font.Ascent() - font.Descent()) * scale;
    const Vector2 c = r.Centre();
    Text(font, utf8, c.x, c.y - lineHeight * 0.5f, size, color, TextAlign::Center, outline, outlineColor);
}

} // namespace engine
