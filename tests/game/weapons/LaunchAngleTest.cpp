/*
 * Checks the projectile aiming maths against known numbers. One test runs a table through Solve,
 * comparing whether a solution exists and, if so, both angles in degrees; the other checks the
 * direction built from a given angle.
 */
#include "game/weapons/LaunchAngle.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{

struct ArcCase
{
    float speed;
    engine::Vector3 start;
    engine::Vector3 target;
    std::optional<LaunchAngle> expected; ///< degrees; none when out of reach
};

TEST(WeaponLaunchAngle, TheTwoArcsForATableOfTargets)
{
    constexpr float g = -9.81f;
    // On level ground the two angles add up to 90 degrees, as in 75.3133 + 14.6867.
    const ArcCase cases[] = {
        {10, {0, 0, 0}, {5, 0, 0}, LaunchAngle{75.3133f, 14.6867f}},      // level ground, near
        {10, {0, 0, 0}, {0, 0, 10}, LaunchAngle{50.5934f, 39.4066f}},     // level ground, along z
        {10, {1, 1, 1}, {4, 3, 5}, LaunchAngle{73.0146f, 38.7868f}},      // 5 away diagonally, 2 up
        {10, {0, 3, 0}, {0, 0, -8}, LaunchAngle{68.4402f, 1.00375f}},     // 3 down
        {15, {0, 0, 0}, {12, 1, 16}, LaunchAngle{57.9059f, 34.9565f}},    // 20 away, faster ball
        {10, {0, 0, 0}, {10.19f, 0, 0}, LaunchAngle{45.7698f, 44.2302f}}, // just inside the range
        {10, {0, 0, 0}, {12, 0, 0}, std::nullopt},                        // beyond the range v²/g
        {10, {0, 0, 0}, {5, 6, 0}, std::nullopt},                         // too high to reach
        {10, {2, 0, 2}, {2, -4, 2}, std::nullopt},                        // straight below
    };
    for (const ArcCase& c : cases)
    {
        const std::optional<LaunchAngle> got = LaunchAngle::Solve(c.start, c.target, c.speed, g);
        // A mismatch ends the test here, so c.expected holds a value whenever the block below
        // reads it.
        ASSERT_EQ(got.has_value(), c.expected.has_value())
            << "target " << c.target.x << "," << c.target.y << "," << c.target.z;
        if (got)
        {
            EXPECT_NEAR(got->steep, c.expected->steep, 2e-3f);
            EXPECT_NEAR(got->flat, c.expected->flat, 2e-3f);
        }
    }
}

TEST(WeaponLaunchAngle, RaisedDirectionTiltsTheHorizontalDirectionUp)
{
    // The drop of 5 plays no part: the horizontal direction is +z, so 30 degrees give y = sin 30 =
    // 0.5 and z = cos 30 = 0.866.
    const engine::Vector3 d = LaunchAngle::RaisedDirection({1, 5, 1}, {1, 0, 11}, 30.0f);
    EXPECT_NEAR(d.x, 0.0f, 1e-6f);
    EXPECT_NEAR(d.y, 0.5f, 1e-6f);
    EXPECT_NEAR(d.z, 0.8660254f, 1e-6f);
    // With equal x and z there is no horizontal direction to tilt, and the result is the zero
    // vector.
    EXPECT_EQ(LaunchAngle::RaisedDirection({1, 5, 1}, {1, 0, 1}, 30.0f), engine::Vector3{});
}

} // namespace
