#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshId.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{

class RenderWorld;

/// Draws one mesh of the library at its object's transform with a shared material. While it
/// is enabled on an active object it is listed in the world's RenderWorld (when the world has
/// one: a headless world has none and a renderer then costs nothing). Ownership: owned by its
/// scene object; shares its material with everyone else who uses it.
class MeshRenderer : public Component
{
public:
    MeshRenderer() = default;
    /// A renderer of `mesh` with `material`.
    MeshRenderer(MeshId mesh, std::shared_ptr<Material> material) : m_Mesh(mesh), m_Material(std::move(material)) {}

    /// The mesh drawn.
    MeshId GetMesh() const { return m_Mesh; }
    /// Changes the mesh drawn.
    void SetMesh(MeshId mesh) { m_Mesh = mesh; }
    /// The shared material (null draws the backend's default grey).
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_Material; }
    /// Replaces the shared material.
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }

    /// Per-renderer colour multiplier (white by default); alpha multiplies the material's.
    Color GetTint() const { return m_Tint; }
    /// Sets the per-renderer colour multiplier.
    void SetTint(Color tint) { m_Tint = tint; }
    /// How strongly the accent faces glow white-hot, 0 to 1 (a fuse flashing).
    float GetFlash() const { return m_Flash; }
    /// Sets the accent glow, 0 to 1.
    void SetFlash(float flash) { m_Flash = flash; }
    /// True when the mesh casts a shadow (opaque materials only).
    bool GetCastShadows() const { return m_CastShadows; }
    /// Turns shadow casting on or off.
    void SetCastShadows(bool cast) { m_CastShadows = cast; }

    void OnEnable() override;
    void OnDisable() override;

    /// Draw-list builds in a row that found the pose unchanged (counts up to a few hundred).
    std::uint16_t GetStillFrames() const { return m_StillFrames; }

private:
    friend class RenderWorld;
    friend class DrawListBuilder;

    MeshId m_Mesh = MeshId::Box;
    std::shared_ptr<Material> m_Material;
    Color m_Tint = Color::White();
    float m_Flash = 0.0f;
    bool m_CastShadows = true;
    RenderWorld* m_Registry = nullptr; // the list this renderer is in while live
    std::uint32_t m_Slot = 0;          // its index there
    std::uint32_t m_DrawnVersion = ~0u; // transform version at the last draw-list build
    std::uint16_t m_StillFrames = 0;    // builds in a row that found that version
};

} // namespace engine
