/*
 * Turns the time since enabling into a sine wave from 0 to 1 that drives both the flash and the
 * local scale.
 */
#include "engine/render/FlashPulse.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/GameTime.h"

#include <cmath>

namespace engine
{

void FlashPulse::OnEnable()
{
    m_Age = 0.0f;
    m_BaseScale = GetTransform().GetLocalScale();
}

void FlashPulse::OnDisable()
{
    if (MeshRenderer* target = m_Target.Get())
    {
        target->SetFlash(0.0f);
    }
    GetTransform().SetLocalScale(m_BaseScale);
}

void FlashPulse::Update()
{
    m_Age += Time().DeltaTime();
    const float wave = 0.5f + 0.5f * std::sin(6.2831853f * m_Frequency * m_Age);
    if (MeshRenderer* target = m_Target.Get())
    {
        target->SetFlash(wave);
    }
    // With the default throb, waves of 0, 0.5 and 1 give 0.7, 1 and 1.3 times the base scale.
    GetTransform().SetLocalScale(m_BaseScale * (1.0f + m_Throb * (wave - 0.5f) * 2.0f));
}

} // namespace engine
