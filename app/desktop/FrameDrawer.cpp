/*
 * Turns a world into one finished picture in two stages. The shorter Draw works out the view and
 * hands over to the longer one, which builds the scene's draw list, paints the UI items onto the
 * canvas and gives both to the renderer. The builder, lists, canvas and painter are shared
 * members, so frames go through one drawer one after another.
 */
#include "app/desktop/FrameDrawer.h"

#include "app/desktop/DemoScene.h"
#include "engine/camera/Camera.h"
#include "engine/gl/GlRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace app
{

namespace
{
} // namespace

engine::RenderView FrameDrawer::MainCameraView(engine::World& world, float aspect)
{
    engine::Camera* cam = engine::Camera::Main(world);
    if (!cam)
    {
        return DemoBattleView(aspect);
    }
    // The projection comes from the camera itself; aspect only shapes the fallback view above.
    engine::RenderView v;
    v.view = cam->GetViewMatrix();
    v.projection = cam->GetProjectionMatrix();
    v.eye = cam->GetTransform().GetPosition();
    v.backgroundTop = cam->GetBackgroundColor();
    v.backgroundBottom = cam->GetBackgroundColor().Lightened(0.65f);
    return v;
}

void FrameDrawer::Draw(engine::World& world, engine::GlRenderer& renderer, int width, int height, float now,
                       const engine::DrawListOptions& options)
{
    // Only the divisor is clamped: a height of 0 at width 540 gives an aspect of 540 rather than a
    // division by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Draw(world, renderer, width, height, now, MainCameraView(world, aspect), options);
}

void FrameDrawer::Draw(engine::World& world, engine::GlRenderer& renderer, int width, int height, float now,
                       const engine::RenderView& view, const engine::DrawListOptions& options)
{
    // Both services are dereferenced unchecked, so the world must hold a RenderWorld and a
    // QualitySettings before this call.
    m_Builder.Build(*world.FindService<engine::RenderWorld>(), m_List, options);
    m_Canvas.Begin(static_cast<float>(width), static_cast<float>(height));
    engine::UiSystem::Of(world).BuildDrawList(m_Items);
    m_Painter.Paint(m_Items, m_Canvas, now);
    renderer.RenderFrame(m_List, view, &m_Canvas, world.FindService<engine::QualitySettings>()->Effective(),
                         width, height);
}

} // namespace app
