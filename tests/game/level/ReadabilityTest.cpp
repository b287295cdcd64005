#include "tests/game/GameFixture.h"

#include "engine/render/CharacterRig.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/battle/Ground.h"
#include "game/battle/GroundVisual.h"
#include "game/battle/IBuildMaterial.h"
#include "game/character/Character.h"
#include "game/items/Brick.h"
#include "game/items/Bomb.h"
#include "game/skins/CharacterSkin.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

namespace
{

using engine::Color;
using engine::SceneObject;

float Distance(Color a, Color b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

class Readability : public gbtest::GameFixture
{
protected:
    void SetUp() override
    {
        Load("levels/test_edges");
        StepSeconds(1.0f); // the tiles have started and the spawners hold items
    }

    // The cell (column, row) of the field: eight columns from x = −4, twelve rows from z = −6.
    GroundVisual& Tile(int column, int row)
    {
        return *TileAt(-3.5f + static_cast<float>(column), -5.5f + static_cast<float>(row))
                    .GetComponent<GroundVisual>();
    }
    static int ShownStrips(const GroundVisual& tile)
    {
        int shown = 0;
        std::vector<engine::MeshRenderer*> renderers;
        tile.GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
        for (const engine::MeshRenderer* r : renderers)
        {
            shown += r->GetSceneObject().GetName() == "EdgeStrip" ? 1 : 0;
        }
        return shown;
    }
    static const SceneObject* Child(const SceneObject& parent, const char* name)
    {
        for (const engine::Transform* child : parent.GetTransform().GetChildren())
        {
            if (child->GetSceneObject().GetName() == name)
            {
                return &child->GetSceneObject();
            }
        }
        return nullptr;
    }
    // Every colour the items and tiles of the field are drawn in.
    std::vector<Color> ItemColours()
    {
        std::vector<Color> colours;
        for (const engine::Material* material : ItemMaterials())
        {
            colours.push_back(material->baseColor);
        }
        return colours;
    }
    // Every material the items and tiles of the field are drawn with (once for each renderer).
    std::vector<const engine::Material*> ItemMaterials()
    {
        std::vector<const engine::Material*> materials;
        std::vector<SceneObject*> roots;
        Scene().GetRootObjects(roots);
        for (const SceneObject* object : roots)
        {
            std::vector<engine::MeshRenderer*> renderers;
            object->GetComponentsInChildren<engine::MeshRenderer>(renderers, true);
            for (const engine::MeshRenderer* r : renderers)
            {
                const SceneObject& owner = r->GetSceneObject();
                const bool item = owner.GetComponentInParent<Brick>() || owner.GetComponentInParent<Bomb>() ||
                                  owner.GetComponentInParent<Ground>();
                if (item && r->GetSharedMaterial() && owner.GetName() != "EdgeStrip")
                {
                    materials.push_back(r->GetSharedMaterial().get());
                }
            }
        }
        return materials;
    }
};

struct EdgeCase
{
    int column;
    int row;
    std::uint8_t edges;
    const char* where;
};

// The field is eight by twelve with its four corners cut out, and a platform beyond its first
// and last rows: only what drops away is an edge.
TEST_F(Readability, TilesShowAStripWhereTheFieldDropsAwayAndNowhereElse)
{
    const EdgeCase cases[] = {
        {3, 5, 0, "the middle"},
        {0, 5, GroundVisual::kEdgeLeft, "the left side"},
        {7, 5, GroundVisual::kEdgeRight, "the right side"},
        {3, 0, 0, "the first row, with the player's platform beyond"},
        {4, 11, 0, "the last row, with the opponent's platform beyond"},
        {1, 0, GroundVisual::kEdgeLeft, "beside the cut-out corner"},
        {0, 1, GroundVisual::kEdgeLeft | GroundVisual::kEdgeBack, "in front of the cut-out corner"},
        {7, 10, GroundVisual::kEdgeRight | GroundVisual::kEdgeFront, "behind the far cut-out corner"},
    };
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        const GroundVisual& tile = Tile(c.column, c.row);
        EXPECT_EQ(tile.Edges(), c.edges);
        EXPECT_EQ(ShownStrips(tile), std::popcount(c.edges));
    }
}

TEST_F(Readability, AnEdgeGoesWithItsTileAndComesBackWithTheRebuild)
{
    GroundVisual& tile = Tile(0, 5);
    Ground& ground = *tile.m_Ground;
    ground.TakeDamage(ground.MaxHealth());
    Step();
    EXPECT_EQ(ShownStrips(tile), 0) << "a destroyed edge tile is a hole like the others";
    struct : IBuildMaterial
    {
        SceneObject* owner = nullptr;
        SceneObject* GetMaterialOwner() const override { return owner; }
    } brick;
    brick.owner = &Player().GetSceneObject();
    for (int i = 0; i < ground.m_RequiredBricksToBuildGround; ++i)
    {
        ground.BuildGround(brick);
    }
    EXPECT_TRUE(ground.IsWalkable());
    EXPECT_EQ(ShownStrips(tile), 1);
}

// Each character has a ring at its feet and a body in colours that none of the field's items or
// tiles have, and the two sides' rings differ.
TEST_F(Readability, EachCharacterHasAMarkerAndABodyNoItemShares)
{
    const std::vector<Color> items = ItemColours();
    ASSERT_GT(items.size(), 90u);
    std::vector<Color> markers;
    for (Character* character : {&PlayerCharacter(), &OpponentCharacter()})
    {
        SCOPED_TRACE(character->GetSceneObject().GetName());
        const SceneObject* marker = Child(character->GetSceneObject(), "Marker");
        ASSERT_NE(marker, nullptr);
        const auto* ring = marker->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->GetMesh(), engine::MeshId::Ring);
        const auto* rig = character->GetSceneObject().GetComponentInChildren<engine::CharacterRig>();
        ASSERT_NE(rig, nullptr);
        const auto* body = rig->GetBody()->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        for (const Color& item : items)
        {
            EXPECT_GT(Distance(ring->GetSharedMaterial()->baseColor, item), 0.2f);
            EXPECT_GT(Distance(body->GetSharedMaterial()->baseColor, item), 0.2f);
        }
        markers.push_back(ring->GetSharedMaterial()->baseColor);
    }
    EXPECT_GT(Distance(markers[0], markers[1]), 0.5f);
}

// Whatever the player wears, its body stays apart from every item and tile on the field, and
// its bricks from the other side's colours.
TEST_F(Readability, EverySkinKeepsThePlayerApartFromTheFieldAndTheOtherSide)
{
    auto* skin = PlayerCharacter().GetComponent<CharacterSkin>();
    ASSERT_NE(skin, nullptr);
    auto catalog = Asset<SkinCatalogSO>("data/skins/Skins");
    ASSERT_NE(catalog, nullptr);
    for (const SkinData& look : catalog->m_Skins)
    {
        SCOPED_TRACE(look.id);
        skin->Apply(look);
        for (const engine::Material* item : ItemMaterials())
        {
            EXPECT_GT(Distance(skin->BodyMaterial()->baseColor, item->baseColor), 0.2f) << item->name;
            if (item->name.rfind("Opponent", 0) == 0)
            {
                EXPECT_GT(Distance(look.stackColor, item->baseColor), 0.25f) << item->name;
            }
        }
    }
}

} // namespace
