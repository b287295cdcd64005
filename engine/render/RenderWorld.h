#pragma once

#include "engine/render/MeshLibrary.h"
#include "engine/scene/WorldService.h"

#include <cstdint>
#include <vector>

namespace engine
{

class DirectionalLight;
class MeshRenderer;

/// The world's list of what there is to draw: every live MeshRenderer (contiguous, so the
/// frame builder walks an array, not the scene tree) and the enabled directional lights, plus
/// the mesh library. Added by the desktop front end and by render tests; a headless world has
/// none. Ownership: a world service; it owns the mesh library and lists renderers it does not
/// own (each removes itself when disabled).
class RenderWorld : public WorldService
{
public:
    RenderWorld() = default;
    ~RenderWorld() override;

    /// The meshes.
    const MeshLibrary& Meshes() const { return m_Meshes; }
    /// Every live renderer, in no particular order.
    const std::vector<MeshRenderer*>& Renderers() const { return m_Renderers; }
    /// The light the scene is lit by (the most recently enabled one), or null.
    const DirectionalLight* GetLight() const { return m_Lights.empty() ? nullptr : m_Lights.back(); }

    /// Lists a renderer (called by MeshRenderer when enabled).
    void Add(MeshRenderer& renderer);
    /// Drops a renderer (called by MeshRenderer when disabled).
    void Remove(MeshRenderer& renderer);
    /// Lists a light.
    void AddLight(DirectionalLight& light);
    /// Drops a light.
    void RemoveLight(DirectionalLight& light);

private:
    MeshLibrary m_Meshes;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<DirectionalLight*> m_Lights;
};

} // namespace engine
