/*
 * Paints named UI looks by stacking canvas primitives from back to front: typically a shadow, then
 * darker edges, then the body and its highlights. A caller passes a name's hash to the lookup at
 * the end, gets back a plain function pointer and calls it with the rectangle, colour and unit to
 * paint with. The painters keep no state between calls, so everything they need travels in those
 * arguments. Sizes come either from the style unit or from the rectangle's shorter side, which
 * keeps shapes in proportion at different scales.
 */
#include "app/desktop/ImageStyles.h"

#include <algorithm>

namespace app
{

using engine::CanvasRect;
using engine::Color;

namespace
{

Color Shadow(const ImageStyleArgs& a)
{
    // The alpha follows the image's own, so a fading widget takes its shadow along: at alpha 0.5
    // the shadow has 0.14.
    return {0, 0, 0, a.ShadowAlpha()};
}

// The square round the rectangle's centre with `radius`.
CanvasRect Around(engine::Vector2 centre, float radius)
{
    return {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
}

void Plain(const ImageStyleArgs& a)
{
    a.canvas.RoundedRect(a.r, 0.0f, a.c);
}

void Rounded(const ImageStyleArgs& a)
{
    // The cap at half the shorter side keeps the corners from overlapping: with u = 1, a rectangle
    // 16 pixels high gets a radius of 8, not 12.
    a.canvas.RoundedRect(a.r, std::min(12.0f * a.u, a.ShortSide() * 0.5f), a.c);
}

void Panel(const ImageStyleArgs& a)
{
    const float radius = std::min(28.0f * a.u, a.ShortSide() * 0.5f);
    a.canvas.Shadow(a.r.Offset(0, 8 * a.u), radius, 22 * a.u, Shadow(a));
    a.canvas.RoundedRect(a.r, radius, a.c.Lightened(0.06f), a.c.Scaled(0.94f));
}

// The button sinks by moving its body while its lower edge stays put. With u = 1 and a height of
// 60 the body is 53 high. At rest it starts at 0 with the lip 7 below, ending at 60; pressed it
// starts at 5 with the lip 2 below, again ending at 60. Changing one of these offsets means
// changing the others, or the button's foot jumps on a press.
void Button(const ImageStyleArgs& a)
{
    const float u = a.u;
    const float radius = std::min(26.0f * u, a.ShortSide() * 0.5f);
    const float lip = (a.pressed ? 2.0f : 7.0f) * u;
    const CanvasRect body{a.r.x, a.r.y + (a.pressed ? 5.0f * u : 0.0f), a.r.w, a.r.h - 7.0f * u};
    // body.y + lip is 7u below the top in both states, so the shadow stays still during a press.
    a.canvas.Shadow(CanvasRect{a.r.x, body.y + lip, a.r.w, body.h}.Offset(0, 6 * u), radius, 14 * u,
                    Shadow(a));
    a.canvas.RoundedRect(body.Offset(0, lip), radius, a.c.Scaled(0.62f));
    a.canvas.RoundedRect(body, radius, a.c.Lightened(0.18f), a.c.Scaled(0.92f));
    // Starting half a radius in and being one radius narrower centres the gloss and keeps it clear
    // of the rounded corners.
    const CanvasRect gloss{body.x + radius * 0.5f, body.y + 5 * u, body.w - radius, body.h * 0.32f};
    a.canvas.RoundedRect(gloss, gloss.h * 0.5f, {1, 1, 1, 0.28f * a.c.a}, {1, 1, 1, 0.04f * a.c.a});
}

void Bar(const ImageStyleArgs& a)
{
    a.canvas.RoundedRect(a.r, a.ShortSide() * 0.5f, a.c.Lightened(0.12f), a.c.Scaled(0.9f));
}

void Pill(const ImageStyleArgs& a)
{
    a.canvas.Shadow(a.r.Offset(0, 4 * a.u), a.ShortSide() * 0.5f, 10 * a.u, Shadow(a));
    // The shadow has to be down first, since Bar paints the body over it.
    Bar(a);
}

void Circle(const ImageStyleArgs& a)
{
    const float radius = a.ShortSide() * 0.5f;
    a.canvas.Shadow(Around(a.r.Centre(), radius).Offset(0, 4 * a.u), radius, 10 * a.u, Shadow(a));
    a.canvas.Circle(a.r.Centre(), radius, a.c);
}

void Knob(const ImageStyleArgs& a)
{
    const float radius = a.ShortSide() * 0.5f;
    a.canvas.Shadow(Around(a.r.Centre(), radius).Offset(0, 4 * a.u), radius, 10 * a.u, Shadow(a));
    // The full white disc goes first; the coloured one at 0.8 of its radius leaves a rim a fifth
    // of the radius wide.
    a.canvas.Circle(a.r.Centre(), radius, {1, 1, 1, a.c.a});
    a.canvas.Circle(a.r.Centre(), radius * 0.8f, a.c);
}

// A candy star: a darker copy below as its lip, the body with a gradient, a glint.
void Star(const ImageStyleArgs& a)
{
    const float radius = a.ShortSide() * 0.5f;
    const engine::Vector2 centre = a.r.Centre();
    // The shadow is itself a star, 6 units down, so it matches the outline; the lip at 3 units and
    // the body at 0 then cover most of it.
    a.canvas.Star({centre.x, centre.y + 6 * a.u}, radius, Shadow(a), Shadow(a));
    a.canvas.Star({centre.x, centre.y + 3 * a.u}, radius, a.c.Scaled(0.7f));
    a.canvas.Star(centre, radius, a.c.Lightened(0.3f), a.c.Scaled(0.95f));
    a.canvas.Circle({centre.x - radius * 0.18f, centre.y - radius * 0.3f}, radius * 0.1f,
                    {1, 1, 1, 0.55f * a.c.a});
}

// A gold coin: a darker rim round a brighter face (its mark is a label on top).
void Coin(const ImageStyleArgs& a)
{
    const float radius = a.ShortSide() * 0.5f;
    const engine::Vector2 centre = a.r.Centre();
    a.canvas.Shadow(Around(centre, radius).Offset(0, 3 * a.u), radius, 8 * a.u, Shadow(a));
    a.canvas.Circle(centre, radius, a.c.Scaled(0.78f));
    // A square whose corner radius is half its side is a disc; drawing the face this way gives it
    // a two-colour gradient.
    a.canvas.RoundedRect(Around(centre, radius * 0.8f), radius * 0.8f, a.c.Lightened(0.25f), a.c);
}

void Ring(const ImageStyleArgs& a)
{
    const float radius = a.ShortSide() * 0.5f;
    a.canvas.Ring(a.r.Centre(), radius * 0.93f, radius * 0.12f, a.c);
}

void Gradient(const ImageStyleArgs& a)
{
    a.canvas.RoundedRect(a.r, 0.0f, a.c.Lightened(0.15f), a.c.Scaled(0.7f));
}

// A round palm with a raised pointing finger, white with a dark rim.
void Hand(const ImageStyleArgs& a)
{
    const float s = a.ShortSide();
    const float u = a.u;
    const engine::Vector2 palm{a.r.Centre().x, a.r.y + a.r.h * 0.68f};
    const CanvasRect finger{palm.x - s * 0.11f, a.r.y + a.r.h * 0.08f, s * 0.22f, s * 0.55f};
    a.canvas.Shadow(finger.Offset(0, 5 * u), s * 0.11f, 8 * u, Shadow(a));
    // Both dark rims are painted before both fills. Finger and palm overlap, so finishing one
    // shape before starting the other would leave a dark line across the join. In a 100 by 100
    // rectangle the finger spans 8 to 63 vertically and the palm 38 to 98.
    a.canvas.RoundedRect(finger.Inflated(3 * u), s * 0.14f, a.c.Scaled(0.25f));
    a.canvas.Circle(palm, s * 0.3f + 3 * u, a.c.Scaled(0.25f));
    a.canvas.Circle(palm, s * 0.3f, a.c);
    a.canvas.RoundedRect(finger, s * 0.11f, a.c);
}

// A round bomb in the image's colour with a glint, a grey cap, its fuse and a spark.
void Bomb(const ImageStyleArgs& a)
{
    const float s = a.ShortSide();
    const engine::Vector2 c = a.r.Centre();
    const engine::Vector2 body{c.x - s * 0.04f, c.y + s * 0.08f};
    const float radius = s * 0.36f;
    a.canvas.Shadow(Around(body, radius).Offset(0, 3 * a.u), radius, 6 * a.u, Shadow(a));
    const CanvasRect cap{body.x + radius * 0.35f, body.y - radius * 1.08f, s * 0.2f, s * 0.16f};
    // Painted from the far end inwards: the cap hides the foot of the fuse, and the body hides the
    // foot of the cap. With s = 100 the fuse reaches 4 pixels below the cap's top edge. Fuse, cap
    // and spark have fixed colours and take only their alpha from the image.
    a.canvas.RoundedRect({cap.x + s * 0.08f, cap.y - s * 0.14f, s * 0.05f, s * 0.18f}, s * 0.025f,
                         {0.55f, 0.42f, 0.3f, a.c.a});
    a.canvas.RoundedRect(cap, s * 0.04f, {0.62f, 0.66f, 0.72f, a.c.a});
    a.canvas.Circle(body, radius, a.c);
    a.canvas.Circle({body.x - radius * 0.35f, body.y - radius * 0.35f}, radius * 0.2f,
                    {1, 1, 1, 0.45f * a.c.a});
    // The x offset, 0.08 + 0.025 of s, is the fuse's centre line, so the spark sits on its tip.
    a.canvas.Star({cap.x + s * 0.105f, cap.y - s * 0.16f}, s * 0.11f, {1.0f, 0.92f, 0.3f, a.c.a},
                  {1.0f, 0.5f, 0.1f, a.c.a});
}

// Two courses of bricks in the image's colour, the gaps between them left open.
void Brick(const ImageStyleArgs& a)
{
    const float s = a.ShortSide();
    const engine::Vector2 c = a.r.Centre();
    const float w = s * 0.9f;
    const float h = s * 0.28f;
    const float gap = s * 0.06f;
    const float left = c.x - w * 0.5f;
    const float top = c.y - h - gap * 0.5f;
    const float radius = s * 0.05f;
    const auto brick = [&](float x, float y, float width)
    {
        const CanvasRect r{x, y, width, h};
        a.canvas.RoundedRect(r.Offset(0, 2 * a.u), radius, a.c.Scaled(0.6f));
        a.canvas.RoundedRect(r, radius, a.c.Lightened(0.15f), a.c.Scaled(0.92f));
    };
    // Both courses come out equally wide. With s = 100, w is 90 and the gap 6, so half is 42 and
    // quarter 18: the upper row is 42 + 6 + 42 and the lower 18 + 6 + 42 + 6 + 18, both 90. The
    // shifted joints follow from the quarter bricks at the ends.
    const float half = (w - gap) * 0.5f;
    brick(left, top, half);
    brick(left + half + gap, top, half);
    const float quarter = (half - gap) * 0.5f;
    brick(left, top + h + gap, quarter);
    brick(left + quarter + gap, top + h + gap, half);
    brick(left + quarter + half + gap * 2, top + h + gap, quarter);
}

// A padlock: the shackle above a body in the image's colour with a dark keyhole.
void Lock(const ImageStyleArgs& a)
{
    const float s = a.ShortSide();
    const engine::Vector2 c = a.r.Centre();
    // The shackle is a whole ring; the body painted afterwards covers its lower part and leaves
    // the arch.
    a.canvas.Ring({c.x, c.y - s * 0.12f}, s * 0.2f, s * 0.08f, a.c.Scaled(0.8f));
    const CanvasRect body{c.x - s * 0.32f, c.y - s * 0.08f, s * 0.64f, s * 0.5f};
    a.canvas.Shadow(body.Offset(0, 3 * a.u), s * 0.08f, 6 * a.u, Shadow(a));
    a.canvas.RoundedRect(body, s * 0.08f, a.c.Lightened(0.15f), a.c.Scaled(0.9f));
    const Color hole = a.c.Scaled(0.3f);
    a.canvas.Circle({c.x, c.y + s * 0.1f}, s * 0.07f, hole);
    a.canvas.RoundedRect({c.x - s * 0.03f, c.y + s * 0.12f, s * 0.06f, s * 0.14f}, s * 0.03f, hole);
}

// Pairs a name's hash with its painter; rows are compared by hash alone.
struct StyleEntry
{
    engine::StringHash id;
    ImageStyleFn paint;
};

// A new style needs its painter above and a row here; without the row its name falls back to the
// rounded rectangle.
constexpr StyleEntry kStyles[] = {
    {engine::StringHash{}, &Plain},
    {engine::StringHash{"Panel"}, &Panel},
    {engine::StringHash{"Button"}, &Button},
    {engine::StringHash{"Pill"}, &Pill},
    {engine::StringHash{"Bar"}, &Bar},
    {engine::StringHash{"Circle"}, &Circle},
    {engine::StringHash{"Knob"}, &Knob},
    {engine::StringHash{"Star"}, &Star},
    {engine::StringHash{"Coin"}, &Coin},
    {ImageStyles::kRing, &Ring},
    {engine::StringHash{"Gradient"}, &Gradient},
    {engine::StringHash{"Hand"}, &Hand},
    {engine::StringHash{"Bomb"}, &Bomb},
    {engine::StringHash{"Brick"}, &Brick},
    {engine::StringHash{"Lock"}, &Lock},
};

} // namespace

ImageStyleFn ImageStyles::Find(engine::StringHash id)
{
    // Rows are tried in order and the first match wins, so a second row with an equal hash would
    // never be reached.
    for (const StyleEntry& style : kStyles)
    {
        if (style.id == id)
        {
            return style.paint;
        }
    }
    // Rounded has no row of its own and is reached only here, so the result is never null and can
    // be called unchecked.
    return &Rounded;
}

} // namespace app
