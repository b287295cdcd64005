/*
 * Turns stored parameter values into a character pose. The setters write into a flat list built
 * from the controller's declarations; LateUpdate then runs Advance, which picks a clip by the
 * rules, moves its time on, blends in the carry arms and cross-fades. The finished pose is kept
 * between frames because the next clip change starts its fade from it.
 */
#include "engine/anim/Animator.h"

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <string>

namespace engine
{

namespace
{

// Immutable and shared by every animator that keeps the default.
const std::shared_ptr<const AnimatorController>& CharacterController()
{
    static const std::shared_ptr<const AnimatorController> controller =
        std::make_shared<const AnimatorController>(AnimatorController::Character());
    return controller;
}

const char* TypeName(AnimatorParameterType type)
{
    return type == AnimatorParameterType::Float ? "float" : "bool";
}

} // namespace

Animator::Animator()
{
    SetController(CharacterController());
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    // Null falls back to the shared character controller, so m_Controller is never null and the
    // other methods dereference it unchecked.
    m_Controller = controller ? std::move(controller) : CharacterController();
    m_Values.clear();
    for (const AnimatorParameter& p : m_Controller->parameters)
    {
        m_Values.push_back(Value{p.hash, p.type, p.defaultValue});
    }
    m_Warned.clear();
    // Restarts in the default clip without a fade. The last pose and the carry weight stay, so if
    // a rule picks another clip on the next Advance, that fade starts from the pose last computed.
    m_Clip = m_Controller->defaultClip;
    m_ClipTime = 0.0f;
    m_Fading = false;
}

// Finds by hash, then checks the type: a match of the wrong type ends the search and gives null,
// as an undeclared hash does. The values are mutable so that the const getters can share this
// lookup.
Animator::Value* Animator::Find(StringHash parameter, AnimatorParameterType type, bool writing) const
{
    for (Value& v : m_Values)
    {
        if (v.hash == parameter)
        {
            if (v.type == type)
            {
                return &v;
            }
            break;
        }
    }
    // Remembered by hash alone, so a bad call repeated every frame logs once until SetController
    // clears the list.
    if (std::find(m_Warned.begin(), m_Warned.end(), parameter.Value()) == m_Warned.end())
    {
        m_Warned.push_back(parameter.Value());
        std::string what = "no parameter with hash " + std::to_string(parameter.Value());
        for (const AnimatorParameter& p : m_Controller->parameters)
        {
            if (p.hash == parameter)
            {
                what = "parameter '" + p.name + "' is a " + TypeName(p.type) + ", not a " + TypeName(type);
            }
        }
        GetWorld().GetLog().Warning("animator on '" + GetSceneObject().GetName() + "': " + what +
                                    (writing ? " (value ignored)" : " (read as 0)"));
    }
    return nullptr;
}

void Animator::SetFloat(StringHash parameter, float value)
{
    if (Value* v = Find(parameter, AnimatorParameterType::Float, true))
    {
        v->value = value;
    }
}

float Animator::GetFloat(StringHash parameter) const
{
    const Value* v = Find(parameter, AnimatorParameterType::Float, false);
    return v ? v->value : 0.0f;
}

void Animator::SetBool(StringHash parameter, bool value)
{
    if (Value* v = Find(parameter, AnimatorParameterType::Bool, true))
    {
        v->value = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(StringHash parameter) const
{
    const Value* v = Find(parameter, AnimatorParameterType::Bool, false);
    return v && v->value != 0.0f;
}

bool Animator::HasParameter(StringHash parameter) const
{
    // Compares the hash only, so it is true for a bool parameter even where SetFloat would be
    // refused, and it logs nothing.
    return std::any_of(m_Values.begin(), m_Values.end(), [&](const Value& v) { return v.hash == parameter; });
}

// Tests the rules in order against the current values. A rule whose parameter is not declared
// matches no value and is passed over silently. Both comparisons are strict: a Speed of exactly
// 0.1 against a threshold of 0.1 does not choose Run.
PoseClip Animator::Choose() const
{
    for (const AnimatorRule& rule : m_Controller->rules)
    {
        for (const Value& v : m_Values)
        {
            if (v.hash != rule.parameter)
            {
                continue;
            }
            const bool holds = rule.test == AnimatorRule::Test::IsTrue    ? v.value != 0.0f
                               : rule.test == AnimatorRule::Test::Greater ? v.value > rule.threshold
                                                                          : v.value < rule.threshold;
            if (holds)
            {
                return rule.clip;
            }
            break;
        }
    }
    return m_Controller->defaultClip;
}

void Animator::LateUpdate()
{
    Advance(Time().DeltaTime());
}

void Animator::Advance(float deltaSeconds)
{
    const AnimatorController& c = *m_Controller;
    const PoseClip wanted = Choose();
    if (wanted != m_Clip)
    {
        // The last pose already holds any unfinished fade and the carry arms, so a change in
        // mid-fade goes on from there without a jump.
        m_FadeFrom = m_Pose;
        m_FadeElapsed = 0.0f;
        // A fade time of 0 switches at once and keeps the division by it below from being reached.
        m_Fading = c.crossFadeSeconds > 0.0f;
        m_Clip = wanted;
        m_ClipTime = 0.0f;
    }
    float rate = 1.0f;
    if (m_Clip == PoseClip::Run && c.cycleSpeedParameter.IsSet())
    {
        for (const Value& v : m_Values)
        {
            if (v.hash == c.cycleSpeedParameter)
            {
                // The clamp keeps the legs moving at a crawl and readable at speed: 0.15 plays at
                // 0.3, 5 plays at 2.
                rate = math::Clamp(v.value, 0.3f, 2.0f);
            }
        }
    }
    m_ClipTime += deltaSeconds * rate;

    bool carrying = false;
    if (c.carryParameter.IsSet())
    {
        for (const Value& v : m_Values)
        {
            carrying |= v.hash == c.carryParameter && v.value != 0.0f;
        }
    }
    // With a fade time of 0.15 s and a 0.03 s frame the weight moves by 0.2, so the arms take five
    // frames to rise or drop.
    const float step = c.crossFadeSeconds > 0.0f ? deltaSeconds / c.crossFadeSeconds : 1.0f;
    m_CarryWeight = math::Clamp01(m_CarryWeight + (carrying ? step : -step));

    // Carry goes on before the fade because m_FadeFrom already includes it; both ends of the blend
    // then hold the arms.
    CharacterPose pose = CharacterPose::WithCarry(CharacterPose::Evaluate(m_Clip, m_ClipTime), m_CarryWeight);
    if (m_Fading)
    {
        m_FadeElapsed += deltaSeconds;
        const float t = math::Clamp01(m_FadeElapsed / c.crossFadeSeconds);
        pose = CharacterPose::Lerp(m_FadeFrom, pose, t);
        m_Fading = t < 1.0f;
    }
    m_Pose = pose;
}

} // namespace engine
