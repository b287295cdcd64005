/*
 * Tests ShadowFootprints, which tells whether a receiver's box may lie in the shadow of a box
 * added as a caster. Each frame is one pass: Begin takes the light's direction, AddCaster the
 * boxes, Finish ends the list, and then MayBeShaded answers. The answers lean to one side: a true
 * may be needless, but a false must be right. The last test covers WorldBox, the static helper
 * that turns a local box into a world one.
 */
#include "engine/render/ShadowFootprints.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace engine;

struct FootprintCase
{
    const char* what;
    Vector3 light;
    Vector3 casterLo, casterHi;
    Vector3 receiverLo, receiverHi;
    bool shaded;
};

// A unit post one tall at the origin; the light falls toward +z at 45° unless a case says
// otherwise, so the post's shadow runs over z from -0.5 to 1.5 on the ground. Receivers are
// flat 1×1 tile tops at y = 0.
constexpr Vector3 kDown45{0.0f, -1.0f, 1.0f};
constexpr Vector3 kPostLo{-0.5f, 0.0f, -0.5f};
constexpr Vector3 kPostHi{0.5f, 1.0f, 0.5f};

// x and z are the tile's centre: z = 1.2 gives a receiver from 0.7 to 1.7, which overlaps the
// shadow's end at 1.5.
FootprintCase Top(const char* what, float x, float z, bool shaded, Vector3 light = kDown45,
                  Vector3 lo = kPostLo, Vector3 hi = kPostHi)
{
    return {what, light, lo, hi, {x - 0.5f, 0.0f, z - 0.5f}, {x + 0.5f, 0.0f, z + 0.5f}, shaded};
}

TEST(ShadowFootprints, ReceiversOutOfEveryCastersReachAreFree)
{
    // The post's side is at x = 0.5. A tile centred on 1.5 starts 0.5 away and is free; one
    // centred on 1.2 starts 0.2 away and counts as shaded, so the filter margin lies between these
    // gaps. The tile at (9, 9) is well to the side of a shadow along z, so those two cases test
    // the fallback for low lights, not the geometry.
    const FootprintCase cases[] = {
        Top("the tile under the post", 0, 0, true),
        Top("downwind, inside the shadow", 0, 1.2f, true),
        Top("downwind, past the shadow's end", 0, 3.5f, false),
        Top("upwind, behind the post", 0, -1.5f, false),
        Top("beside the shadow, past the filter margin", 1.5f, 1, false),
        Top("beside the shadow, inside the filter margin", 1.2f, 1, true),
        Top("a level neighbour tile", 0, 1, false, kDown45, {-0.5f, -0.6f, -0.5f}, {0.5f, 0.0f, 0.5f}),
        Top("a caster lower than the receiver", 0, 1, false, kDown45, {-0.5f, -0.6f, -0.5f},
            {0.5f, -0.1f, 0.5f}),
        Top("straight down: only under the post", 0, 1.5f, false, {0, -1, 0}),
        Top("straight down, under the post", 0, 0.3f, true, {0, -1, 0}),
        Top("a light that does not fall shades everything", 9, 9, true, {0, 0.2f, 1}),
        Top("a grazing light shades everything", 9, 9, true, {0, -0.01f, 1}),
        {"a tile's wall in the post's shadow",
         kDown45,
         kPostLo,
         kPostHi,
         {0.5f, -0.6f, 0.6f},
         {0.5f, 0.0f, 1.4f},
         true},
    };
    for (const FootprintCase& c : cases)
    {
        ShadowFootprints f;
        f.Begin(c.light);
        f.AddCaster(c.casterLo, c.casterHi);
        f.Finish();
        EXPECT_EQ(f.MayBeShaded(c.receiverLo, c.receiverHi), c.shaded) << c.what;
    }
}

TEST(ShadowFootprints, WithoutCastersNothingIsShadedAndAFrameForgetsTheLast)
{
    ShadowFootprints f;
    f.Begin(kDown45);
    f.Finish();
    EXPECT_FALSE(f.MayBeShaded({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}));
    f.Begin(kDown45);
    f.AddCaster(kPostLo, kPostHi);
    f.Finish();
    EXPECT_TRUE(f.MayBeShaded({-0.5f, 0, 0.5f}, {0.5f, 0, 1.5f}));
    f.Begin(kDown45);
    f.AddCaster({20, 0, 20}, {21, 1, 21});
    f.Finish();
    EXPECT_FALSE(f.MayBeShaded({-0.5f, 0, 0.5f}, {0.5f, 0, 1.5f})) << "the post left with the last frame";
}

// A field far larger than the grid's cells: the cells grow, the answers stay on the safe side.
TEST(ShadowFootprints, ALargeFieldStillFindsEveryShadow)
{
    ShadowFootprints f;
    f.Begin(kDown45);
    for (int i = 0; i < 300; ++i)
    {
        const float x = static_cast<float>(i) * 3.0f;
        f.AddCaster({x, 0, x}, {x + 0.5f, 1.0f, x + 0.5f});
    }
    f.Finish();
    for (int i = 0; i < 300; i += 37)
    {
        const float x = static_cast<float>(i) * 3.0f;
        // Each receiver starts 0.1 past its post in z and ends before the shadow does at x + 1.5,
        // so no post stands over it.
        EXPECT_TRUE(f.MayBeShaded({x, 0, x + 0.6f}, {x + 0.5f, 0, x + 1.0f})) << "post " << i;
    }
    EXPECT_FALSE(f.MayBeShaded({-10, 0, -10}, {-9, 0, -9}));
}

TEST(ShadowFootprints, WorldBoxFollowsRotationScaleAndTranslation)
{
    Matrix4 m = Matrix4::Identity();
    // A quarter turn about y, doubled, moved to (10, 1, 0): x takes the box's z and back.
    m.At(0, 0) = 0;
    m.At(0, 2) = 2;
    // World z is -2x, so the box's x = 1 gives the low end, -2: WorldBox must sort the ends when a
    // factor is negative.
    m.At(2, 0) = -2;
    m.At(2, 2) = 0;
    m.At(1, 1) = 2;
    m.At(0, 3) = 10;
    m.At(1, 3) = 1;
    Vector3 lo;
    Vector3 hi;
    ShadowFootprints::WorldBox(m, {-1, 0, -0.25f}, {1, 0.5f, 0.25f}, lo, hi);
    EXPECT_NEAR(lo.x, 9.5f, 1e-5f);
    EXPECT_NEAR(hi.x, 10.5f, 1e-5f);
    EXPECT_NEAR(lo.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hi.y, 2.0f, 1e-5f);
    EXPECT_NEAR(lo.z, -2.0f, 1e-5f);
    EXPECT_NEAR(hi.z, 2.0f, 1e-5f);
}

} // namespace
