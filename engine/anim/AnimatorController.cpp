/*
 * Builds controller data through chained calls: each method appends one entry and returns the same
 * object. Names are hashed here, so rules and parameters meet by hash alone, and a rule's
 * parameter is not checked against the declared ones.
 */
#include "engine/anim/AnimatorController.h"

namespace engine
{

AnimatorController& AnimatorController::Float(std::string_view name, float defaultValue)
{
    parameters.push_back(
        AnimatorParameter{std::string(name), StringHash(name), AnimatorParameterType::Float, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::Bool(std::string_view name, bool defaultValue)
{
    parameters.push_back(AnimatorParameter{std::string(name), StringHash(name), AnimatorParameterType::Bool,
                                           defaultValue ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::When(std::string_view parameter, AnimatorRule::Test test,
                                             float threshold, PoseClip clip)
{
    rules.push_back(AnimatorRule{clip, StringHash(parameter), test, threshold});
    return *this;
}

// Rule order sets the priority: with Win set and Speed at 3, Win is chosen because its rule comes
// first. Idle needs no rule, being the default clip.
AnimatorController AnimatorController::Character()
{
    AnimatorController c;
    c.Float("Speed").Bool("Carry").Bool("Win").Bool("Lose");
    c.When("Win", AnimatorRule::Test::IsTrue, 0, PoseClip::Win)
        .When("Lose", AnimatorRule::Test::IsTrue, 0, PoseClip::Lose)
        .When("Speed", AnimatorRule::Test::Greater, 0.1f, PoseClip::Run);
    c.cycleSpeedParameter = StringHash("Speed");
    c.carryParameter = StringHash("Carry");
    return c;
}

} // namespace engine
