#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace engine
{

/// The sun of a scene: light shines along its object's forward (+Z) and casts the shadows.
/// The renderer uses the most recently enabled light. Ownership: owned by its scene object.
class DirectionalLight : public Component
{
public:
    /// Colour of the direct light (sRGB).
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    /// Multiplier of the direct light.
    float intensity = 1.0f;
    /// Colour of the light from the sky above (sRGB), lighting faces that look up.
    Color skyAmbient{0.62f, 0.72f, 0.9f, 1.0f};
    /// Colour of the light bounced from the ground, lighting faces that look down.
    Color groundAmbient{0.42f, 0.36f, 0.34f, 1.0f};
    /// Multiplier of both ambient colours.
    float ambientIntensity = 0.45f;
    /// How dark shadowed ground gets, 0 (no shadow) to 1 (no direct light at all).
    float shadowStrength = 0.75f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
