#include "engine/render/CharacterRig.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{

namespace
{
constexpr float kBodyScale = 0.85f;   // the capsule mesh is 1.2 tall; the body is ~1.0
constexpr float kBodyLift = 0.3f;     // bottom of the body above the feet
constexpr float kShoulderX = 0.33f;
constexpr float kHipX = 0.14f;

SceneObject& Part(Scene& scene, const char* name, Transform& parent, MeshId mesh, std::shared_ptr<Material> mat,
                  Vector3 at)
{
    SceneObject& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<MeshRenderer>(mesh, std::move(mat));
    return o;
}
} // namespace

void CharacterRig::Awake()
{
    Scene& scene = GetScene();
    Transform& root = GetTransform();
    SceneObject& body = Part(scene, "Body", root, MeshId::Capsule, m_Material, {0, kBodyLift, 0});
    body.GetTransform().SetLocalScale(Vector3::One() * kBodyScale);
    m_Body = &body;
    // Arms hang from the body (they lean with it); legs from the root (they stay planted).
    const float shoulderY = (kHipHeight - kBodyLift + kShoulderHeight) / kBodyScale;
    for (int side = 0; side < 2; ++side)
    {
        const float sign = side == 0 ? -1.0f : 1.0f;
        m_Arms[side] = &Part(scene, side == 0 ? "LeftArm" : "RightArm", body.GetTransform(), MeshId::Limb, m_Material,
                             {sign * kShoulderX / kBodyScale, shoulderY, 0});
        m_Legs[side] = &Part(scene, side == 0 ? "LeftLeg" : "RightLeg", root, MeshId::Limb, m_Material,
                             {sign * kHipX, kHipHeight, 0});
    }
}

void CharacterRig::SetMaterial(std::shared_ptr<Material> material)
{
    m_Material = std::move(material);
    for (const Handle<SceneObject>* h : {&m_Body, &m_Arms[0], &m_Arms[1], &m_Legs[0], &m_Legs[1]})
    {
        if (SceneObject* o = h->Get())
        {
            o->GetComponent<MeshRenderer>()->SetSharedMaterial(m_Material);
        }
    }
}

void CharacterRig::OnEnable()
{
    // The limbs are seen and nothing else reads them, so they are posed only where the parts'
    // renderers are listed for drawing: a renderer lists itself on enable when the world has a
    // RenderWorld, and so the same test holds here.
    m_LimbsDrawn = GetWorld().FindService<RenderWorld>() != nullptr;
}

void CharacterRig::LateUpdate()
{
    const Animator* animator = GetComponent<Animator>();
    if (!animator || !m_Body)
    {
        return;
    }
    const CharacterPose& pose = animator->GetPose();
    // Engine rotations turn +Y toward +Z for a positive pitch, so a limb hanging down swings
    // forward for a negative one.
    m_Body->GetTransform().SetLocalPositionAndRotation(
        {0, kBodyLift + pose.bodyHeight, 0},
        Quaternion::Euler(pose.bodyPitch + pose.headPitch * 0.3f, 0, pose.bodyRoll));
    if (!m_LimbsDrawn)
    {
        return;
    }
    for (int side = 0; side < 2; ++side)
    {
        const float outward = side == 0 ? -1.0f : 1.0f;
        if (SceneObject* arm = m_Arms[side].Get())
        {
            arm->GetTransform().SetLocalRotation(
                Quaternion::Euler(-pose.armPitch[side], 0, outward * pose.armRaise[side]));
        }
        if (SceneObject* leg = m_Legs[side].Get())
        {
            leg->GetTransform().SetLocalRotation(Quaternion::Euler(-pose.legPitch[side], 0, 0));
        }
    }
}

} // namespace engine
