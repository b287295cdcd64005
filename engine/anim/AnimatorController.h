#pragma once

#include "engine/anim/CharacterPose.h"
#include "engine/core/StringHash.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// The kind of an animator parameter.
enum class AnimatorParameterType : std::uint8_t
{
    Float,
    Bool,
};

/// A named parameter with its starting value.
struct AnimatorParameter
{
    std::string name;                                          ///< the name, kept for messages
    StringHash hash;                                           ///< what SetFloat/SetBool address it by
    AnimatorParameterType type = AnimatorParameterType::Float; ///< float or bool
    float defaultValue = 0.0f;                                 ///< starting value (bools: 0 or 1)
};

/// When a pose clip plays: the first rule whose condition holds picks the clip.
struct AnimatorRule
{
    /// How the parameter is tested.
    enum class Test : std::uint8_t
    {
        IsTrue,  ///< a bool parameter is set
        Greater, ///< a float parameter is above the threshold
        Less,    ///< a float parameter is below the threshold
    };
    PoseClip clip = PoseClip::Idle; ///< the clip chosen
    StringHash parameter;           ///< the parameter tested
    Test test = Test::IsTrue;       ///< the test
    float threshold = 0.0f;         ///< for Greater and Less
};

/// The data an Animator runs: its parameters, the rules that choose a clip (first match wins,
/// otherwise the default clip), the cross-fade time between clips, a float parameter that
/// scales the run cycle, and a bool parameter that blends in the carry arms. Plain data, shared
/// by every character that uses it.
struct AnimatorController
{
    std::vector<AnimatorParameter> parameters; ///< declared parameters
    std::vector<AnimatorRule> rules;           ///< clip choice, first match wins
    PoseClip defaultClip = PoseClip::Idle;     ///< when no rule matches
    float crossFadeSeconds = 0.15f;            ///< blend time between clips and for the carry arms
    StringHash cycleSpeedParameter;            ///< float scaling the run cycle (unset: 1)
    StringHash carryParameter;                 ///< bool blending in the carry arms (unset: never)

    /// Declares a float parameter.
    AnimatorController& Float(std::string_view name, float defaultValue = 0.0f);
    /// Declares a bool parameter.
    AnimatorController& Bool(std::string_view name, bool defaultValue = false);
    /// Adds a rule.
    AnimatorController& When(std::string_view parameter, AnimatorRule::Test test, float threshold,
                             PoseClip clip);

    /// The characters' controller: floats "Speed", bools "Carry", "Win", "Lose"; Win and Lose
    /// win over running, running is Speed above 0.1, idle otherwise; Speed scales the run cycle
    /// and Carry holds the arms out.
    static AnimatorController Character();
};

} // namespace engine
