/*
 * Turns a navigation path into a move direction and a speed limit for each fixed step of a
 * character. FixedUpdate measures the path left, scales the direction for braking and stores the
 * limit that GetStepSpeedLimit returns. The stopping settings are kept here as well as on the
 * agent, so values set before Awake still reach it.
 */
#include "engine/motion/AgentCharacterController.h"

#include "engine/nav/NavAgent.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <limits>

namespace engine
{

namespace
{
// Braking never slows below this share of the speed, so the end is reached in finite time.
constexpr float kMinBrakeFactor = 0.1f;
// Smallest margin before the path's end that counts as arrived, used even when the stopping
// distance is 0.
constexpr float kArrived = 1e-3f;
} // namespace

void AgentCharacterController::Awake()
{
    KinematicCharacterController::Awake();
    NavAgent* agent = GetComponent<NavAgent>();
    if (!agent)
    {
        agent = &GetSceneObject().AddComponent<NavAgent>();
    }
    m_Agent = agent;
    agent->SetStoppingDistance(m_StoppingDistance);
    agent->SetAutoBraking(m_AutoBraking);
}

void AgentCharacterController::SetStoppingDistance(float distance)
{
    m_StoppingDistance = std::max(0.0f, distance);
    if (NavAgent* a = m_Agent.Get())
    {
        a->SetStoppingDistance(m_StoppingDistance);
    }
}

void AgentCharacterController::SetAutoBraking(bool braking)
{
    m_AutoBraking = braking;
    if (NavAgent* a = m_Agent.Get())
    {
        a->SetAutoBraking(braking);
    }
}

float AgentCharacterController::GetStepSpeedLimit() const
{
    return m_StepLimit;
}

void AgentCharacterController::FixedUpdate()
{
    NavAgent* agent = m_Agent.Get();
    const float dt = Time().DeltaTime();
    Vector3 direction;
    // Stays 0 when there is no usable path or the character has arrived.
    m_StepLimit = 0.0f;
    if (agent && agent->IsActiveAndEnabled() && agent->HasPath() && dt > 0.0f)
    {
        // While a re-plan is computed the corridor's safe part is still followed.
        const std::vector<Vector3>& corners = agent->GetCorners();
        float remaining = 0.0f;
        Vector3 prev = GetTransform().GetPosition();
        for (const Vector3& c : corners)
        {
            // Heights are dropped, so slopes do not lengthen the path left.
            remaining += Vector3::Distance({prev.x, 0, prev.z}, {c.x, 0, c.z});
            prev = c;
        }
        const float left = remaining - std::max(m_StoppingDistance, kArrived);
        if (left > 0.0f)
        {
            Vector3 to = agent->GetSteeringTarget() - GetTransform().GetPosition();
            to.y = 0.0f;
            float factor = 1.0f;
            if (m_AutoBraking && remaining < m_BrakingDistance)
            {
                // Measured to the path's end, not to the stopping point: with a braking distance
                // of 1, 0.5 remaining gives 0.5, and 0.05 gives the minimum 0.1.
                factor = std::max(remaining / m_BrakingDistance, kMinBrakeFactor);
            }
            direction = to.Normalized() * factor;
            // The speed that covers exactly `left` in one step: 0.1 left with a 0.02 s step gives
            // 5 units per second.
            m_StepLimit = left / dt;
        }
    }
    SetMoveDirection(direction);
    // Runs last, so the base step works with the direction and limit just computed.
    KinematicCharacterController::FixedUpdate();
}

} // namespace engine
