/*
 * Checks how an animator picks a clip from its parameters, fades between poses and lays the
 * carrying arms over them. The fixture puts one animator on an object in a test world. The tests
 * set parameters and then move time on, either with the harness's steps or by calling Advance with
 * an exact delta. CharacterPose::Evaluate gives a clip's pose at a given time without an animator
 * and serves as the reference.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/testing/CaseName.h"
#include "engine/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

using engine::Animator;
using engine::CharacterPose;
using engine::PoseClip;
using engine::StringHash;
using engine::testing::Harness;

// Parameters are addressed by the hash of their name, so the spelling must match the controller's
// exactly.
constexpr StringHash kSpeed{"Speed"};
constexpr StringHash kWin{"Win"};
constexpr StringHash kLose{"Lose"};
constexpr StringHash kCarry{"Carry"};

class AnimRig : public ::testing::Test
{
protected:
    // The harness is a member and already built when this body runs. The pointer does not own the
    // animator, which belongs to the object in the harness's scene.
    AnimRig() { animator = &h.GetScene().CreateObject("Player").AddComponent<Animator>(); }
    Harness h;
    Animator* animator = nullptr;
};

struct ClipCase
{
    const char* name;
    float speed;
    bool win, lose;
    PoseClip clip;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

// The rig is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AnimClipChoice : public AnimRig, public ::testing::WithParamInterface<ClipCase>
{
};

TEST_P(AnimClipChoice, FirstMatchingRulePicksTheClip)
{
    const ClipCase& c = GetParam();
    animator->SetFloat(kSpeed, c.speed);
    animator->SetBool(kWin, c.win);
    animator->SetBool(kLose, c.lose);
    h.Step();
    EXPECT_EQ(animator->GetClip(), c.clip) << c.name;
}

// Together the cases fix the order of the rules: win comes before lose, both come before running,
// and idle is left when nothing matches. The names contain spaces, which GoogleTest does not
// accept, so CaseName has to turn them into valid ones.
INSTANTIATE_TEST_SUITE_P(Anim, AnimClipChoice,
                         ::testing::Values(ClipCase{"standing", 0.0f, false, false, PoseClip::Idle},
                                           ClipCase{"drifting below the run threshold", 0.05f, false, false,
                                                    PoseClip::Idle},
                                           ClipCase{"running", 0.8f, false, false, PoseClip::Run},
                                           ClipCase{"won while running", 0.8f, true, false, PoseClip::Win},
                                           ClipCase{"lost while running", 0.8f, false, true, PoseClip::Lose},
                                           ClipCase{"win is tested first", 0.0f, true, true, PoseClip::Win}),
                         engine::testing::CaseName{});

TEST_F(AnimRig, AnimParametersReadBackAndMistakesWarnOnce)
{
    EXPECT_FLOAT_EQ(animator->GetFloat(kSpeed), 0.0f);
    animator->SetFloat(kSpeed, 0.75f);
    animator->SetBool(kWin, true);
    EXPECT_FLOAT_EQ(animator->GetFloat(kSpeed), 0.75f);
    EXPECT_TRUE(animator->GetBool(kWin));
    EXPECT_FALSE(animator->HasParameter(StringHash("Jump")));

    // Capturing starts only here, so the entries counted below come from the mistaken calls alone.
    engine::LogCapture capture(h.GetWorld().GetLog());
    animator->SetFloat(StringHash("Jump"), 1.0f);
    animator->SetFloat(StringHash("Jump"), 2.0f);
    animator->SetFloat(kWin, 1.0f); // a bool written as a float
    EXPECT_FALSE(animator->GetBool(StringHash("Jump")));
    // Four mistaken calls leave two entries: two writes and a read of 'Jump' share one, and the
    // float written to 'Win' gives the other.
    ASSERT_EQ(capture.Entries().size(), 2u) << "one warning per parameter";
    // Only the hash of an undeclared parameter is known, so the message cannot name it, while
    // 'Win' is declared and appears by name.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "animator on 'Player': no parameter with hash"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "parameter 'Win' is a bool, not a float"));
    EXPECT_TRUE(animator->GetBool(kWin)) << "the mistaken write changed nothing";
}

TEST_F(AnimRig, AnimCrossFadesIntoTheNewClip)
{
    h.SetFrameDelta(0.05f);
    // Four steps of 0.05 s bring the animator 0.2 s into idle before the pose is taken.
    h.Step(4);
    const CharacterPose idle = animator->GetPose();
    animator->SetBool(kLose, true);
    animator->Advance(0.075f); // half the 0.15 s fade
    const CharacterPose lose = CharacterPose::Evaluate(PoseClip::Lose, 0.075f);
    // Halfway through the fade both poses weigh the same. The new clip's time starts at zero with
    // the switch, hence lose at 0.075 s.
    EXPECT_NEAR(animator->GetPose().headPitch, 0.5f * (idle.headPitch + lose.headPitch), 1e-4f);
    animator->Advance(0.075f);
    // At 0.15 s the fade is complete and nothing of the idle pose is left.
    EXPECT_FLOAT_EQ(animator->GetPose().headPitch, CharacterPose::Evaluate(PoseClip::Lose, 0.15f).headPitch);
    EXPECT_GT(animator->GetPose().headPitch, 0.0f) << "head goes down";
}

TEST_F(AnimRig, AnimRunCycleFollowsSpeedAndStopsWithGameTime)
{
    animator->SetFloat(kSpeed, 1.0f);
    animator->Advance(0.1f);
    const float full = animator->GetClipTime();
    animator->SetFloat(kSpeed, 0.5f);
    animator->Advance(0.1f);
    // Clip time advances by the delta times the speed: 0.1 s at speed 0.5 adds 0.05.
    EXPECT_NEAR(animator->GetClipTime() - full, 0.05f, 1e-6f) << "half speed, half the cycle rate";
    const CharacterPose& p = animator->GetPose();
    EXPECT_FLOAT_EQ(p.legPitch[0], -p.legPitch[1]) << "legs swing against each other";

    h.GetWorld().Time().SetTimeScale(0.0f);
    const float before = animator->GetClipTime();
    // This has to go through the harness: the time scale acts on the world's clock, whereas
    // Advance is given its delta directly.
    h.Step(10);
    EXPECT_FLOAT_EQ(animator->GetClipTime(), before);
}

TEST_F(AnimRig, AnimCarryArmsBlendInAsALayer)
{
    animator->SetFloat(kSpeed, 1.0f);
    animator->SetBool(kCarry, true);
    animator->Advance(0.075f);
    // 0.075 s brings the weight to half, so the whole blend takes 0.15 s. The further 0.2 s would
    // carry it to about 1.83, but it stops at 1.
    EXPECT_NEAR(animator->GetCarryWeight(), 0.5f, 1e-5f);
    animator->Advance(0.2f);
    EXPECT_FLOAT_EQ(animator->GetCarryWeight(), 1.0f);
    EXPECT_EQ(animator->GetClip(), PoseClip::Run) << "the legs keep running";
    // At full weight the arms are held still at 75 and the swing of the run no longer shows in
    // them.
    EXPECT_FLOAT_EQ(animator->GetPose().armPitch[0], 75.0f);
    EXPECT_FLOAT_EQ(animator->GetPose().armPitch[1], 75.0f);
    animator->SetBool(kCarry, false);
    animator->Advance(0.15f);
    EXPECT_FLOAT_EQ(animator->GetCarryWeight(), 0.0f);
}

// Mostly directions and rough limits are tested, which leaves room to adjust the clips without
// touching the test.
TEST(AnimPoses, ClipsLookLikeTheirNames)
{
    const CharacterPose win = CharacterPose::Evaluate(PoseClip::Win, 0.4f);
    EXPECT_GT(win.armRaise[0], 90.0f);
    EXPECT_GT(win.bodyHeight, 0.0f);
    const CharacterPose lose = CharacterPose::Evaluate(PoseClip::Lose, 1.0f);
    EXPECT_GT(lose.bodyPitch, 20.0f);
    EXPECT_LT(lose.bodyHeight, 0.0f);
    const CharacterPose idle = CharacterPose::Evaluate(PoseClip::Idle, 0.3f);
    EXPECT_LT(std::fabs(idle.legPitch[0]), 1e-6f);
}

TEST(AnimControllers, CustomControllerRulesAndDefaults)
{
    Harness h;
    auto& animator = h.GetScene().CreateObject("Dummy").AddComponent<Animator>();
    engine::AnimatorController c;
    // With the default of 0.2 the rule 'less than 0.5' holds at once and gives Win. At 0.9 no rule
    // matches, and the default clip, Lose, takes over.
    c.Float("Fear", 0.2f).When("Fear", engine::AnimatorRule::Test::Less, 0.5f, PoseClip::Win);
    c.defaultClip = PoseClip::Lose;
    // The animator gets a const copy, so later changes to the local controller would not reach it.
    animator.SetController(std::make_shared<const engine::AnimatorController>(c));
    EXPECT_FLOAT_EQ(animator.GetFloat(StringHash("Fear")), 0.2f) << "parameters start at their defaults";
    animator.Advance(0.01f);
    EXPECT_EQ(animator.GetClip(), PoseClip::Win);
    animator.SetFloat(StringHash("Fear"), 0.9f);
    animator.Advance(0.01f);
    EXPECT_EQ(animator.GetClip(), PoseClip::Lose);
    // A new controller replaces the parameters as well: those of the previous one are gone.
    EXPECT_FALSE(animator.HasParameter(kSpeed));
}

} // namespace
