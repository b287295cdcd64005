#include "engine/render/ParticleBurst.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void ParticleBurst::AddSpark(SceneObject& spark, Vector3 direction)
{
    const float length = direction.Length();
    const Vector3 unit = length > 1e-6f ? direction * (1.0f / length) : Vector3{0.0f, 1.0f, 0.0f};
    m_Sparks.push_back({&spark, unit * std::max(length, 1.0f)});
}

void ParticleBurst::AddSparkRing(int count, MeshId mesh, const std::shared_ptr<Material>& material)
{
    SceneObject& self = GetSceneObject();
    for (int i = 0; i < count; ++i)
    {
        // Alternate steep and shallow sparks so the burst reads as a dome, not a flat disc.
        const float turn = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        const float rise = i % 2 == 0 ? 1.1f : 0.45f;
        const float reach = i % 3 == 0 ? 1.25f : 1.0f;
        SceneObject& spark = self.GetScene().CreateObject("Spark", &self.GetTransform());
        spark.AddComponent<MeshRenderer>(mesh, material).SetCastShadows(false);
        AddSpark(spark, Vector3{std::cos(turn), rise, std::sin(turn)} * reach);
    }
}

void ParticleBurst::OnEnable()
{
    m_Age = 0.0f;
    Pose();
}

void ParticleBurst::Update()
{
    m_Age += Time().DeltaTime();
    Pose();
}

void ParticleBurst::Pose()
{
    const float life = std::max(m_Duration, 1e-3f);
    const float t = std::min(m_Age, life);
    const float left = 1.0f - t / life;
    // Sparks move in the burst's own space; pools spawn effects unrotated, so its down is down.
    const Vector3 drop{0.0f, -0.5f * m_Gravity * t * t, 0.0f};
    const Vector3 scale = Vector3::One() * (m_SparkScale * left);
    for (const Spark& spark : m_Sparks)
    {
        if (SceneObject* object = spark.object.Get())
        {
            Transform& transform = object->GetTransform();
            transform.SetLocalPosition(spark.velocity * (m_Speed * t) + drop);
            transform.SetLocalScale(scale);
        }
    }
    if (MeshRenderer* core = m_Core.Get())
    {
        const float eased = 1.0f - left * left;
        core->GetTransform().SetLocalScale(Vector3::One() *
                                           (m_CoreStartScale + (m_CoreEndScale - m_CoreStartScale) * eased));
        // Additive materials fade by darkening; blended ones by alpha: a tint does both.
        const float glow = left * std::sqrt(left);
        core->SetTint({glow, glow, glow, glow});
    }
}

} // namespace engine
