#pragma once

namespace engine::glsl
{

/// Lit, shadowed mesh instances (vertex stage); variants by BEVEL, CRACKS and BILLBOARD.
extern const char* const kSceneVertex;
/// Lit, shadowed mesh instances (fragment stage).
extern const char* const kSceneFragment;
/// Depth-only instances for the shadow map (vertex stage).
extern const char* const kShadowVertex;
/// Depth-only instances (fragment stage).
extern const char* const kShadowFragment;
/// Full-screen backdrop gradient (vertex stage).
extern const char* const kSkyVertex;
/// Full-screen backdrop gradient (fragment stage).
extern const char* const kSkyFragment;
/// The final picture copied texel for texel onto the window (fragment stage; kSkyVertex draws
/// the full-screen triangle).
extern const char* const kPresentFragment;
/// 2D canvas quads: rounded boxes, soft shadows, circles, distance-field text (vertex stage).
extern const char* const kCanvasVertex;
/// 2D canvas quads (fragment stage).
extern const char* const kCanvasFragment;

} // namespace engine::glsl
