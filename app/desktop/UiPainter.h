#pragma once

#include "engine/render/Canvas2D.h"
#include "engine/ui/UiDrawItem.h"

#include <vector>

namespace engine
{
class FontAtlas;
class UiScreen;
} // namespace engine

namespace app
{

/// Draws the UI model's flattened items onto the 2D overlay in the game's look. An Image's
/// name picks its style (ImageStyles; the colour comes from the widget and its state tint).
///
/// Fills: horizontal and vertical fills cut the shape; radial fills draw a pie (or an arc for
/// "Ring"). A single-line label wider than its box shrinks to fit (to kMinimumFitScale at
/// most). A pressed selectable and everything under it shrink a little; a screen (UiScreen)
/// that has just appeared fades and grows in over kTransitionSeconds. Light text gets a dark
/// outline so it reads over the bright field. Ownership: a value; borrows the font.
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

    const engine::FontAtlas& m_Font;
    std::vector<ScreenState> m_Screens;
    std::vector<Press> m_Presses;
};

} // namespace app
