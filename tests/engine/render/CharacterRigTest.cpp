/*
 * Checks a character's limb rig by stepping a harness world and measuring where the parts end up.
 * The animator's flags go in, the steps turn them into a pose, and the helpers read that pose back
 * from the child mesh renderers, found by object name. One test follows the hand and foot
 * positions through idle, carry and win. The other runs a world with a RenderWorld beside one
 * without, in lockstep, and compares their bodies frame by frame.
 */
#include "engine/anim/Animator.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace
{

using namespace engine;

// Where a limb's far end is, in the character's space.
Vector3 Tip(const SceneObject& character, const char* part)
{
    // The list holds one transform, the character's own, so the result is measured in its space
    // and does not depend on where the character stands.
    for (const auto* t : {&character.GetTransform()})
    {
        std::vector<MeshRenderer*> all;
        character.GetComponentsInChildren(all);
        for (MeshRenderer* r : all)
        {
            if (r->GetSceneObject().GetName() == part)
            {
                // The limb hangs down its own negative y axis. Its end goes from part space to
                // world space and then back into character space.
                return t->InverseTransformPoint(r->GetTransform().TransformPoint({0, -0.42f, 0}));
            }
        }
    }
    // This failure does not stop the test. The caller gets a default value and runs on, so a
    // misspelt part name shows up here first.
    ADD_FAILURE() << "no part " << part;
    return {};
}

// How a part is turned against the object it hangs from.
Quaternion PartTurn(const SceneObject& character, const char* part)
{
    std::vector<MeshRenderer*> all;
    character.GetComponentsInChildren(all);
    for (MeshRenderer* r : all)
    {
        if (r->GetSceneObject().GetName() == part)
        {
            return r->GetTransform().GetLocalRotation();
        }
    }
    ADD_FAILURE() << "no part " << part;
    return {};
}

TEST(RenderCharacterRig, BuildsFivePartsAndFollowsThePose)
{
    engine::testing::Harness harness;
    harness.GetWorld().EmplaceService<RenderWorld>();
    SceneObject& c = harness.GetScene().CreateObject("Character");
    auto& animator = c.AddComponent<Animator>();
    c.AddComponent<CharacterRig>(MakeMaterial("Blue", {0.2f, 0.4f, 1, 1}));
    std::vector<MeshRenderer*> parts;
    c.GetComponentsInChildren(parts);
    ASSERT_EQ(parts.size(), 5u);
    harness.Step();
    const Vector3 idleHand = Tip(c, "RightArm");
    // An arm hanging straight down ends 0.42 below the shoulder, which itself sits above the hips.
    // The 0.15 leaves room for idle sway.
    EXPECT_NEAR(idleHand.y, CharacterRig::kHipHeight + CharacterRig::kShoulderHeight - 0.42f, 0.15f);
    EXPECT_NEAR(Tip(c, "LeftLeg").y, 0.0f, 0.05f) << "feet on the ground";

    animator.SetBool(StringHash("Carry"), true);
    harness.Step(60);
    EXPECT_GT(Tip(c, "RightArm").z, idleHand.z + 0.2f) << "carrying holds the arms forward";

    animator.SetBool(StringHash("Carry"), false);
    animator.SetBool(StringHash("Win"), true);
    harness.Step(60);
    bool raised = false;
    // The win pose need not hold the arms up on every frame, so up to 60 more are sampled. Height
    // and outward reach must both be met on the same frame.
    for (int i = 0; i < 60 && !raised; ++i)
    {
        harness.Step();
        raised = Tip(c, "LeftArm").y > idleHand.y + 0.2f && Tip(c, "LeftArm").x < -0.35f;
    }
    EXPECT_TRUE(raised) << "winning lifts the arms outward";
}

// A world that draws nothing leaves the limbs alone but poses the body as a drawing world does:
// carried stacks hang from the body, so where they are must not hang on whether it is drawn.
TEST(RenderCharacterRig, PosesTheBodyAlikeWhetherOrNotTheWorldDraws)
{
    engine::testing::Harness drawn;
    drawn.GetWorld().EmplaceService<RenderWorld>();
    // No RenderWorld is added here, and that is the only difference in how the two worlds are set
    // up.
    engine::testing::Harness headless;
    SceneObject* characters[2] = {};
    Animator* animators[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        engine::testing::Harness& h = i == 0 ? drawn : headless;
        characters[i] = &h.GetScene().CreateObject("Character");
        animators[i] = &characters[i]->AddComponent<Animator>();
        characters[i]->AddComponent<CharacterRig>(MakeMaterial("Blue", {0.2f, 0.4f, 1, 1}));
    }
    for (const char* state : {"Carry", "Win"})
    {
        for (int i = 0; i < 2; ++i)
        {
            // Carry is not cleared before Win is set, so the second pass runs with both flags on.
            animators[i]->SetBool(StringHash(state), true);
        }
        for (int frame = 0; frame < 40; ++frame)
        {
            drawn.Step();
            headless.Step();
            const SceneObject* bodies[2] = {characters[0]->GetComponent<CharacterRig>()->GetBody(),
                                            characters[1]->GetComponent<CharacterRig>()->GetBody()};
            // The positions are compared exactly, without a tolerance, so both rigs must do the
            // same arithmetic on the body.
            ASSERT_EQ(bodies[0]->GetTransform().GetPosition(), bodies[1]->GetTransform().GetPosition())
                << state << " frame " << frame;
            ASSERT_EQ(bodies[0]->GetTransform().GetRotation(), bodies[1]->GetTransform().GetRotation())
                << state << " frame " << frame;
        }
    }
    EXPECT_EQ(PartTurn(*characters[1], "RightArm"), Quaternion::Identity()) << "nothing draws the limbs";
    EXPECT_NE(PartTurn(*characters[0], "RightArm"), Quaternion::Identity()) << "the drawn rig turns its arms";
}

} // namespace
