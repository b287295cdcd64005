/*
 * Lists the renderer for drawing while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/World.h"

namespace engine
{

void MeshRenderer::OnEnable()
{
    if (RenderWorld* render = GetWorld().FindService<RenderWorld>())
    {
        render->Add(*this);
    }
}

void MeshRenderer::OnDisable()
{
    // Null if enabling found no RenderWorld, or it was destroyed since.
    if (m_Registry)
    {
        m_Registry->Remove(*this);
    }
}

} // namespace engine
