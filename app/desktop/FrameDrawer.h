#pragma once

#include "app/desktop/UiPainter.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/ui/UiDrawItem.h"

#include <vector>

namespace engine
{
class GlRenderer;
class QualitySettings;
class RenderWorld;
struct RenderView;
class World;
} // namespace engine

namespace app
{

/// Draws a world's frame the way the window shows it: the draw list of its renderers, the UI
/// painted onto the canvas, and the GL frame through the main camera's view. The desktop and the
/// render benchmark draw through it, so both measure and show the same frame. Ownership: owns
/// its working lists (reused frame after frame) and the painter; borrows the font.
class FrameDrawer
{
public:
    /// A drawer painting text with `font`.
    explicit FrameDrawer(const engine::FontAtlas& font) : m_Painter(font) {}

    /// Draws `world`'s frame into `renderer`'s target of `width` × `height` pixels; `now` is the
    /// UI's clock (seconds) for fades and pulses; `view` the camera (default: the main camera's).
    void Draw(engine::World& world, engine::GlRenderer& renderer, int width, int height, float now,
              const engine::DrawListOptions& options = {});
    /// As Draw, through `view`.
    void Draw(engine::World& world, engine::GlRenderer& renderer, int width, int height, float now,
              const engine::RenderView& view, const engine::DrawListOptions& options = {});
    /// The draw list of the latest frame.
    const engine::DrawList& List() const { return m_List; }

    /// The view of `world`'s main camera for a picture of `aspect` (width ÷ height), its
    /// backdrop fading from the camera's clear colour to a paler one; the demo field's view when
    /// there is no main camera.
    static engine::RenderView MainCameraView(engine::World& world, float aspect);

private:
    engine::DrawListBuilder m_Builder;
    engine::DrawList m_List;
    engine::Canvas2D m_Canvas;
    UiPainter m_Painter;
    std::vector<engine::UiDrawItem> m_Items;
};

} // namespace app
