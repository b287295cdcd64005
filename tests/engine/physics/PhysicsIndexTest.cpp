#include "engine/physics/ColliderIndex.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{

using engine::Bounds;
using engine::ColliderIndex;
using engine::IndexEntry;
using engine::Vector3;

IndexEntry Box(std::uint32_t slot, float x, float z, float size = 1.0f)
{
    IndexEntry e;
    e.slot = slot;
    e.order = slot;
    e.bounds = {{x, 0.0f, z}, {x + size, 1.0f, z + size}};
    return e;
}

std::vector<std::uint32_t> Found(ColliderIndex& index, const Bounds& where)
{
    std::vector<std::uint32_t> slots;
    index.Query(where,
                [&](const IndexEntry& e)
                {
                    if (e.bounds.Intersects(where))
                    {
                        slots.push_back(e.slot);
                    }
                });
    std::sort(slots.begin(), slots.end());
    return slots;
}

// A small object far from the field placed first used to anchor the grid there, so that every
// tile after it landed in the side list, which every query walks: the field must still get the grid.
TEST(PhysicsIndex, AStrayFirstEntryDoesNotKeepTheFieldOutOfTheGrid)
{
    ColliderIndex index(0.5f);
    index.Insert(Box(0, -622.0f, -622.0f, 0.01f));
    std::uint32_t slot = 1;
    for (int z = 0; z < 40; ++z)
    {
        for (int x = 0; x < 40; ++x)
        {
            index.Insert(Box(slot++, static_cast<float>(x), static_cast<float>(z)));
        }
    }
    EXPECT_LE(index.SideListCount(), 1u);
    EXPECT_EQ(Found(index, {{10.2f, 0.0f, 10.2f}, {10.4f, 0.5f, 10.4f}}),
              std::vector<std::uint32_t>{10 * 40 + 10 + 1});
    EXPECT_EQ(Found(index, {{-623.0f, 0.0f, -623.0f}, {-621.0f, 0.5f, -621.0f}}),
              std::vector<std::uint32_t>{0})
        << "the stray entry still answers from the side list";
}

// Laying the grid over a field before its tiles arrive keeps what the index held (the cells
// are laid anew around them), puts every tile in the grid, and a reservation past the grid's
// limit changes nothing.
TEST(PhysicsIndex, AReservedFieldKeepsWhatWasThereAndTakesEveryTile)
{
    ColliderIndex index(1.0f);
    index.Insert(Box(0, -6.0f, -6.0f));
    index.Insert(Box(1, 45.0f, 3.0f, 0.5f));
    index.Reserve(2000, {{0.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 40.0f}});
    index.Reserve(10, {{-1e6f, 0.0f, -1e6f}, {1e6f, 0.0f, 1e6f}});
    std::uint32_t slot = 2;
    for (int z = 0; z < 40; ++z)
    {
        for (int x = 0; x < 40; ++x)
        {
            index.Insert(Box(slot++, static_cast<float>(x), static_cast<float>(z)));
        }
    }
    EXPECT_EQ(index.SideListCount(), 0u);
    struct Case
    {
        Bounds where;
        std::vector<std::uint32_t> found;
    };
    const Case cases[] = {
        {{{-5.8f, 0.0f, -5.8f}, {-5.6f, 0.5f, -5.6f}}, {0}},
        {{{45.1f, 0.0f, 3.1f}, {45.2f, 0.5f, 3.2f}}, {1}},
        {{{10.2f, 0.0f, 10.2f}, {10.4f, 0.5f, 10.4f}}, {10 * 40 + 10 + 2}},
        {{{39.2f, 0.0f, 0.2f}, {39.4f, 0.5f, 0.4f}}, {39 + 2}},
        {{{20.0f, 0.0f, -3.0f}, {21.0f, 0.5f, -2.0f}}, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Found(index, c.where), c.found) << c.where.min.x << ", " << c.where.min.z;
    }
}

// Entries at the far ends of the float range, or with broken (NaN) bounds, go in, answer and
// come out again without an out-of-range conversion.
TEST(PhysicsIndex, BoundsAtTheEndsOfTheFloatRangeAreKeptAside)
{
    ColliderIndex index(1.0f);
    index.Insert(Box(0, 0.0f, 0.0f));
    const float big = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    IndexEntry far = Box(1, 0.0f, 0.0f);
    far.bounds = {{big * 0.5f, 0.0f, -big}, {big, 1.0f, -big * 0.5f}};
    index.Insert(far);
    IndexEntry broken = Box(2, 0.0f, 0.0f);
    broken.bounds = {{nan, 0.0f, nan}, {nan, 1.0f, nan}};
    index.Insert(broken);
    index.Update(1, {{-big, 0.0f, -big}, {-big * 0.5f, 1.0f, big}}, 0);
    EXPECT_EQ(Found(index, {{0.2f, 0.2f, 0.2f}, {0.4f, 0.4f, 0.4f}}), std::vector<std::uint32_t>{0});
    EXPECT_EQ(Found(index, {{-big, 0.0f, 0.0f}, {-big * 0.75f, 0.5f, 1.0f}}), std::vector<std::uint32_t>{1});
    index.Remove(2);
    index.Remove(1);
    EXPECT_EQ(index.Count(), 1u);
    EXPECT_EQ(index.SideListCount(), 0u);
}

// Side-list entries leave in any order and the others stay findable (removal swaps the last
// one into the hole).
TEST(PhysicsIndex, SideListEntriesLeaveInAnyOrder)
{
    ColliderIndex index(1.0f);
    for (std::uint32_t slot = 0; slot < 30; ++slot)
    {
        index.Insert(Box(slot, static_cast<float>(slot) * 40.0f, 0.0f,
                         30.0f)); // 900 cells each: too large for the grid
    }
    ASSERT_EQ(index.SideListCount(), 30u);
    for (std::uint32_t slot : {3u, 29u, 0u, 14u, 15u})
    {
        index.Remove(slot);
    }
    for (std::uint32_t slot = 0; slot < 30; ++slot)
    {
        const float x = static_cast<float>(slot) * 40.0f + 15.0f;
        const bool removed = slot == 3 || slot == 29 || slot == 0 || slot == 14 || slot == 15;
        EXPECT_EQ(Found(index, {{x, 0.0f, 15.0f}, {x + 0.1f, 0.5f, 15.1f}}),
                  removed ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{slot})
            << slot;
    }
    index.Update(20, {{-5.0f, 0.0f, -5.0f}, {-4.0f, 1.0f, -4.0f}}, 0); // small now: into the grid
    EXPECT_EQ(Found(index, {{-4.5f, 0.0f, -4.5f}, {-4.4f, 0.5f, -4.4f}}), std::vector<std::uint32_t>{20});
}

} // namespace

// Crowded cells keep their extra entries in chained blocks from one shared free list: two
// cells filling and emptying in turn, entries leaving from the middle and moving between them,
// must always answer exactly their current entries, whatever the crowd size around a block's
// capacity.
class PhysicsIndexCrowd : public ::testing::TestWithParam<int>
{
};

TEST_P(PhysicsIndexCrowd, CrowdedCellsAnswerTheirEntriesAsTheyComeAndGo)
{
    const int crowd = GetParam();
    ColliderIndex index(4.0f);
    const Bounds left{{0.1f, 0.0f, 0.1f}, {0.9f, 1.0f, 0.9f}};
    const Bounds right{{8.1f, 0.0f, 0.1f}, {8.9f, 1.0f, 0.9f}};
    std::vector<std::uint32_t> inLeft;
    std::vector<std::uint32_t> inRight;
    for (int i = 0; i < crowd; ++i)
    {
        const auto slot = static_cast<std::uint32_t>(i);
        index.Insert(Box(slot, 0.2f, 0.2f, 0.5f));
        inLeft.push_back(slot);
        index.Insert(Box(slot + 1000, 8.2f, 0.2f, 0.5f));
        inRight.push_back(slot + 1000);
    }
    const auto check = [&](const char* when)
    {
        std::vector<std::uint32_t> l = inLeft;
        std::vector<std::uint32_t> r = inRight;
        std::sort(l.begin(), l.end());
        std::sort(r.begin(), r.end());
        ASSERT_EQ(Found(index, left), l) << when;
        ASSERT_EQ(Found(index, right), r) << when;
    };
    check("filled");
    // Every third left entry moves over to the right cell; then the left cell empties from the
    // middle outwards while the right one loses its oldest entries.
    for (std::size_t i = 0; i < inLeft.size(); i += 3)
    {
        const std::uint32_t slot = inLeft[i];
        index.Update(slot, Box(slot, 8.3f, 0.3f, 0.5f).bounds, 0);
        inRight.push_back(slot);
        inLeft.erase(inLeft.begin() + static_cast<std::ptrdiff_t>(i));
        check("after a move");
    }
    while (!inLeft.empty())
    {
        const std::size_t mid = inLeft.size() / 2;
        index.Remove(inLeft[mid]);
        inLeft.erase(inLeft.begin() + static_cast<std::ptrdiff_t>(mid));
        check("after a removal from the middle");
        if (inRight.size() > 1)
        {
            index.Remove(inRight.front());
            inRight.erase(inRight.begin());
            check("after a removal of the oldest");
        }
    }
    // Blocks given back serve the refill.
    for (int i = 0; i < crowd; ++i)
    {
        const auto slot = static_cast<std::uint32_t>(2000 + i);
        index.Insert(Box(slot, 0.4f, 0.4f, 0.4f));
        inLeft.push_back(slot);
    }
    check("refilled");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhysicsIndexCrowd, ::testing::Values(1, 2, 6, 7, 8, 13, 14, 40));

namespace
{

// Entries spanning several crowded cells leave by their recorded place in each cell rather
// than by a search: whatever the order of removals and in-place updates, every query answers
// exactly what a brute-force scan of the live entries would.
// An entry in one cell is let through without its stamp: one that grows across cells must be
// met once all the same, and again once it shrinks back into a single cell.
TEST(PhysicsIndex, AnEntryGrowingAcrossCellsAndBackIsMetOnce)
{
    ColliderIndex index(1.0f);
    for (std::uint32_t slot = 0; slot < 9; ++slot)
    {
        index.Insert(Box(slot, static_cast<float>(slot % 3), static_cast<float>(slot / 3)));
    }
    IndexEntry mover = Box(9, 0.25f, 0.25f, 0.5f);
    index.Insert(mover);
    const Bounds all{{-1.0f, -1.0f, -1.0f}, {4.0f, 2.0f, 4.0f}};
    const std::vector<std::uint32_t> everyone = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bounds sizes[] = {
        {{0.25f, 0.0f, 0.25f}, {2.75f, 1.0f, 2.75f}}, // nine cells
        {{1.25f, 0.0f, 1.25f}, {1.75f, 1.0f, 1.75f}}, // one again
        {{0.5f, 0.0f, 1.25f}, {1.5f, 1.0f, 1.75f}},   // two in a row
    };
    for (const Bounds& b : sizes)
    {
        index.Update(9, b, 0);
        EXPECT_EQ(Found(index, all), everyone);
    }
}

TEST(PhysicsIndex, OverlappingWideEntriesLeaveAndMoveInAnyOrder)
{
    ColliderIndex index(1.0f);
    std::vector<IndexEntry> live;
    for (std::uint32_t slot = 0; slot < 240; ++slot)
    {
        const float x = static_cast<float>((slot * 7) % 11) * 0.5f;
        const float z = static_cast<float>((slot * 5) % 9) * 0.5f;
        live.push_back(Box(slot, x, z, 2.3f));
        index.Insert(live.back());
    }
    const auto check = [&](const char* when)
    {
        for (float qx = -0.5f; qx < 8.0f; qx += 1.5f)
        {
            const Bounds where{{qx, 0.0f, qx * 0.5f}, {qx + 0.7f, 1.0f, qx * 0.5f + 0.7f}};
            std::vector<std::uint32_t> expected;
            for (const IndexEntry& e : live)
            {
                if (e.bounds.Intersects(where))
                {
                    expected.push_back(e.slot);
                }
            }
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(Found(index, where), expected) << when << " at " << qx;
        }
    };
    check("filled");
    std::uint32_t step = 0;
    while (!live.empty())
    {
        step = (step * 31 + 17) % 1009;
        const std::size_t at = step % live.size();
        if (step % 3 == 0)
        {
            // Nudged within the cells it covers: its copies change where they are.
            IndexEntry& e = live[at];
            e.bounds.max.x -= 0.05f;
            index.Update(e.slot, e.bounds, 1);
            check("after an update");
            continue;
        }
        index.Remove(live[at].slot);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        check("after a removal");
    }
    EXPECT_EQ(index.Count(), 0u);
}

} // namespace
