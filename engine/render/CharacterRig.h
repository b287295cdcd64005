#pragma once

#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{

class Animator;
class SceneObject;

/// The visible body of a character: a capsule body with goggles, two arms and two legs, each a
/// MeshRenderer on a child object, posed every frame from the Animator on the same object
/// (idle, run, win, lose, carry). Add it after the Animator so that it reads the pose of the
/// same frame. The body is posed always (carried stacks hang from it); the limbs only in a world
/// that draws (one with a RenderWorld). The character's origin is at its feet. Ownership: a component; its
/// parts are child objects of its own object (destroyed with it), held by weak handles.
class CharacterRig : public Component
{
public:
    /// A rig drawn with `material` (base colour on the body and limbs, accent on the goggles).
    explicit CharacterRig(std::shared_ptr<Material> material) : m_Material(std::move(material)) {}

    /// Replaces the material of every part (a side changing colour).
    void SetMaterial(std::shared_ptr<Material> material);
    /// The body part (for attaching stacks), or null before Awake.
    SceneObject* GetBody() const { return m_Body.Get(); }

    /// Height of the hips above the feet (world units).
    static constexpr float kHipHeight = 0.42f;
    /// Height of the shoulders above the hips.
    static constexpr float kShoulderHeight = 0.55f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::shared_ptr<Material> m_Material;
    bool m_LimbsDrawn = false; // the world draws (has a RenderWorld), so the limbs are posed too
    Handle<SceneObject> m_Body;
    Handle<SceneObject> m_Arms[2];
    Handle<SceneObject> m_Legs[2];
};

} // namespace engine
