/*
 * Picks one live virtual camera each late update, mixes its state with what was shown before while
 * a blend runs, and applies the result to the output camera. Registered virtual cameras are
 * updated before the choice, so the live state and a followed blend source belong to the same
 * frame. BeginBlend fixes the source and restarts the blend clock; m_Shown keeps the last result,
 * from which a later blend can start.
 */
#include "engine/camera/CameraDirector.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine
{

CameraDirector& CameraDirector::Of(World& world)
{
    if (auto* director = world.FindService<CameraDirector>())
    {
        return *director;
    }
    return world.EmplaceService<CameraDirector>(world);
}

Camera* CameraDirector::GetMainCamera() const
{
    const StringHash tag(Camera::kMainCameraTag);
    for (auto it = m_Cameras.rbegin(); it != m_Cameras.rend(); ++it)
    {
        if ((*it)->GetSceneObject().CompareTag(tag))
        {
            return *it;
        }
    }
    return m_Cameras.empty() ? nullptr : m_Cameras.front();
}

void CameraDirector::SetOutputCamera(Camera* camera)
{
    m_OutputCamera = camera;
}

Camera* CameraDirector::GetOutputCamera() const
{
    Camera* chosen = m_OutputCamera.Get();
    return chosen ? chosen : GetMainCamera();
}

float CameraDirector::GetBlendProgress() const
{
    return m_Blending && m_Blend.seconds > 0.0f ? math::Clamp01(m_BlendElapsed / m_Blend.seconds) : 1.0f;
}

void CameraDirector::RegisterCamera(Camera& camera)
{
    if (std::find(m_Cameras.begin(), m_Cameras.end(), &camera) == m_Cameras.end())
    {
        m_Cameras.push_back(&camera);
    }
}

void CameraDirector::UnregisterCamera(Camera& camera)
{
    m_Cameras.erase(std::remove(m_Cameras.begin(), m_Cameras.end(), &camera), m_Cameras.end());
}

void CameraDirector::RegisterVirtualCamera(VirtualCamera& camera)
{
    // The number is renewed even for a camera already listed, so registering again wins priority
    // ties without adding a second entry.
    camera.m_ActivationOrder = m_NextActivation++;
    if (!IsRegistered(&camera))
    {
        m_Virtual.push_back(&camera);
    }
}

void CameraDirector::UnregisterVirtualCamera(VirtualCamera& camera)
{
    m_Virtual.erase(std::remove(m_Virtual.begin(), m_Virtual.end(), &camera), m_Virtual.end());
    if (m_Live == &camera)
    {
        // The next camera blends from the view last shown (the snapshot), never from this one.
        m_Live = nullptr;
    }
}

bool CameraDirector::IsRegistered(const VirtualCamera* camera) const
{
    return std::find(m_Virtual.begin(), m_Virtual.end(), camera) != m_Virtual.end();
}

VirtualCamera* CameraDirector::ChooseLive() const
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : m_Virtual)
    {
        // With (priority, order) pairs (10, 3), (10, 5) and (5, 9) the second wins: order counts
        // only between equal priorities.
        if (!best || v->GetPriority() > best->GetPriority() ||
            (v->GetPriority() == best->GetPriority() && v->GetActivationOrder() > best->GetActivationOrder()))
        {
            best = v;
        }
    }
    return best;
}

void CameraDirector::BeginBlend(VirtualCamera* from, VirtualCamera& to)
{
    m_Blend = to.GetBlendIn().value_or(m_DefaultBlend);
    // The very first live camera cuts, because m_Shown still holds a default state that was never
    // on screen. A zero duration has to cut too, since OnLateUpdate divides by it.
    const bool cut = !m_HasShown || m_Blend.style == CameraBlend::Style::Cut || m_Blend.seconds <= 0.0f;
    if (cut)
    {
        m_Blending = false;
        return;
    }
    // Blending out of a live camera follows it while it keeps moving; anything else (a blend in
    // progress, a camera that has gone) starts from the picture last shown.
    m_BlendFrom =
        (!m_Blending && from && IsRegistered(from)) ? Handle<VirtualCamera>(from) : Handle<VirtualCamera>();
    // Kept even when a live source is followed: OnLateUpdate falls back to it if that camera
    // unregisters during the blend.
    m_BlendFromSnapshot = m_Shown;
    m_BlendElapsed = 0.0f;
    m_Blending = true;
}

void CameraDirector::OnLateUpdate()
{
    const GameTime& time = m_World.Time();
    const float dt = m_IgnoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    for (std::size_t i = 0; i < m_Virtual.size(); ++i)
    {
        m_Virtual[i]->UpdateState(dt);
    }
    VirtualCamera* live = ChooseLive();
    if (live != m_Live)
    {
        VirtualCamera* previous = m_Live;
        if (live)
        {
            BeginBlend(previous, *live);
        }
        m_Live = live;
        LiveCameraChanged.Raise(live, previous);
    }
    // Tested after the signal, because a listener that unregisters the new camera sets m_Live back
    // to null.
    if (!m_Live)
    {
        m_Blending = false;
        return;
    }
    CameraState shown = m_Live->GetState();
    if (m_Blending)
    {
        m_BlendElapsed += dt;
        const VirtualCamera* from = m_BlendFrom.Get();
        const CameraState& source = (from && IsRegistered(from)) ? from->GetState() : m_BlendFromSnapshot;
        // With a 2 s blend and 0.5 s elapsed, progress 0.25 becomes weight 0.15625 under
        // EaseInOut. Evaluate clamps an overshoot to 1, so the last blended frame lands on the
        // live state.
        shown = CameraState::Lerp(source, shown, m_Blend.Evaluate(m_BlendElapsed / m_Blend.seconds));
        if (m_BlendElapsed >= m_Blend.seconds)
        {
            m_Blending = false;
            m_BlendFrom.Reset();
        }
    }
    m_Shown = shown;
    m_HasShown = true;
    if (Camera* output = GetOutputCamera())
    {
        output->ApplyState(m_Shown);
    }
}

} // namespace engine
