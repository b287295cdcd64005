#include "engine/render/RenderWorld.h"

#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cassert>

namespace engine
{

RenderWorld::~RenderWorld()
{
    // Scenes are torn down before services, so every renderer has left; clear the back links
    // anyway so a renderer outliving the service can never reach it.
    for (MeshRenderer* r : m_Renderers)
    {
        r->m_Registry = nullptr;
    }
}

void RenderWorld::Add(MeshRenderer& renderer)
{
    assert(renderer.m_Registry == nullptr);
    renderer.m_Registry = this;
    renderer.m_Slot = static_cast<std::uint32_t>(m_Renderers.size());
    m_Renderers.push_back(&renderer);
}

void RenderWorld::Remove(MeshRenderer& renderer)
{
    assert(renderer.m_Registry == this && m_Renderers[renderer.m_Slot] == &renderer);
    MeshRenderer* last = m_Renderers.back();
    m_Renderers[renderer.m_Slot] = last;
    last->m_Slot = renderer.m_Slot;
    m_Renderers.pop_back();
    renderer.m_Registry = nullptr;
}

void RenderWorld::AddLight(DirectionalLight& light) { m_Lights.push_back(&light); }

void RenderWorld::RemoveLight(DirectionalLight& light)
{
    const auto it = std::find(m_Lights.begin(), m_Lights.end(), &light);
    if (it != m_Lights.end())
    {
        m_Lights.erase(it);
    }
}

} // namespace engine
