// Carve and Fill edit a merged list of ground boxes in place of a full re-merge; whatever the
// order of the edits, the list must cover exactly the tiles left, as Merge of those tiles does.
#include "engine/physics/BoxMerger.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{

constexpr int kSide = 8;

Bounds Tile(int x, int z)
{
    return Bounds{{static_cast<float>(x), -0.2f, static_cast<float>(z)},
                  {static_cast<float>(x + 1), 0.0f, static_cast<float>(z + 1)}};
}

bool Covers(const std::vector<Bounds>& boxes, float x, float z)
{
    for (const Bounds& b : boxes)
    {
        if (x > b.min.x && x < b.max.x && z > b.min.z && z < b.max.z)
        {
            return true;
        }
    }
    return false;
}

// Stands every tile of the field and returns the tiles' merged boxes, as a level's load leaves them.
std::vector<Bounds> WholeField(bool (&standing)[kSide][kSide])
{
    std::vector<Bounds> tiles;
    for (int z = 0; z < kSide; ++z)
    {
        for (int x = 0; x < kSide; ++x)
        {
            standing[z][x] = true;
            tiles.push_back(Tile(x, z));
        }
    }
    std::vector<Bounds> merged;
    box_merger::Merge(tiles, merged);
    EXPECT_TRUE(box_merger::Disjoint(tiles, merged));
    return merged;
}

// Compares `edited` with Merge of the standing tiles at every quarter of a tile (so a box
// reaching half into a hole shows), and checks that no two edited boxes overlap.
void ExpectSameCover(const std::vector<Bounds>& edited, const bool (&standing)[kSide][kSide],
                     const std::string& what)
{
    std::vector<Bounds> tiles;
    for (int z = 0; z < kSide; ++z)
    {
        for (int x = 0; x < kSide; ++x)
        {
            if (standing[z][x])
            {
                tiles.push_back(Tile(x, z));
            }
        }
    }
    std::vector<Bounds> merged;
    box_merger::Merge(tiles, merged);
    for (int i = 0; i < kSide * 4; ++i)
    {
        for (int j = 0; j < kSide * 4; ++j)
        {
            const float x = (static_cast<float>(i) + 0.5f) * 0.25f;
            const float z = (static_cast<float>(j) + 0.5f) * 0.25f;
            ASSERT_EQ(Covers(edited, x, z), Covers(merged, x, z)) << what << " at " << x << "," << z;
        }
    }
    float area = 0.0f;
    for (const Bounds& b : edited)
    {
        area += (b.max.x - b.min.x) * (b.max.z - b.min.z);
        EXPECT_FLOAT_EQ(b.min.y, -0.2f) << what;
        EXPECT_FLOAT_EQ(b.max.y, 0.0f) << what;
    }
    EXPECT_FLOAT_EQ(area, static_cast<float>(tiles.size())) << what << ": boxes overlap";
    EXPECT_LE(edited.size(), tiles.size()) << what;
}

struct EditCase
{
    const char* name;
    std::vector<std::pair<int, int>> toggles; // tiles carved when standing, restored when not
    std::size_t boxesAfter;                   // 0: not checked
};

TEST(PhysicsBoxEdit, CarvesAndRestoresCoverWhatAFullMergeCovers)
{
    const std::vector<EditCase> cases = {
        {"a hole in the middle", {{3, 4}}, 4},
        {"a corner", {{0, 0}}, 2},
        {"an edge tile", {{7, 3}}, 3},
        {"carved and restored", {{3, 4}, {3, 4}}, 1},
        {"a corner carved and restored", {{7, 7}, {7, 7}}, 1},
        {"two holes in a row", {{2, 2}, {3, 2}}, 0},
        {"two holes restored the other way round", {{2, 2}, {5, 5}, {2, 2}, {5, 5}}, 1},
        {"a column cut through", {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}}, 0},
        {"a column cut and mended from the middle",
         {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 4}, {4, 3}, {4, 5}},
         0},
        {"a hole's neighbours", {{3, 3}, {2, 3}, {4, 3}, {3, 2}, {3, 4}, {3, 3}}, 0},
        {"a diagonal", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {3, 3}}, 0},
        {"one tile left and back", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}}, 1},
    };
    for (const EditCase& c : cases)
    {
        bool standing[kSide][kSide];
        std::vector<Bounds> edited = WholeField(standing);
        for (std::size_t step = 0; step < c.toggles.size(); ++step)
        {
            const auto [x, z] = c.toggles[step];
            bool& s = standing[z][x];
            const bool done =
                s ? box_merger::Carve(edited, Tile(x, z)) : box_merger::Fill(edited, Tile(x, z));
            ASSERT_TRUE(done) << c.name << ", step " << step;
            s = !s;
            ExpectSameCover(edited, standing, std::string(c.name) + ", step " + std::to_string(step));
        }
        if (c.boxesAfter > 0)
        {
            EXPECT_EQ(edited.size(), c.boxesAfter) << c.name;
        }
    }
}

// Every standing tile carved one by one, then every one restored: the list empties and comes
// back to the single box, through any order the field is worn down in.
TEST(PhysicsBoxEdit, AFieldCarvedAwayAndRebuiltEndsAsOneBox)
{
    bool standing[kSide][kSide];
    std::vector<Bounds> edited = WholeField(standing);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int k = 0; k < kSide * kSide; ++k)
        {
            const int cell = (k * 37) % (kSide * kSide); // a scattered order
            const int x = cell % kSide;
            const int z = cell / kSide;
            const Bounds tile = Tile(x, z);
            ASSERT_TRUE(pass == 0 ? box_merger::Carve(edited, tile) : box_merger::Fill(edited, tile)) << cell;
            standing[z][x] = pass != 0;
            ExpectSameCover(edited, standing,
                            "pass " + std::to_string(pass) + ", cell " + std::to_string(cell));
        }
    }
    EXPECT_EQ(edited.size(), 1u);
}

// The edits refuse what they cannot follow, leaving the list as it was, so that the caller
// re-merges: a box across two merged ones, a box of another height, a box over a standing one,
// and boxes that overlap from the start (a carve of one would open a hole the other still fills).
TEST(PhysicsBoxEdit, EditsThatCannotFollowTheChangeLeaveTheBoxesAlone)
{
    std::vector<Bounds> two = {Bounds{{0, -0.2f, 0}, {2, 0, 1}}, Bounds{{2, -0.2f, 0}, {3, 0.5f, 1}}};
    const std::vector<Bounds> before = two;
    auto same = [&before](const std::vector<Bounds>& now)
    {
        if (now.size() != before.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < now.size(); ++i)
        {
            if (!(now[i].min == before[i].min && now[i].max == before[i].max))
            {
                return false;
            }
        }
        return true;
    };
    EXPECT_FALSE(box_merger::Carve(two, Bounds{{1, -0.2f, 0}, {3, 0, 1}})) << "across two boxes";
    EXPECT_FALSE(box_merger::Carve(two, Bounds{{0, -0.1f, 0}, {1, 0, 1}})) << "another height";
    EXPECT_FALSE(box_merger::Carve(two, Bounds{{5, -0.2f, 0}, {6, 0, 1}})) << "nothing there";
    EXPECT_FALSE(box_merger::Fill(two, Bounds{{1.5f, -0.2f, 0}, {2.5f, 0, 1}})) << "over a standing box";
    EXPECT_TRUE(same(two));

    std::vector<Bounds> twice = {Tile(0, 0), Tile(0, 0), Tile(1, 0)};
    std::vector<Bounds> merged;
    box_merger::Merge(twice, merged);
    EXPECT_FALSE(box_merger::Disjoint(twice, merged)) << "a tile laid twice";
    std::vector<Bounds> across = {Bounds{{0, -0.2f, 0}, {2, 0, 1}}, Bounds{{1, -0.2f, 0.5f}, {3, 0, 1.5f}}};
    box_merger::Merge(across, merged);
    EXPECT_FALSE(box_merger::Disjoint(across, merged)) << "overlapping boxes that stay apart in the merge";
    std::vector<Bounds> flat = {Bounds{{0, 0, 0}, {1, 0, 1}}};
    box_merger::Merge(flat, merged);
    EXPECT_FALSE(box_merger::Disjoint(flat, merged)) << "a flat box";
}

} // namespace
