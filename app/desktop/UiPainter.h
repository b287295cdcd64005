#pragma once

#include "engine/render/Canvas2D.h"
#include "engine/ui/UiDrawItem.h"

#include <vector>

namespace engine
{
class FontAtlas;
class TextLabel;
class UiScreen;
} // namespace engine

namespace app
{

/// The room a label takes, drawn at its own size, in its own units (UiPainter::Measure).
struct LabelExtent
{
    float width = 0.0f;  ///< the widest line
    float height = 0.0f; ///< all lines
    int lines = 0;       ///< lines drawn (wrapped labels break at spaces)
};

/// Draws the UI model's flattened items onto the 2D overlay in the game's look. An Image's
/// name picks its style (ImageStyles; the colour comes from the widget and its state tint).
///
/// Fills: horizontal and vertical fills cut the shape; radial fills draw a pie (or an arc for
/// "Ring"). A single-line label wider than its box shrinks to fit (to kMinimumFitScale at
/// most). A pressed selectable and everything under it shrink a little; a screen (UiScreen)
/// that has just appeared fades and grows in over kTransitionSeconds. Light text gets a dark
/// outline so it reads over the bright field. The keyboard focus ring is a golden frame with
/// a dark edge around the focused widget, breathing gently. Ownership: a value; borrows the font.
class UiPainter
{
public:
    /// Seconds a newly shown screen takes to fade in.
    static constexpr float kTransitionSeconds = 0.22f;
    /// Smallest share of its size a single-line label shrinks to when it is wider than its box.
    static constexpr float kMinimumFitScale = 0.55f;

    /// Paints with `font`.
    explicit UiPainter(const engine::FontAtlas& font) : m_Font(font) {}

    /// Appends `items` (back to front, screen pixels with y up) to `canvas` (y down, already
    /// begun at the screen size); `now` is real time in seconds, for transitions.
    void Paint(const std::vector<engine::UiDrawItem>& items, engine::Canvas2D& canvas, float now);
    /// The room `label` takes at its own size in a box `boxWidth` of its units wide (a wrapped
    /// label breaks its lines there, as painting does); a label fits when this lies within its
    /// box, and then it is drawn without shrinking.
    static LabelExtent Measure(const engine::FontAtlas& font, const engine::TextLabel& label, float boxWidth);

private:
    struct ScreenState
    {
        const engine::UiScreen* screen;
        float shownAt;
        bool seen;
    };
    struct Press
    {
        engine::CanvasRect rect;
        std::int32_t depth;
    };

    float TransitionOf(const engine::UiDrawItem& item, float now);
    void PaintImage(const engine::UiDrawItem& item, engine::CanvasRect r, engine::Color c, bool pressed,
                    engine::Canvas2D& canvas) const;
    void PaintText(const engine::UiDrawItem& item, engine::CanvasRect r, engine::Color c, float scale,
                   engine::Canvas2D& canvas) const;
    void PaintFocusRing(const engine::UiDrawItem& item, float now, engine::Canvas2D& canvas) const;

    const engine::FontAtlas& m_Font;
    std::vector<ScreenState> m_Screens;
    std::vector<Press> m_Presses;
};

} // namespace app
