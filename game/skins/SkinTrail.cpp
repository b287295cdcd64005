/*
 * Runs a fixed ring of dots that are reused rather than created and destroyed. m_Dots and
 * m_Renderers share an index: the first holds where and how old a dot is, the second what draws
 * it. Awake makes the objects, OnEnable marks every dot as expired, and LateUpdate drops, ages and
 * redraws them.
 */
#include "game/skins/SkinTrail.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace
{
constexpr float kDotHeight = 0.2f; // above the ground, below the knees
} // namespace

void SkinTrail::Awake()
{
    // One material serves all the dots, so colour and fading go through each renderer's tint.
    auto glow = engine::MakeMaterial("SkinTrail", {1.0f, 1.0f, 1.0f, 1.0f});
    glow->blend = engine::BlendMode::Transparent;
    glow->emission = {0.6f, 0.6f, 0.6f, 1.0f};
    for (auto& renderer : m_Renderers)
    {
        engine::SceneObject& dot = GetScene().CreateObject("TrailDot", &GetTransform());
        auto& mesh = dot.AddComponent<engine::MeshRenderer>(engine::MeshId::Particle, glow);
        mesh.SetCastShadows(false);
        renderer = &mesh;
        dot.SetActive(false);
    }
}

void SkinTrail::OnEnable()
{
    m_LastDrop = GetTransform().GetPosition();
    for (std::size_t i = 0; i < kDots; ++i)
    {
        m_Dots[i].age = kLifetime;
        if (engine::MeshRenderer* renderer = m_Renderers[i].Get())
        {
            renderer->GetSceneObject().SetActive(false);
        }
    }
}

void SkinTrail::SetColor(engine::Color color)
{
    m_Color = color;
}

std::size_t SkinTrail::LiveDots() const
{
    std::size_t live = 0;
    for (const Dot& dot : m_Dots)
    {
        live += dot.age < kLifetime ? 1 : 0;
    }
    return live;
}

void SkinTrail::LateUpdate()
{
    const engine::Vector3 feet = GetTransform().GetPosition();
    // Height is left out, so moving straight up or down drops nothing.
    const engine::Vector3 step{feet.x - m_LastDrop.x, 0.0f, feet.z - m_LastDrop.z};
    if (step.LengthSquared() >= kSpacing * kSpacing)
    {
        // The dot goes where the last mark was, not under the feet now. A frame adds at most one
        // dot, however far the character moved.
        m_Dots[m_Next] = Dot{{m_LastDrop.x, m_LastDrop.y + kDotHeight, m_LastDrop.z}, 0.0f};
        // After slot 11 comes slot 0, so a full ring overwrites its oldest dot.
        m_Next = (m_Next + 1) % kDots;
        m_LastDrop = feet;
    }
    const float dt = GetWorld().Time().DeltaTime();
    for (std::size_t i = 0; i < kDots; ++i)
    {
        Dot& dot = m_Dots[i];
        engine::MeshRenderer* renderer = m_Renderers[i].Get();
        if (!renderer)
        {
            continue;
        }
        dot.age += dt;
        const bool live = dot.age < kLifetime;
        engine::SceneObject& object = renderer->GetSceneObject();
        if (object.IsActiveSelf() != live)
        {
            object.SetActive(live);
        }
        if (!live)
        {
            continue;
        }
        const float left = 1.0f - dot.age / kLifetime;
        // The dots are children of the moving character, so the world position is set again each
        // frame to keep them in place.
        object.GetTransform().SetPosition(dot.at);
        // Size falls to 40% while alpha falls to zero: at age 0.225 `left` is 0.5, giving a width
        // of 0.32 * 0.7 = 0.224 and half the alpha.
        object.GetTransform().SetLocalScale(engine::Vector3::One() * (kSize * (0.4f + 0.6f * left)));
        renderer->SetTint({m_Color.r, m_Color.g, m_Color.b, m_Color.a * left});
    }
}
