// The exact ground sweep against Bullet's convex cast on the same field of tiles with holes:
// both must see the same ground. Bullet's cast advances until the shapes are within 1e-3 of
// each other: on a face that lands on the contact itself, on a rim (a rounded contact) up to
// that gap short of it. So a rim contact is held to Bullet's own tolerance, measured as the
// exact gap left at Bullet's answer, and a face contact to 1e-4 in distance.
#include "engine/physics/BulletBackend.h"
#include "engine/physics/CapsuleSweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Bounds;
using engine::Vector3;

// A 6 × 6 field of unit tiles, tops at y = 0, 0.5 thick, with a two-tile hole at (2..3, 2) and
// a one-tile hole at (4, 4), and a raised block on (0, 5).
std::vector<Bounds> Field()
{
    std::vector<Bounds> tiles;
    for (int z = 0; z < 6; ++z)
    {
        for (int x = 0; x < 6; ++x)
        {
            if ((z == 2 && (x == 2 || x == 3)) || (z == 4 && x == 4))
            {
                continue;
            }
            const float top = x == 0 && z == 5 ? 0.4f : 0.0f;
            tiles.push_back(Bounds{{static_cast<float>(x), -0.5f, static_cast<float>(z)},
                                   {static_cast<float>(x + 1), top, static_cast<float>(z + 1)}});
        }
    }
    return tiles;
}

struct Move
{
    const char* what;
    Vector3 bottom; // lower inner sphere centre
    Vector3 delta;
    bool hits;
};

constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.1f;

// The capsule's distance to the nearest tile (negative inside one).
float Gap(const std::vector<Bounds>& tiles, Vector3 bottom)
{
    float best = 1e9f;
    for (const Bounds& b : tiles)
    {
        const Vector3 lo{b.min.x, b.min.y - kHeight, b.min.z};
        const Vector3 c{std::clamp(bottom.x, lo.x, b.max.x), std::clamp(bottom.y, lo.y, b.max.y),
                        std::clamp(bottom.z, lo.z, b.max.z)};
        best = std::min(best, (bottom - c).Length() - kRadius);
    }
    return best;
}

const Move kMoves[] = {
    {"falls onto a tile's middle", {0.5f, 1.0f, 0.5f}, {0, -2, 0}, true},
    {"falls through the middle of the one-tile hole", {4.5f, 1.0f, 4.5f}, {0, -3, 0}, false},
    {"falls onto the rim of the one-tile hole", {4.2f, 1.0f, 4.5f}, {0, -3, 0}, true},
    {"falls onto a corner of the one-tile hole", {4.1f, 1.0f, 4.15f}, {0, -3, 0}, true},
    {"falls past a corner just out of reach", {4.5f, 1.0f, 4.5f}, {0, -3, 0.1f}, false},
    {"walks above the field", {0.5f, 0.36f, 2.5f}, {5, 0, 0}, false},
    {"walks inside the long hole into its end wall", {2.5f, -0.2f, 2.5f}, {2, 0, 0}, true},
    {"walks inside the long hole along it", {2.5f, -0.2f, 2.5f}, {0.9f, 0, 0}, false},
    {"leaves the long hole diagonally into a side wall", {3.0f, -0.2f, 2.5f}, {0.3f, 0, 0.6f}, true},
    {"slides down over the long hole onto the far tiles", {1.0f, 0.6f, 2.5f}, {2.4f, -1.4f, 0.0f}, true},
    {"descends across the long hole to the far side's top", {1.5f, 0.9f, 2.5f}, {3.0f, -1.0f, 0.3f}, true},
    {"walks into the raised block", {1.8f, 0.36f, 5.5f}, {-1.5f, 0, 0}, true},
    {"walks past the raised block's corner", {1.5f, 0.36f, 4.5f}, {-1.5f, 0, -0.1f}, false},
    {"climbs diagonally into the raised block's edge", {1.6f, 0.3f, 4.6f}, {-1.0f, 0.3f, 0.5f}, true},
    {"rises under the field into a tile's bottom", {0.5f, -3.0f, 0.5f}, {0, 2, 0}, true},
    {"rises through the one-tile hole", {4.5f, -3.0f, 4.5f}, {0, 4, 0}, false},
    {"rises under the hole's rim", {4.5f, -3.0f, 4.2f}, {0, 4, 0}, true},
    {"falls off the field's edge past its corner", {6.3f, 1.0f, 6.3f}, {0, -3, 0}, false},
    {"falls onto the field's outer corner", {6.2f, 1.0f, 6.2f}, {0, -3, 0}, true},
};

class CapsuleSweepAgainstBullet : public ::testing::TestWithParam<Move>
{
};

TEST_P(CapsuleSweepAgainstBullet, AgreesOnHitDistanceAndNormal)
{
    const Move& m = GetParam();
    const std::vector<Bounds> tiles = Field();
    engine::BulletBackend bullet(8.0f);
    for (const Bounds& b : tiles)
    {
        bullet.AddFieldBox(b, 0);
    }
    bullet.RebuildDirtyChunks();

    const float length = m.delta.Length();
    const Vector3 dir = m.delta / length;
    engine::capsule_sweep::Contact exact;
    bool exactHit = false;
    for (const Bounds& b : tiles)
    {
        engine::capsule_sweep::Contact c;
        if (engine::capsule_sweep::Sweep(m.bottom, kHeight, kRadius, dir, length, b, c) &&
            (!exactHit || c.distance < exact.distance))
        {
            exact = c;
            exactHit = true;
        }
    }
    engine::BackendHit reference;
    const bool bulletHit = bullet.SweepCapsule(m.bottom, m.bottom + Vector3{0, kHeight, 0}, kRadius, m.delta,
                                               engine::kAllLayers, -1, reference);
    EXPECT_EQ(exactHit, m.hits);
    ASSERT_EQ(exactHit, bulletHit);
    if (!exactHit)
    {
        return;
    }
    const float bulletDistance = reference.fraction * length;
    EXPECT_NEAR(Gap(tiles, m.bottom + dir * exact.distance), 0.0f, 1e-5f) << "the exact sweep stops at the contact";
    const bool face = std::fabs(exact.normal.x) > 0.99999f || std::fabs(exact.normal.y) > 0.99999f ||
                      std::fabs(exact.normal.z) > 0.99999f;
    if (face)
    {
        EXPECT_NEAR(exact.distance, bulletDistance, 1e-4f);
    }
    else
    {
        EXPECT_GE(exact.distance, bulletDistance - 1e-5f);
        const float gap = Gap(tiles, m.bottom + dir * bulletDistance);
        EXPECT_GE(gap, -1e-5f);
        EXPECT_LE(gap, 1.0e-3f + 1e-5f);
    }
    EXPECT_GT(Vector3::Dot(exact.normal, reference.normal), 0.9999f)
        << "exact (" << exact.normal.x << ", " << exact.normal.y << ", " << exact.normal.z << "), Bullet ("
        << reference.normal.x << ", " << reference.normal.y << ", " << reference.normal.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Moves, CapsuleSweepAgainstBullet, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& info)
                         {
                             std::string name = info.param.what;
                             for (char& ch : name)
                             {
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

} // namespace
