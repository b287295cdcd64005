#pragma once

namespace engine
{
class Canvas2D;
class FontAtlas;
}

namespace app
{

/// Paints a battle-style overlay on the test field (countdown pill, tile share bar, level
/// label, joystick) so the canvas's shapes and text can be judged on a real frame.
void PaintDemoHud(engine::Canvas2D& canvas, const engine::FontAtlas& font, float seconds);

} // namespace app
