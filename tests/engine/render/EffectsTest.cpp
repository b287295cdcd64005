/*
 * Plays two visual effects, a particle burst and a flash pulse, by stepping a harness, and reads
 * their state from transforms, tints and flash values. Nothing here adds a RenderWorld, since the
 * effects act on components rather than on a draw list. Both are also switched off through their
 * scene object, because a reused effect must restart from its first frame and must not leave its
 * target altered.
 */
#include "engine/render/FlashPulse.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace engine;

// A burst as a pooled effect is built: a core flash child and a ring of sparks.
struct BurstRig
{
    SceneObject* root = nullptr;
    ParticleBurst* burst = nullptr;
    MeshRenderer* core = nullptr;
    std::vector<SceneObject*> sparks;

    explicit BurstRig(engine::testing::Harness& harness)
    {
        // The scope lasts until the constructor returns, so the core and the spark ring are in
        // place before it closes.
        ConstructionScope scope(harness.GetWorld());
        root = &harness.GetScene().CreateObject("Burst");
        root->GetTransform().SetPosition({3, 0, 2});
        burst = &root->AddComponent<ParticleBurst>();
        SceneObject& flash = harness.GetScene().CreateObject("Flash", &root->GetTransform());
        core = &flash.AddComponent<MeshRenderer>(MeshId::Particle, MakeMaterial("Flash", Color::White()));
        burst->SetCore(*core);
        burst->AddSparkRing(8, MeshId::Particle, MakeMaterial("Spark", Color::White()));
        // The flash is a child of the root as well, so the sparks are picked out by name.
        for (Transform* child : root->GetTransform().GetChildren())
        {
            if (child->GetSceneObject().GetName() == "Spark")
            {
                sparks.push_back(&child->GetSceneObject());
            }
        }
    }
};

TEST(RenderParticleBurst, SparksFlyOutFallAndShrinkAwayWhileTheCoreSwellsAndFades)
{
    engine::testing::Harness harness;
    BurstRig rig(harness);
    ASSERT_EQ(rig.sparks.size(), 8u);
    for (SceneObject* spark : rig.sparks)
    {
        // The position is local to the root, which stands at (3, 0, 2), so a length near zero
        // means the centre of the burst and not of the world.
        EXPECT_LT(spark->GetTransform().GetLocalPosition().Length(), 1e-4f) << "sparks start at the centre";
        EXPECT_FALSE(spark->GetComponent<MeshRenderer>()->GetCastShadows());
    }
    const float coreStart = rig.core->GetTransform().GetLocalScale().x;

    harness.StepSeconds(rig.burst->m_Duration * 0.3f);
    // The extremes start beyond any real height, so the first spark replaces both.
    float highest = -1e9f;
    float lowest = 1e9f;
    for (SceneObject* spark : rig.sparks)
    {
        const Vector3 p = spark->GetTransform().GetLocalPosition();
        // Height is left out, so a spark that only rose would fail.
        EXPECT_GT(Vector3(p.x, 0, p.z).Length(), 0.3f) << "every spark moves out";
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
        EXPECT_LT(spark->GetTransform().GetLocalScale().x, rig.burst->m_SparkScale);
    }
    EXPECT_GT(highest, 0.5f) << "sparks are thrown up";
    EXPECT_GT(highest - lowest, 0.2f) << "steep and shallow sparks make a dome";
    EXPECT_GT(rig.core->GetTransform().GetLocalScale().x, coreStart);
    EXPECT_LT(rig.core->GetTint().a, 1.0f);

    // Together with the first 0.3 this reaches 1.3 durations, safely past the end, so the final
    // state must hold after the burst is over.
    harness.StepSeconds(rig.burst->m_Duration);
    for (SceneObject* spark : rig.sparks)
    {
        EXPECT_NEAR(spark->GetTransform().GetLocalScale().x, 0.0f, 1e-5f) << "gone at the end";
    }
    EXPECT_NEAR(rig.core->GetTint().a, 0.0f, 1e-5f);
}

// A pooled copy is disabled on return and enabled on the next spawn: it plays again from the
// start, the same way.
TEST(RenderParticleBurst, ReplaysFromTheStartEachTimeItIsEnabled)
{
    engine::testing::Harness harness;
    BurstRig rig(harness);
    harness.StepSeconds(rig.burst->m_Duration * 0.5f);
    const Vector3 midway = rig.sparks[0]->GetTransform().GetLocalPosition();
    // The burst runs to 1.5 durations, so it has finished before it is disabled and the replay
    // cannot simply carry on from midway.
    harness.StepSeconds(rig.burst->m_Duration);

    rig.root->SetActive(false);
    harness.Step();
    rig.root->SetActive(true);
    // The checks come before any step: enabling alone must reset the age, the positions and the
    // scales.
    EXPECT_FLOAT_EQ(rig.burst->GetAge(), 0.0f);
    EXPECT_LT(rig.sparks[0]->GetTransform().GetLocalPosition().Length(), 1e-4f);
    EXPECT_NEAR(rig.sparks[0]->GetTransform().GetLocalScale().x, rig.burst->m_SparkScale, 1e-5f);
    harness.StepSeconds(rig.burst->m_Duration * 0.5f);
    // Half a duration into the replay the spark must be back at its midway point of the first run,
    // so its direction may not be drawn afresh on each play.
    EXPECT_NEAR((rig.sparks[0]->GetTransform().GetLocalPosition() - midway).Length(), 0.0f, 0.05f);
}

TEST(RenderFlashPulse, PulsesTheTargetWhileEnabledAndLeavesItDarkAfter)
{
    engine::testing::Harness harness;
    SceneObject& bomb = harness.GetScene().CreateObject("Bomb");
    auto& body = bomb.AddComponent<MeshRenderer>(MeshId::Bomb, MakeMaterial("Bomb", Color::White()));
    SceneObject& fuse = harness.GetScene().CreateObject("Fuse", &bomb.GetTransform());
    // The pulse scales this object about its own size, so the checks compare with 0.25 and not
    // with 1.
    fuse.GetTransform().SetLocalScale({0.25f, 0.25f, 0.25f});
    auto& pulse = fuse.AddComponent<FlashPulse>();
    pulse.SetTarget(body);

    // Each minimum starts high and each maximum low, so only sampled values can bring them past
    // the limits below.
    float least = 1.0f;
    float most = 0.0f;
    float smallest = 1.0f;
    float largest = 0.0f;
    // The 60 steps must contain both a dim and a bright moment of the pulse.
    for (int i = 0; i < 60; ++i)
    {
        harness.Step();
        least = std::min(least, body.GetFlash());
        most = std::max(most, body.GetFlash());
        smallest = std::min(smallest, fuse.GetTransform().GetLocalScale().x);
        largest = std::max(largest, fuse.GetTransform().GetLocalScale().x);
    }
    EXPECT_LT(least, 0.2f);
    EXPECT_GT(most, 0.8f);
    EXPECT_LT(smallest, 0.25f);
    EXPECT_GT(largest, 0.25f);

    fuse.SetActive(false);
    // No step runs after the object is switched off, so disabling must itself clear the flash and
    // restore the scale.
    EXPECT_FLOAT_EQ(body.GetFlash(), 0.0f);
    EXPECT_FLOAT_EQ(fuse.GetTransform().GetLocalScale().x, 0.25f) << "the spark keeps its authored size";
}

} // namespace
