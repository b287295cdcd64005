#include "app/desktop/UiPainter.h"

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
Color Shade(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
Color Lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color Faded(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

CanvasRect Scaled(const CanvasRect& r, float s, engine::Vector2 about)
{
    return {about.x + (r.x - about.x) * s, about.y + (r.y - about.y) * s, r.w * s, r.h * s};
}

// The part of `r` a linear fill shows (canvas rectangles are y down).
CanvasRect LinearFill(const CanvasRect& r, const engine::Image& image)
{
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
            cut = fits > 0 ? fits : text.find(' ');
            cut = cut == std::string_view::npos ? text.size() : cut;
        }
        line(text.substr(0, cut));
        text.remove_prefix(std::min(text.size(), cut + 1));
    }
}
} // namespace

float UiPainter::TransitionOf(const engine::UiDrawItem& item, float now)
{
    const engine::Component* widget = item.image ? static_cast<const engine::Component*>(item.image)
                                                  : static_cast<const engine::Component*>(item.text);
    const engine::UiScreen* screen = widget ? widget->GetSceneObject().GetComponentInParent<engine::UiScreen>() : nullptr;
    if (!screen)
    {
        return 1.0f;
    }
    for (ScreenState& s : m_Screens)
    {
        if (s.screen == screen)
        {
            s.seen = true;
            return engine::math::Clamp01((now - s.shownAt) / kTransitionSeconds);
        }
    }
    m_Screens.push_back(ScreenState{screen, now, true});
    return 0.0f;
}

void UiPainter::Paint(const std::vector<engine::UiDrawItem>& items, engine::Canvas2D& canvas, float now)
{
    for (ScreenState& s : m_Screens)
    {
        s.seen = false;
    }
    m_Presses.clear();
    const float height = canvas.Height();
    for (const engine::UiDrawItem& item : items)
    {
        CanvasRect r{item.screenRect.x, height - item.screenRect.y - item.screenRect.height, item.screenRect.width,
                     item.screenRect.height};
        while (!m_Presses.empty() && item.depth <= m_Presses.back().depth)
        {
            m_Presses.pop_back();
        }
        for (const Press& p : m_Presses)
        {
            r = Scaled(r, 0.94f, p.rect.Centre());
        }
        const bool pressed = item.selectable && item.selectable->IsPressed() && item.kind == engine::UiDrawKind::Image;
        if (pressed)
        {
            m_Presses.push_back(Press{r, item.depth});
        }
        const float t = TransitionOf(item, now);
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
        else if (item.kind == engine::UiDrawKind::Text && item.text)
        {
            float scale = 0.92f + 0.08f * ease;
            for (std::size_t i = 0; i < m_Presses.size(); ++i)
            {
                scale *= 0.94f;
            }
            PaintText(item, r, c, scale, canvas);
        }
    }
    std::erase_if(m_Screens, [](const ScreenState& s) { return !s.seen; });
}

void UiPainter::PaintImage(const engine::UiDrawItem& item, CanvasRect r, Color c, bool pressed,
                           engine::Canvas2D& canvas) const
{
    const engine::Image& image = *item.image;
    const std::string& style = image.GetImageName();
    // Style sizes are pixels of a 540-wide phone screen, whatever reference the canvas is authored at.
    const float reference = item.canvas ? item.canvas->GetReferenceResolution().x : 1080.0f;
    const float u = item.pixelsPerUnit * reference / 540.0f;
    const float shortSide = std::min(r.w, r.h);
    const auto method = image.GetFillMethod();
    if (method == engine::ImageFillMethod::Radial360)
    {
        const float radius = shortSide * 0.5f;
        if (style == "Ring")
        {
            canvas.Arc(r.Centre(), radius * 0.86f, radius * 0.28f, image.GetFillAmount(), c);
        }
        else
        {
            canvas.Arc(r.Centre(), radius * 0.5f, radius, image.GetFillAmount(), c);
        }
        return;
    }
    if (method == engine::ImageFillMethod::Horizontal || method == engine::ImageFillMethod::Vertical)
    {
        if (image.GetFillAmount() <= 0.0f)
        {
            return;
        }
        r = LinearFill(r, image);
    }
    const float shadowA = 0.28f * c.a;
    if (style.empty())
    {
        canvas.RoundedRect(r, 0.0f, c);
    }
    else if (style == "Panel")
    {
        const float radius = std::min(28.0f * u, shortSide * 0.5f);
        canvas.Shadow(r.Offset(0, 8 * u), radius, 22 * u, {0, 0, 0, shadowA});
        canvas.RoundedRect(r, radius, Lighten(c, 0.06f), Shade(c, 0.94f));
    }
    else if (style == "Button")
    {
        const float radius = std::min(26.0f * u, shortSide * 0.5f);
        const float lip = (pressed ? 2.0f : 7.0f) * u;
        const CanvasRect body{r.x, r.y + (pressed ? 5.0f * u : 0.0f), r.w, r.h - 7.0f * u};
        canvas.Shadow(CanvasRect{r.x, body.y + lip, r.w, body.h}.Offset(0, 6 * u), radius, 14 * u, {0, 0, 0, shadowA});
        canvas.RoundedRect(body.Offset(0, lip), radius, Shade(c, 0.62f));
        canvas.RoundedRect(body, radius, Lighten(c, 0.18f), Shade(c, 0.92f));
        const CanvasRect gloss{body.x + radius * 0.5f, body.y + 5 * u, body.w - radius, body.h * 0.32f};
        canvas.RoundedRect(gloss, gloss.h * 0.5f, {1, 1, 1, 0.28f * c.a}, {1, 1, 1, 0.04f * c.a});
    }
    else if (style == "Pill" || style == "Bar")
    {
        if (style == "Pill")
        {
            canvas.Shadow(r.Offset(0, 4 * u), shortSide * 0.5f, 10 * u, {0, 0, 0, shadowA});
        }
        canvas.RoundedRect(r, shortSide * 0.5f, Lighten(c, 0.12f), Shade(c, 0.9f));
    }
    else if (style == "Circle" || style == "Knob")
    {
        const float radius = shortSide * 0.5f;
        canvas.Shadow(CanvasRect{r.Centre().x - radius, r.Centre().y - radius, radius * 2, radius * 2}.Offset(0, 4 * u),
                      radius, 10 * u, {0, 0, 0, shadowA});
        if (style == "Knob")
        {
            canvas.Circle(r.Centre(), radius, {1, 1, 1, c.a});
            canvas.Circle(r.Centre(), radius * 0.8f, c);
        }
        else
        {
            canvas.Circle(r.Centre(), radius, c);
        }
    }
    else if (style == "Star")
    {
        // A candy star: a darker copy below as its lip, the body with a gradient, a glint.
        const float radius = shortSide * 0.5f;
        const engine::Vector2 centre = r.Centre();
        canvas.Star({centre.x, centre.y + 6 * u}, radius, {0, 0, 0, shadowA}, {0, 0, 0, shadowA});
        canvas.Star({centre.x, centre.y + 3 * u}, radius, Shade(c, 0.7f));
        canvas.Star(centre, radius, Lighten(c, 0.3f), Shade(c, 0.95f));
        canvas.Circle({centre.x - radius * 0.18f, centre.y - radius * 0.3f}, radius * 0.1f, {1, 1, 1, 0.55f * c.a});
    }
    else if (style == "Coin")
    {
        // A gold coin: a darker rim round a brighter face (its mark is a label on top).
        const float radius = shortSide * 0.5f;
        const engine::Vector2 centre = r.Centre();
        canvas.Shadow(CanvasRect{centre.x - radius, centre.y - radius, radius * 2, radius * 2}.Offset(0, 3 * u),
                      radius, 8 * u, {0, 0, 0, shadowA});
        canvas.Circle(centre, radius, Shade(c, 0.78f));
        canvas.RoundedRect({centre.x - radius * 0.8f, centre.y - radius * 0.8f, radius * 1.6f, radius * 1.6f},
                           radius * 0.8f, Lighten(c, 0.25f), c);
    }
    else if (style == "Ring")
    {
        const float radius = shortSide * 0.5f;
        canvas.Ring(r.Centre(), radius * 0.93f, radius * 0.12f, c);
    }
    else if (style == "Gradient")
    {
        canvas.RoundedRect(r, 0.0f, Lighten(c, 0.15f), Shade(c, 0.7f));
    }
    else if (style == "Hand")
    {
        // A round palm with a raised pointing finger, white with a dark rim.
        const float s = shortSide;
        const engine::Vector2 palm{r.Centre().x, r.y + r.h * 0.68f};
        const CanvasRect finger{palm.x - s * 0.11f, r.y + r.h * 0.08f, s * 0.22f, s * 0.55f};
        canvas.Shadow(finger.Offset(0, 5 * u), s * 0.11f, 8 * u, {0, 0, 0, shadowA});
        canvas.RoundedRect(finger.Inflated(3 * u), s * 0.14f, Shade(c, 0.25f));
        canvas.Circle(palm, s * 0.3f + 3 * u, Shade(c, 0.25f));
        canvas.Circle(palm, s * 0.3f, c);
        canvas.RoundedRect(finger, s * 0.11f, c);
    }
    else
    {
        canvas.RoundedRect(r, std::min(12.0f * u, shortSide * 0.5f), c);
    }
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
            size *= std::max(kMinimumFitScale, r.w / width);
        }
    }
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float outline = luma > 0.6f ? std::max(1.0f, size * 0.07f) : 0.0f;
    const Color outlineColor{0.1f, 0.14f, 0.3f, 0.75f * c.a};
    const float fontScale = size / m_Font.BakeSize();
    const float lineHeight = (m_Font.Ascent() - m_Font.Descent()) * fontScale;

    const auto a = static_cast<int>(label.GetAlignment());
    const int column = a % 3; // left, centre, right
    const int row = a / 3;    // top, middle, bottom
    const engine::TextAlign align = column == 0 ? engine::TextAlign::Left
                                    : column == 1 ? engine::TextAlign::Center
                                                  : engine::TextAlign::Right;
    const float x = column == 0 ? r.x : (column == 1 ? r.x + r.w * 0.5f : r.x + r.w);

    int lines = 1;
    if (label.GetWrap())
    {
        lines = 0;
        WrapLines(m_Font, label.GetText(), size, r.w, [&](std::string_view) { ++lines; });
    }
    const float block = lineHeight * static_cast<float>(lines);
    float y = row == 0 ? r.y : (row == 1 ? r.y + (r.h - block) * 0.5f : r.y + r.h - block);
    if (!label.GetWrap())
    {
        canvas.Text(m_Font, label.GetText(), x, y, size, c, align, outline, outlineColor);
        return;
    }
    WrapLines(m_Font, label.GetText(), size, r.w, [&](std::string_view line) {
        canvas.Text(m_Font, line, x, y, size, c, align, outline, outlineColor);
        y += lineHeight;
    });
}

} // namespace app
