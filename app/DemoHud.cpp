/*
 * Paints a mock-up of a battle overlay from made-up values; only the clock and the joystick knob
 * change with `seconds`. Sizes are given in the unit u, so the layout scales with the canvas while
 * positions hang on its edges and centre. Later calls paint over earlier ones, so each shadow
 * comes before the shape it belongs to.
 */
#include "app/DemoHud.h"

#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app
{

using engine::CanvasRect;
using engine::Color;

void PaintDemoHud(engine::Canvas2D& canvas, const engine::FontAtlas& font, float seconds)
{
    const float w = canvas.Width();
    const float h = canvas.Height();
    // The smaller ratio wins, so the 540 by 960 layout fits both ways: 1080 by 2400 gives min(2,
    // 2.5) = 2.
    const float u = std::min(w / 540.0f, h / 960.0f); // one reference pixel

    // Countdown pill.
    const CanvasRect pill{w * 0.5f - 70 * u, 22 * u, 140 * u, 52 * u};
    canvas.Shadow(pill.Offset(0, 4 * u), 26 * u, 10 * u, {0, 0, 0, 0.28f});
    canvas.RoundedRect(pill, 26 * u, {1, 1, 1, 1}, {0.88f, 0.92f, 0.98f, 1});
    // Starts at 01:23 and stops at 00:00 once 83 seconds have passed; at 5.9 seconds the cast
    // drops the fraction and 78 gives 01:18.
    const int left = std::max(0, 83 - static_cast<int>(seconds));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", left / 60, left % 60);
    canvas.TextInRect(font, clock, pill, 34 * u, {0.18f, 0.22f, 0.35f, 1});

    // Tile share bar.
    const CanvasRect bar{40 * u, 92 * u, w - 80 * u, 26 * u};
    const float share = 0.53f;
    canvas.Shadow(bar.Offset(0, 3 * u), 13 * u, 8 * u, {0, 0, 0, 0.25f});
    canvas.RoundedRect(bar.Inflated(4 * u), 17 * u, {1, 1, 1, 1});
    canvas.RoundedRect(bar, 13 * u, {1.0f, 0.48f, 0.42f, 1}, {0.9f, 0.3f, 0.26f, 1});
    canvas.RoundedRect({bar.x, bar.y, bar.w * share, bar.h}, 13 * u, {0.45f, 0.7f, 1.0f, 1}, {0.2f, 0.48f, 0.95f, 1});
    canvas.TextInRect(font, "53%", {bar.x, bar.y, bar.w * share, bar.h}, 20 * u, {1, 1, 1, 1}, 2.0f * u,
                      {0.1f, 0.25f, 0.6f, 0.9f});
    canvas.TextInRect(font, "47%", {bar.x + bar.w * share, bar.y, bar.w * (1 - share), bar.h}, 20 * u, {1, 1, 1, 1},
                      2.0f * u, {0.6f, 0.15f, 0.12f, 0.9f});

    // Level label.
    canvas.Text(font, "LEVEL 3", w * 0.5f, 128 * u, 30 * u, {1, 1, 1, 1}, engine::TextAlign::Center, 3.0f * u,
                {0.12f, 0.2f, 0.4f, 0.85f});

    // Joystick.
    const engine::Vector2 base{w * 0.5f, h - 150 * u};
    canvas.Circle(base, 78 * u, {1, 1, 1, 0.22f});
    canvas.Ring(base, 78 * u, 5 * u, {1, 1, 1, 0.75f});
    // The knob runs round an ellipse, 28 u sideways and 18 u up and down, once in 2π (about 6.3)
    // seconds.
    const engine::Vector2 knob = base + engine::Vector2{std::cos(seconds) * 28 * u, std::sin(seconds) * 18 * u};
    canvas.Shadow({knob.x - 34 * u, knob.y - 30 * u, 68 * u, 68 * u}, 34 * u, 8 * u, {0, 0, 0, 0.3f});
    canvas.Circle(knob, 34 * u, {1, 1, 1, 0.95f});
    canvas.Circle(knob, 26 * u, {0.86f, 0.9f, 0.97f, 1});

    // A round pause button.
    const CanvasRect pause{w - 72 * u, 24 * u, 48 * u, 48 * u};
    canvas.Shadow(pause.Offset(0, 3 * u), 24 * u, 6 * u, {0, 0, 0, 0.3f});
    canvas.RoundedRect(pause, 24 * u, {1.0f, 0.82f, 0.3f, 1}, {1.0f, 0.62f, 0.12f, 1});
    // The two strokes, 7 u wide with 4 u between them, leave 15 u on either side of the 48 u
    // button.
    canvas.RoundedRect({pause.x + 15 * u, pause.y + 13 * u, 7 * u, 22 * u}, 2 * u, {1, 1, 1, 1});
    canvas.RoundedRect({pause.x + 26 * u, pause.y + 13 * u, 7 * u, 22 * u}, 2 * u, {1, 1, 1, 1});
}

} // namespace app
