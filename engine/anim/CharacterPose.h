#pragma once

#include "engine/core/MathUtil.h"

#include <cstdint>

namespace engine
{

/// The procedural poses a character plays.
enum class PoseClip : std::uint8_t
{
    Idle, ///< standing, breathing
    Run,  ///< running; the cycle speeds up with the speed parameter
    Win,  ///< jumping with both arms up
    Lose, ///< slumped, head down
};

/// The joint angles and offsets of a simple humanoid for one frame: plain data a renderer
/// applies to its character rig. Angles are degrees; positive pitch swings a limb forward (or
/// leans the body forward, or tilts the head down); raise lifts an arm sideways. Index 0 is the
/// left side, 1 the right.
struct CharacterPose
{
    float bodyHeight = 0.0f;          ///< vertical offset of the body, world units
    float bodyPitch = 0.0f;           ///< forward lean, degrees
    float bodyRoll = 0.0f;            ///< sideways sway, degrees
    float headPitch = 0.0f;           ///< head tilt down, degrees
    float armPitch[2] = {0.0f, 0.0f}; ///< arm swing forward, degrees
    float armRaise[2] = {0.0f, 0.0f}; ///< arm lift sideways, degrees
    float legPitch[2] = {0.0f, 0.0f}; ///< leg swing forward, degrees

    /// The pose a fraction `t` of the way from `a` to `b`.
    static CharacterPose Lerp(const CharacterPose& a, const CharacterPose& b, float t);
    /// The pose of `clip` at `clipTime` seconds into it (looping clips repeat).
    static CharacterPose Evaluate(PoseClip clip, float clipTime);
    /// `pose` with both arms held forward to carry a stack, by `weight` 0 to 1.
    static CharacterPose WithCarry(const CharacterPose& pose, float weight);
};

} // namespace engine
