/*
 * Computes character poses from formulas instead of stored keyframes. Evaluate maps a clip and its
 * time to a pose and keeps no state, so the same input gives the same pose; WithCarry then
 * overrides the arms, and Lerp blends two poses field by field.
 */
#include "engine/anim/CharacterPose.h"

#include <cmath>

namespace engine
{

namespace
{

constexpr float kTwoPi = 2.0f * math::kPi;
// At a clip rate of 1 a full stride takes about 0.45 s.
constexpr float kRunCyclesPerSecond = 2.2f;
constexpr float kCarryArmPitch = 75.0f;

} // namespace

// Each pose field must be blended here; one left out would keep its default value during a fade.
CharacterPose CharacterPose::Lerp(const CharacterPose& a, const CharacterPose& b, float t)
{
    CharacterPose out;
    out.bodyHeight = math::Lerp(a.bodyHeight, b.bodyHeight, t);
    out.bodyPitch = math::Lerp(a.bodyPitch, b.bodyPitch, t);
    out.bodyRoll = math::Lerp(a.bodyRoll, b.bodyRoll, t);
    out.headPitch = math::Lerp(a.headPitch, b.headPitch, t);
    for (int i = 0; i < 2; ++i)
    {
        out.armPitch[i] = math::Lerp(a.armPitch[i], b.armPitch[i], t);
        out.armRaise[i] = math::Lerp(a.armRaise[i], b.armRaise[i], t);
        out.legPitch[i] = math::Lerp(a.legPitch[i], b.legPitch[i], t);
    }
    return out;
}

CharacterPose CharacterPose::Evaluate(PoseClip clip, float clipTime)
{
    CharacterPose p;
    switch (clip)
    {
    case PoseClip::Idle:
    {
        const float breath = std::sin(kTwoPi * 0.5f * clipTime);
        p.bodyHeight = 0.015f * breath;
        p.armPitch[0] = p.armPitch[1] = 3.0f * breath;
        p.armRaise[0] = p.armRaise[1] = 6.0f;
        break;
    }
    case PoseClip::Run:
    {
        const float swing = std::sin(kTwoPi * kRunCyclesPerSecond * clipTime);
        // The absolute value lifts the body twice per cycle, once for each leg's swing.
        p.bodyHeight = 0.06f * std::fabs(swing);
        p.bodyPitch = 12.0f;
        p.legPitch[0] = 35.0f * swing;
        p.legPitch[1] = -35.0f * swing;
        p.armPitch[0] = -30.0f * swing; // arms swing against the legs
        p.armPitch[1] = 30.0f * swing;
        p.armRaise[0] = p.armRaise[1] = 8.0f;
        break;
    }
    case PoseClip::Win:
    {
        const float hop = std::fabs(std::sin(kTwoPi * 0.6f * clipTime));
        const float wave = std::sin(kTwoPi * 1.5f * clipTime);
        p.bodyHeight = 0.25f * hop;
        p.armRaise[0] = 150.0f + 15.0f * wave;
        // The opposite sign makes the raised arms wave out of step: at wave 1 they stand at 165
        // and 135.
        p.armRaise[1] = 150.0f - 15.0f * wave;
        p.legPitch[0] = p.legPitch[1] = -10.0f * hop;
        break;
    }
    case PoseClip::Lose:
    {
        const float sway = std::sin(kTwoPi * 0.25f * clipTime);
        // Slumps over the first half second, then sways a little.
        const float slump = math::Clamp01(clipTime / 0.5f);
        p.bodyHeight = -0.1f * slump;
        p.bodyPitch = 25.0f * slump;
        p.headPitch = 30.0f * slump;
        p.bodyRoll = 3.0f * sway * slump;
        p.armPitch[0] = p.armPitch[1] = -5.0f * slump;
        break;
    }
    }
    return p;
}

// Replaces only the arm angles, so legs and body keep the clip's motion. At weight 0.5 an arm
// pitch of 0 becomes 37.5; at 1 the clip's arm swing is gone.
CharacterPose CharacterPose::WithCarry(const CharacterPose& pose, float weight)
{
    CharacterPose out = pose;
    const float w = math::Clamp01(weight);
    for (int i = 0; i < 2; ++i)
    {
        out.armPitch[i] = math::Lerp(pose.armPitch[i], kCarryArmPitch, w);
        out.armRaise[i] = math::Lerp(pose.armRaise[i], 10.0f, w);
    }
    return out;
}

} // namespace engine
