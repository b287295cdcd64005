#pragma once

namespace engine
{
class Scene;
}

namespace app
{

/// The test field's UI built from the engine's widgets: countdown pill, tile share bar, level
/// label, pause button, on-screen joystick, and a pause card (music toggle, volume slider,
/// resume button) that the pause button opens. Also a player the joystick and keys steer,
/// followed by the main camera, and the menu music. Used by --demo and the screenshot test.
void BuildDemoUi(engine::Scene& scene);

} // namespace app
