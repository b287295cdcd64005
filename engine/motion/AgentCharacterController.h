#pragma once

#include "engine/motion/KinematicCharacterController.h"

namespace engine
{

class NavAgent;

/// A character controller steered by the NavAgent on the same object: at each fixed step the
/// move direction points at the agent's steering target, slowed within the braking distance
/// of the path's end when automatic braking is on, and never carrying the character past the
/// end or inside the stopping distance. Turning toward the motion happens each frame as in the
/// base. On creation it finds (or adds) the agent and hands it the stopping distance and braking
/// switch. Ownership: as the base; holds a handle to the agent.
class AgentCharacterController : public KinematicCharacterController
{
public:
    /// The navigation agent that plans the path.
    NavAgent* GetAgent() const { return m_Agent.Get(); }
    /// Distance from the path's end at which the character stops (world units).
    float GetStoppingDistance() const { return m_StoppingDistance; }
    /// Sets the stopping distance (also on the agent).
    void SetStoppingDistance(float distance);
    /// True when the character slows down before the path's end.
    bool GetAutoBraking() const { return m_AutoBraking; }
    /// Switches braking before the end (also on the agent).
    void SetAutoBraking(bool braking);
    /// Distance from the end over which braking slows the character (world units, default 1).
    float GetBrakingDistance() const { return m_BrakingDistance; }
    /// Sets the braking distance (at least 0.01).
    void SetBrakingDistance(float distance) { m_BrakingDistance = distance < 0.01f ? 0.01f : distance; }

    /// Base Awake, then finds (or adds) the NavAgent and hands it the stopping settings.
    void Awake() override;
    /// Sets the move direction from the agent's path, then runs the base step.
    void FixedUpdate() override;

protected:
    float GetStepSpeedLimit() const override;

private:
    Handle<NavAgent> m_Agent;
    float m_StoppingDistance = 0.0f;
    float m_BrakingDistance = 1.0f;
    float m_StepLimit = 0.0f;
    bool m_AutoBraking = true;
};

} // namespace engine
