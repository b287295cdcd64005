/*
 * Draws a frame's flat list of UI items onto a canvas whose y runs down. Paint walks the list back
 * to front, flips each rectangle, shrinks it for pressed ancestors and for a screen still
 * appearing, then hands it to the painter for images, text or the focus ring. Two lists carry
 * state: the presses enclosing the current item, rebuilt each frame, and the screens on show with
 * the time each was first seen, which lasts between frames. The press list relies on the items'
 * order and depth, so the list must arrive parents first.
 */
#include "app/desktop/UiPainter.h"

#include "app/desktop/ImageStyles.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiScreen.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace app
{

using engine::CanvasRect;
using engine::Color;

namespace
{
Color Faded(Color c, float a)
{
    return {c.r, c.g, c.b, c.a * a};
}

// `about` is the point that stays put; size and distance from it shrink by the same factor, so a
// group scaled about one point keeps its layout.
CanvasRect Scaled(const CanvasRect& r, float s, engine::Vector2 about)
{
    return {about.x + (r.x - about.x) * s, about.y + (r.y - about.y) * s, r.w * s, r.h * s};
}

// The part of `r` a linear fill shows (canvas rectangles are y down).
CanvasRect LinearFill(const CanvasRect& r, const engine::Image& image)
{
    // For x 10, width 100 and a fill of 0.25, the visible part is 10 to 35, or 85 to 110 when it
    // fills from the end.
    const float f = image.GetFillAmount();
    const bool fromEnd = image.GetFillOrigin() == engine::FillOrigin::End;
    if (image.GetFillMethod() == engine::ImageFillMethod::Horizontal)
    {
        const float w = r.w * f;
        return {fromEnd ? r.x + r.w - w : r.x, r.y, w, r.h};
    }
    const float h = r.h * f; // vertical fills grow from the bottom, or from the top with End
    return {r.x, fromEnd ? r.y : r.y + r.h - h, r.w, h};
}

// Breaks `text` at spaces into lines no wider than `width`; calls line(text) for each.
template <typename Fn>
void WrapLines(const engine::FontAtlas& font, std::string_view text, float size, float width, Fn&& line)
{
    // Each round emits one line and removes it with the space after it, so the loop ends even when
    // nothing fits. If "aa bb" fits but "aa bb cc" does not, the cut is at 5, the line is "aa bb"
    // and "cc" is left.
    while (!text.empty())
    {
        std::size_t cut = text.size();
        if (font.MeasureWidth(text, size) > width)
        {
            std::size_t fits = 0;
            for (std::size_t i = text.find(' '); i != std::string_view::npos; i = text.find(' ', i + 1))
            {
                if (font.MeasureWidth(text.substr(0, i), size) > width)
                {
                    break;
                }
                fits = i;
            }
            // Zero means not even the first word fits. That word then gets a line to itself, uncut
            // and wider than `width`; without a later space the whole rest is the line.
            cut = fits > 0 ? fits : text.find(' ');
            cut = cut == std::string_view::npos ? text.size() : cut;
        }
        line(text.substr(0, cut));
        text.remove_prefix(std::min(text.size(), cut + 1));
    }
}
} // namespace

// Gives an item's progress through its screen's appearance, from 0 to 1, and marks that screen as
// seen this frame. An item with no widget or no enclosing screen counts as fully shown. The
// screen's address serves only as a key and is not followed.
float UiPainter::TransitionOf(const engine::UiDrawItem& item, float now)
{
    const engine::Component* widget = item.image ? static_cast<const engine::Component*>(item.image)
                                                 : static_cast<const engine::Component*>(item.text);
    const engine::UiScreen* screen =
        widget ? widget->GetSceneObject().GetComponentInParent<engine::UiScreen>() : nullptr;
    if (!screen)
    {
        return 1.0f;
    }
    for (ScreenState& s : m_Screens)
    {
        if (s.screen == screen)
        {
            s.seen = true;
            // With 0.22 s for the transition, a screen first seen 0.11 s ago is at 0.5.
            return engine::math::Clamp01((now - s.shownAt) / kTransitionSeconds);
        }
    }
    // The first item of a new screen starts its clock; the screen's later items in the same frame
    // find this entry and share it.
    m_Screens.push_back(ScreenState{screen, now, true});
    return 0.0f;
}

void UiPainter::Paint(const std::vector<engine::UiDrawItem>& items, engine::Canvas2D& canvas, float now)
{
    // Marks are cleared here, set by TransitionOf and read at the end, where unmarked screens are
    // forgotten.
    for (ScreenState& s : m_Screens)
    {
        s.seen = false;
    }
    m_Presses.clear();
    const float height = canvas.Height();
    for (const engine::UiDrawItem& item : items)
    {
        // The source y is the bottom edge counted upwards, while the canvas wants the top edge
        // counted downwards: on a height of 1000, y 100 with height 50 becomes 850.
        CanvasRect r{item.screenRect.x, height - item.screenRect.y - item.screenRect.height,
                     item.screenRect.width, item.screenRect.height};
        // An item at the same depth as a press or above it in the tree has left that widget. After
        // a press at depth 2, items at 3 and 4 shrink with it, and the next one at 2 ends it.
        while (!m_Presses.empty() && item.depth <= m_Presses.back().depth)
        {
            m_Presses.pop_back();
        }
        for (const Press& p : m_Presses)
        {
            r = Scaled(r, 0.94f, p.rect.Centre());
        }
        const bool pressed =
            item.selectable && item.selectable->IsPressed() && item.kind == engine::UiDrawKind::Image;
        if (pressed)
        {
            // The rectangle is stored without its own press shrink, as that keeps the centre the
            // children must shrink about.
            m_Presses.push_back(Press{r, item.depth});
        }
        // This has to run before transparent items are skipped, since it also marks the screen as
        // seen. A new screen has zero opacity in its first frame and would otherwise be forgotten
        // and restarted each time.
        const float t = TransitionOf(item, now);
        // Eases out, fast first and slow at the end: halfway through, ease is 0.75, so the item
        // has 75% opacity and 0.98 of its size.
        const float ease = 1.0f - (1.0f - t) * (1.0f - t);
        if (ease < 1.0f)
        {
            r = Scaled(r, 0.92f + 0.08f * ease, {canvas.Width() * 0.5f, height * 0.5f});
        }
        const Color c = Faded(item.color, ease);
        if (c.a <= 0.003f)
        {
            continue;
        }
        if (item.kind == engine::UiDrawKind::Image && item.image)
        {
            PaintImage(item, pressed ? Scaled(r, 0.94f, r.Centre()) : r, c, pressed, canvas);
        }
        else if (item.kind == engine::UiDrawKind::FocusRing)
        {
            PaintFocusRing(item, now, canvas);
        }
        else if (item.kind == engine::UiDrawKind::Text && item.text)
        {
            // Text has no rectangle to stretch, so the font size takes the same factors as the
            // box: the screen's growth and 0.94 for each enclosing press.
            float scale = 0.92f + 0.08f * ease;
            for (std::size_t i = 0; i < m_Presses.size(); ++i)
            {
                scale *= 0.94f;
            }
            PaintText(item, r, c, scale, canvas);
        }
    }
    // A screen with no item this frame is dropped, so it plays its transition again when it
    // returns.
    std::erase_if(m_Screens, [](const ScreenState& s) { return !s.seen; });
}

void UiPainter::PaintImage(const engine::UiDrawItem& item, CanvasRect r, Color c, bool pressed,
                           engine::Canvas2D& canvas) const
{
    const engine::Image& image = *item.image;
    // Style sizes are pixels of a 540-wide phone screen, whatever reference the canvas is authored at.
    const float reference = item.canvas ? item.canvas->GetReferenceResolution().x : 1080.0f;
    // Converts a style pixel to screen pixels: with a reference width of 1080 and 0.5 pixels a
    // unit, u is 1. Without a canvas 1080 is assumed.
    const float u = item.pixelsPerUnit * reference / 540.0f;
    const auto method = image.GetFillMethod();
    if (method == engine::ImageFillMethod::Radial360)
    {
        const float radius = std::min(r.w, r.h) * 0.5f;
        const bool ring = image.GetImageId() == ImageStyles::kRing;
        // The numbers are the stroke's middle radius and its width. The ring covers 0.72 to 1.0 of
        // the radius (0.86 plus or minus 0.14); the pie covers 0 to 1.
        canvas.Arc(r.Centre(), radius * (ring ? 0.86f : 0.5f), radius * (ring ? 0.28f : 1.0f),
                   image.GetFillAmount(), c);
        return;
    }
    if (method == engine::ImageFillMethod::Horizontal || method == engine::ImageFillMethod::Vertical)
    {
        // An empty fill stops here, so no style is asked to draw a shape of zero width or height.
        if (image.GetFillAmount() <= 0.0f)
        {
            return;
        }
        r = LinearFill(r, image);
    }
    ImageStyles::Find(image.GetImageId())({canvas, r, c, u, pressed});
}

LabelExtent UiPainter::Measure(const engine::FontAtlas& font, const engine::TextLabel& label, float boxWidth)
{
    LabelExtent extent;
    const std::string& text = label.GetText();
    if (text.empty())
    {
        return extent;
    }
    const float size = label.GetFontSize();
    const float lineHeight = (font.Ascent() - font.Descent()) * size / font.BakeSize();
    if (!label.GetWrap())
    {
        extent.width = font.MeasureWidth(text, size);
        extent.lines = 1;
    }
    else
    {
        // Uses the same line breaker as PaintText, so the measured lines follow the painted ones;
        // a change to the breaking rules reaches both.
        WrapLines(font, text, size, boxWidth,
                  [&](std::string_view line)
                  {
                      extent.width = std::max(extent.width, font.MeasureWidth(line, size));
                      ++extent.lines;
                  });
    }
    extent.height = lineHeight * static_cast<float>(extent.lines);
    return extent;
}

void UiPainter::PaintFocusRing(const engine::UiDrawItem& item, float now, engine::Canvas2D& canvas) const
{
    const float height = canvas.Height();
    const engine::Rect& s = item.screenRect;
    const float u = item.pixelsPerUnit;
    const float gap = 12.0f * u;
    // The bar never gets thinner than 3 pixels, so the ring stays visible on small screens: at u
    // 0.2 the formula alone would give 2.
    const float thick = std::max(3.0f, 10.0f * u);
    const CanvasRect r{s.x - gap, height - s.y - s.height - gap, s.width + 2.0f * gap, s.height + 2.0f * gap};
    // Opacity swings between 0.6 and 1.0, about once every 1.26 seconds.
    const float pulse = 0.8f + 0.2f * std::sin(now * 5.0f);
    const Color edge{0.1f, 0.14f, 0.3f, 0.85f};
    const Color white{1.0f, 0.88f, 0.3f, pulse};
    // Four rounded bars, a dark edge under a golden one, so the frame reads on light and dark.
    const auto frame = [&](float grow, float t, Color c)
    {
        const CanvasRect o{r.x - grow, r.y - grow, r.w + 2.0f * grow, r.h + 2.0f * grow};
        const float radius = t * 0.5f;
        canvas.RoundedRect({o.x, o.y, o.w, t}, radius, c);
        canvas.RoundedRect({o.x, o.y + o.h - t, o.w, t}, radius, c);
        canvas.RoundedRect({o.x, o.y, t, o.h}, radius, c);
        canvas.RoundedRect({o.x + o.w - t, o.y, t, o.h}, radius, c);
    };
    // The dark frame goes first, to lie underneath. Its bars are 1.7 times as thick and start 0.35
    // further out, which leaves 0.35 of dark on both sides of the golden bar.
    frame(thick * 0.35f, thick * 1.7f, edge);
    frame(0.0f, thick, white);
}

void UiPainter::PaintText(const engine::UiDrawItem& item, CanvasRect r, Color c, float scale,
                          engine::Canvas2D& canvas) const
{
    const engine::TextLabel& label = *item.text;
    if (label.GetText().empty())
    {
        return;
    }
    float size = label.GetFontSize() * item.pixelsPerUnit * scale;
    if (!label.GetWrap())
    {
        // A line longer than its box shrinks to fit, as far as it stays readable, rather than
        // running into its neighbours.
        const float width = m_Font.MeasureWidth(label.GetText(), size);
        if (width > r.w && width > 0.0f)
        {
            // Text 400 wide in a box of 300 is drawn at 0.75. Text 800 wide would need 0.375,
            // stops at 0.55 and still overflows the box.
            size *= std::max(kMinimumFitScale, r.w / width);
        }
    }
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Only light colours get an outline; its opacity follows the text's, so both fade together.
    const float outline = luma > 0.6f ? std::max(1.0f, size * 0.07f) : 0.0f;
    const Color outlineColor{0.1f, 0.14f, 0.3f, 0.75f * c.a};
    const float fontScale = size / m_Font.BakeSize();
    const float lineHeight = (m_Font.Ascent() - m_Font.Descent()) * fontScale;

    // Relies on the alignment values running row by row, three to a row: 5 is column 2, row 1,
    // which is right and middle. Reordering them would move labels.
    const auto a = static_cast<int>(label.GetAlignment());
    const int column = a % 3; // left, centre, right
    const int row = a / 3;    // top, middle, bottom
    const engine::TextAlign align = column == 0   ? engine::TextAlign::Left
                                    : column == 1 ? engine::TextAlign::Center
                                                  : engine::TextAlign::Right;
    const float x = column == 0 ? r.x : (column == 1 ? r.x + r.w * 0.5f : r.x + r.w);

    int lines = 1;
    if (label.GetWrap())
    {
        lines = 0;
        // A first pass only counts lines, because middle and bottom alignment need the block's
        // height before the first line can be placed.
        WrapLines(m_Font, label.GetText(), size, r.w, [&](std::string_view) { ++lines; });
    }
    const float block = lineHeight * static_cast<float>(lines);
    // A block taller than its box overflows evenly at both ends when in the middle, and at the top
    // when aligned to the bottom.
    float y = row == 0 ? r.y : (row == 1 ? r.y + (r.h - block) * 0.5f : r.y + r.h - block);
    if (!label.GetWrap())
    {
        canvas.Text(m_Font, label.GetText(), x, y, size, c, align, outline, outlineColor);
        return;
    }
    WrapLines(m_Font, label.GetText(), size, r.w,
              [&](std::string_view line)
              {
                  canvas.Text(m_Font, line, x, y, size, c, align, outline, outlineColor);
                  y += lineHeight;
              });
}

} // namespace app
