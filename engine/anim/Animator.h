#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/CharacterPose.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

/// Drives a character's procedural pose from named parameters. Game code sets float and bool
/// parameters by hash (hash the name once); after the Update walk (LateUpdate) the animator picks
/// the clip its controller's rules choose, cross-fades into it, advances it on game time (a
/// time scale of 0 freezes it) and leaves the result in GetPose() for the renderer. Setting or
/// reading a parameter the controller does not declare, or with the wrong type, logs one
/// warning per parameter and is otherwise ignored. Ownership: a component; the controller is
/// shared, read-only data.
class Animator : public Component
{
public:
    /// An animator with the characters' controller (AnimatorController::Character).
    Animator();

    /// Replaces the controller; parameters restart from its defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// The controller.
    const AnimatorController& GetController() const { return *m_Controller; }

    /// Sets a float parameter.
    void SetFloat(StringHash parameter, float value);
    /// A float parameter (0 when undeclared).
    float GetFloat(StringHash parameter) const;
    /// Sets a bool parameter.
    void SetBool(StringHash parameter, bool value);
    /// A bool parameter (false when undeclared).
    bool GetBool(StringHash parameter) const;
    /// True when the controller declares `parameter`.
    bool HasParameter(StringHash parameter) const;

    /// The clip playing (the one faded into).
    PoseClip GetClip() const { return m_Clip; }
    /// Seconds into the clip (scaled by the cycle speed for the run).
    float GetClipTime() const { return m_ClipTime; }
    /// Weight of the carry arms, 0 to 1.
    float GetCarryWeight() const { return m_CarryWeight; }
    /// The pose for this frame.
    const CharacterPose& GetPose() const { return m_Pose; }

    /// Advances the pose by `deltaSeconds` (LateUpdate calls it with the frame's game time).
    void Advance(float deltaSeconds);
    void LateUpdate() override;

private:
    struct Value
    {
        StringHash hash;
        AnimatorParameterType type;
        float value;
    };

    Value* Find(StringHash parameter, AnimatorParameterType type, bool writing) const;
    PoseClip Choose() const;

    std::shared_ptr<const AnimatorController> m_Controller;
    mutable std::vector<Value> m_Values;
    mutable std::vector<std::uint32_t> m_Warned;
    CharacterPose m_Pose;
    CharacterPose m_FadeFrom;
    float m_ClipTime = 0.0f;
    float m_FadeElapsed = 0.0f;
    float m_CarryWeight = 0.0f;
    PoseClip m_Clip = PoseClip::Idle;
    bool m_Fading = false;
};

} // namespace engine
