/*
 * Tests the parts of rendering that work on plain data: mesh tables, quality levels, the shadow
 * camera's fit, the crack map, PNG files and canvas geometry. No scene or harness is needed; each
 * test builds its object, calls it directly and checks the numbers. Several results are tied to
 * what uses them, such as winding that must agree with the normals, or version counters that may
 * move only when dependent data must be rebuilt.
 */
#include "engine/render/Canvas2D.h"
#include "engine/render/CrackMap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/ShadowCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace
{

using namespace engine;

TEST(RenderMeshes, EveryMeshIsWellFormedAndFacesOutward)
{
    const MeshLibrary lib;
    for (std::size_t i = 0; i < kMeshCount; ++i)
    {
        const auto id = static_cast<MeshId>(i);
        const MeshData& m = lib.Get(id);
        SCOPED_TRACE(std::string(MeshName(id)));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_FALSE(m.parts.empty());
        // The draw list allows only kMaxParts parts for a mesh, so a mesh with more would not fit.
        ASSERT_LE(m.parts.size(), DrawList::kMaxParts);
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Counts the indices claimed so far. Each part must start where the last one ended and the
        // total must match the buffer, which rules out gaps and overlaps.
        std::uint32_t covered = 0;
        for (const MeshPart& p : m.parts)
        {
            EXPECT_EQ(p.firstIndex, covered) << "parts tile the index buffer in order";
            covered += p.indexCount;
        }
        EXPECT_EQ(covered, m.indices.size());
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
        {
            // The indices are asserted before use, since the lines below read the vertices through
            // them.
            ASSERT_LT(m.indices[t], m.vertices.size());
            ASSERT_LT(m.indices[t + 1], m.vertices.size());
            ASSERT_LT(m.indices[t + 2], m.vertices.size());
            const MeshVertex& a = m.vertices[m.indices[t]];
            const MeshVertex& b = m.vertices[m.indices[t + 1]];
            const MeshVertex& c = m.vertices[m.indices[t + 2]];
            const Vector3 pa{a.px, a.py, a.pz};
            // The cross product of two edges gives the side the winding faces. Only the sign of
            // its dot product with the summed normals matters, so neither is normalised, and a
            // triangle with no area fails too.
            const Vector3 cross = Vector3::Cross(Vector3{b.px, b.py, b.pz} - pa, Vector3{c.px, c.py, c.pz} - pa);
            const Vector3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
            // The backend culls by winding, so a face wound against its normal would vanish.
            ASSERT_GT(Vector3::Dot(cross, n), 0.0f) << "triangle " << t / 3;
        }
        EXPECT_EQ(MeshFromName(MeshName(id)), id);
    }
    // An unknown name gives MeshId::Count, which is one past the last real mesh, so callers must
    // test for it before using the result as an id.
    EXPECT_EQ(MeshFromName("Teapot"), MeshId::Count);
}

TEST(RenderMeshes, TileHasItsTopAtTheOriginAndOneWallPerSide)
{
    const MeshLibrary lib;
    const MeshData& tile = lib.Get(MeshId::Tile);
    EXPECT_TRUE(tile.tiled);
    // The origin lies on the top face and the body reaches down by kTileDepth, so an object placed
    // at a tile's height stands on its surface.
    EXPECT_FLOAT_EQ(tile.boundsMax.y, 0.0f);
    EXPECT_FLOAT_EQ(tile.boundsMin.y, -MeshLibrary::kTileDepth);
    EXPECT_FLOAT_EQ(tile.boundsMax.x - tile.boundsMin.x, 1.0f);
    int walls = 0;
    for (const MeshPart& p : tile.parts)
    {
        walls += (p.side != FaceSide::Always && p.side != FaceSide::Bottom) ? 1 : 0;
    }
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(lib.Get(MeshId::TileTop).TriangleCount(), 2u);
}

TEST(RenderQuality, FreshSettingsUseMediumAndLevelsGrowInCost)
{
    QualitySettings q;
    EXPECT_EQ(q.GetQualityLevel(), 2);
    EXPECT_EQ(q.Effective().name, "Medium");
    const auto levels = QualitySettings::Levels();
    // Each level is compared with the one before, and equal values are allowed, so a step up need
    // not raise every setting.
    for (std::size_t i = 1; i < levels.size(); ++i)
    {
        EXPECT_GE(levels[i].shadowMapSize, levels[i - 1].shadowMapSize);
        EXPECT_GE(levels[i].msaaSamples, levels[i - 1].msaaSamples);
        EXPECT_GE(levels[i].resolutionScale, levels[i - 1].resolutionScale);
    }
}

TEST(RenderQuality, LevelsClampAndCheapSwitchesKeepMultisampling)
{
    struct Case
    {
        int request;
        int expect;
    };
    // A request below zero becomes 0, one past the end becomes the last level, and 4 passes
    // through unchanged.
    for (const Case c : {Case{-3, 0}, Case{4, 4}, Case{99, QualitySettings::LevelCount() - 1}})
    {
        QualitySettings q;
        q.SetQualityLevel(c.request);
        EXPECT_EQ(q.GetQualityLevel(), c.expect) << c.request;
    }
    QualitySettings q;
    // With false, the multisampling of the level in force, 2, stays while the shadow map size
    // moves to level 5.
    q.SetQualityLevel(5, false);
    EXPECT_EQ(q.Effective().msaaSamples, QualitySettings::Levels()[2].msaaSamples);
    EXPECT_EQ(q.Effective().shadowMapSize, QualitySettings::Levels()[5].shadowMapSize);
    // The level is already 5, yet passing true must still bring in its multisampling.
    q.SetQualityLevel(5, true);
    EXPECT_EQ(q.Effective().msaaSamples, QualitySettings::Levels()[5].msaaSamples);
}

TEST(RenderQuality, VersionMovesOnlyWhenTheRendererMustChange)
{
    QualitySettings q;
    const auto v0 = q.GetVersion();
    // Level 2 is the starting level, so this request changes nothing and must not move the
    // version.
    q.SetQualityLevel(2);
    EXPECT_EQ(q.GetVersion(), v0);
    q.SetQualityLevel(3);
    EXPECT_NE(q.GetVersion(), v0);
}

TEST(RenderShadow, LightCameraHoldsEveryVisibleCaster)
{
    DrawList list;
    // A caster is a centre and a radius. Radius 1 about (-10, 0, -10) reaches to -11 in x and z,
    // which is where the first point checked below comes from.
    list.AddCaster({-10, 0, -10}, 1.0f);
    list.AddCaster({10, 2, 10}, 1.0f);
    list.light.direction = Vector3{0.3f, -0.9f, 0.3f}.Normalized();
    const RenderView view = RenderView::LookAt({0, 40, -30}, {0, 0, 0}, 50.0f, 0.5625f);
    ShadowCamera camera;
    const Matrix4 m = camera.Fit(list, view);
    for (const Vector3 p : {Vector3{-11, -1, -11}, Vector3{11, 3, 11}, Vector3{0, 0, 0}})
    {
        const Vector3 c = m.MultiplyPoint(p);
        // Inside the light's view each coordinate lies between -1 and 1; the extra 0.001 absorbs
        // rounding.
        EXPECT_LE(std::fabs(c.x), 1.001f);
        EXPECT_LE(std::fabs(c.y), 1.001f);
        EXPECT_LE(std::fabs(c.z), 1.001f);
    }
}

// A ground of still casters far larger than the view: the fit follows the view, but only when
// it leaves the fitted region, so the still casters' shadow map stays valid meanwhile.
TEST(RenderShadow, FitHoldsWhileTheViewMovesInsideItAndMovesWhenItLeaves)
{
    DrawList list;
    // The third argument marks a caster as still. The two stand at opposite corners, so the ground
    // spans 200 units each way, far more than the view shows.
    list.AddCaster({-100, -0.3f, -100}, 0.5f, true);
    list.AddCaster({100, -0.3f, 100}, 0.5f, true);
    list.AddCaster({0, 0.6f, 0}, 0.7f); // a character
    list.light.direction = Vector3{0.35f, -0.85f, 0.4f}.Normalized();
    // Camera and target move along z together, 12 up and 9 behind, so the view shifts but never
    // turns.
    auto viewAt = [](float z) { return RenderView::LookAt({0, 12, z - 9}, {0, 0, z}, 50.0f, 0.5625f); };
    ShadowCamera camera;
    camera.Fit(list, viewAt(0));
    const std::uint32_t first = camera.Version();
    camera.Fit(list, viewAt(0.5f));
    EXPECT_EQ(camera.Version(), first) << "a small step of the view keeps the fit";
    camera.Fit(list, viewAt(30.0f));
    EXPECT_NE(camera.Version(), first) << "a view far away needs a new fit";
    // The ground the moved view sees lies inside the new fit.
    const Matrix4& m = camera.LightViewProj();
    // The points lie round the new target at z 30. Only x and y are checked, as they decide
    // whether a point falls on the shadow map.
    for (const Vector3 p : {Vector3{0, 0, 30}, Vector3{2, 0, 32}, Vector3{-2, 0, 28}})
    {
        const Vector3 c = m.MultiplyPoint(p);
        EXPECT_LE(std::fabs(c.x), 1.001f) << p.z;
        EXPECT_LE(std::fabs(c.y), 1.001f) << p.z;
    }
    const std::uint32_t second = camera.Version();
    list.light.direction = Vector3{-0.35f, -0.85f, 0.4f}.Normalized();
    // The view is the same as in the last fit, so only the turned light can move the version.
    camera.Fit(list, viewAt(30.0f));
    EXPECT_NE(camera.Version(), second) << "a turned light needs a new fit";
}

TEST(RenderCrackMap, TilesSeamlesslyAndHoldsTheBorderDistance)
{
    // Four cells of 16 texels each give a map 64 texels wide.
    const CrackMap map = CrackMap::Bake(4, 16);
    ASSERT_EQ(map.Size(), 64);
    ASSERT_EQ(map.Texels().size(), 64u * 64u);
    const float period = static_cast<float>(map.Period());
    int nearBorder = 0;
    for (int i = 0; i < 200; ++i)
    {
        // The samples run to about x 27.3 and y 14.1, and taking a period off y makes some
        // coordinates negative, so wrapping is tried in both directions.
        const float x = static_cast<float>(i) * 0.137f;
        const float y = static_cast<float>(i) * 0.071f;
        const float d = map.EdgeDistance(x, y);
        EXPECT_GE(d, 0.0f);
        EXPECT_NEAR(map.EdgeDistance(x + period, y), d, 1e-4f) << "repeats after one period";
        EXPECT_NEAR(map.EdgeDistance(x, y - period), d, 1e-4f);
        nearBorder += d < 0.05f ? 1 : 0;
    }
    EXPECT_GT(nearBorder, 0) << "some points lie on a crack";
    // Each texel holds its centre's distance, scaled to the byte range and clamped.
    for (const int t : {0, 17, 640, 4095})
    {
        const int tx = t % map.Size();
        const int ty = t / map.Size();
        // Texel 640 is column 0, row 10, so its centre is (0.5 / 16, 10.5 / 16) in cell units.
        // Sampling at the corner instead would shift the map by half a texel.
        const float d = map.EdgeDistance((static_cast<float>(tx) + 0.5f) / 16.0f, (static_cast<float>(ty) + 0.5f) / 16.0f);
        const float expect = std::min(d / CrackMap::kRange, 1.0f) * 255.0f;
        // Rounding to a byte can be off by half a step, hence 0.51.
        EXPECT_NEAR(static_cast<float>(map.Texels()[static_cast<std::size_t>(t)]), expect, 0.51f) << t;
    }
}

TEST(RenderImage, PngRoundTripsAndFailuresNameTheFile)
{
    Bitmap img = Bitmap::Blank(3, 2);
    img.rgba[0] = 255;
    img.rgba[3] = 255;
    // In a picture 3 wide, pixel (2, 1) has index 1 * 3 + 2 = 5. Its four bytes start at 20, and
    // offset 2 is blue.
    img.rgba[4 * 5 + 2] = 200;
    img.rgba[4 * 5 + 3] = 255;
    const std::string path = (std::filesystem::temp_directory_path() / "gb_render_image_test.png").string();
    ASSERT_TRUE(img.WritePng(path).IsOk());
    auto back = Bitmap::ReadPng(path);
    ASSERT_TRUE(back.IsOk()) << back.Error();
    EXPECT_EQ(back.Value().Pixel(0, 0), 0xFF0000FFu);
    // Pixel packs red in the highest byte and alpha in the lowest: blue 200 is C8 and alpha 255 is
    // FF.
    EXPECT_EQ(back.Value().Pixel(2, 1), 0x0000C8FFu);
    // With two rows the flip swaps them, so the pixel from row 1 is now found in row 0.
    back.Value().FlipVertically();
    EXPECT_EQ(back.Value().Pixel(2, 0), 0x0000C8FFu);

    // An opaque picture is written without its alpha channel and reads back the same.
    Bitmap opaque = Bitmap::Blank(4, 3);
    for (std::size_t i = 0; i < opaque.rgba.size(); ++i)
    {
        // Every fourth byte is alpha and stays 255, which makes the picture opaque. The other
        // bytes wrap round: at i 46 the product 322 becomes 66.
        opaque.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7);
    }
    ASSERT_TRUE(opaque.WritePng(path).IsOk());
    auto opaqueBack = Bitmap::ReadPng(path);
    ASSERT_TRUE(opaqueBack.IsOk()) << opaqueBack.Error();
    EXPECT_EQ(opaqueBack.Value().rgba, opaque.rgba);
    std::remove(path.c_str());

    const Status bad = img.WritePng("/nonexistent-folder/x.png");
    EXPECT_FALSE(bad.IsOk());
    // The message has to carry the whole path, so that a failed write can be traced to its file.
    EXPECT_NE(bad.Error().find("/nonexistent-folder/x.png"), std::string::npos);
    const auto missing = Bitmap::ReadPng("/nonexistent-folder/y.png");
    EXPECT_FALSE(missing.IsOk());
    EXPECT_NE(missing.Error().find("y.png"), std::string::npos);
}

TEST(RenderCanvas, ShapesBecomeQuadsWithTheirGeometry)
{
    Canvas2D c;
    c.Begin(540, 960);
    c.RoundedRect({10, 20, 100, 40}, 50, {1, 0, 0, 1}, {0, 0, 1, 1});
    c.Ring({100, 100}, 30, 4, {1, 1, 1, 1});
    c.RoundedRect({0, 0, 0, 10}, 2, Color::White()); // empty: nothing drawn
    ASSERT_GE(c.QuadCount(), 2u);
    const CanvasVertex& top = c.Vertices()[0];
    // The rectangle is 100 by 40, so the radius of 50 asked for is cut to 40 / 2 = 20.
    EXPECT_FLOAT_EQ(top.shape[2], 20.0f) << "radius clamped to half the short side";
    EXPECT_EQ(top.color[0], 255);
    EXPECT_EQ(c.Vertices()[1].color[2], 255) << "bottom corners take the bottom colour";
    // Vertices 0 to 3 belong to the rectangle, and all later ones must be the ring's. A quad drawn
    // for the empty rectangle would fail here.
    for (std::size_t v = 4; v < c.Vertices().size(); ++v)
    {
        EXPECT_FLOAT_EQ(c.Vertices()[v].mode[0], 2.0f);
        EXPECT_FLOAT_EQ(c.Vertices()[v].lx, c.Vertices()[v].x - 100.0f) << "distances run from the ring's centre";
    }
}

// Is `p` inside the convex quad of four corners in order round it?
bool InQuad(const CanvasVertex* q, Vector2 p)
{
    // Holds the sign of the last edge product that was not zero. The point is inside when no two
    // edges disagree, so either winding works and a point on an edge counts as inside.
    float sign = 0;
    for (int i = 0; i < 4; ++i)
    {
        const CanvasVertex& a = q[i];
        const CanvasVertex& b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross * sign < 0)
        {
            return false;
        }
        sign = cross != 0 ? cross : sign;
    }
    return true;
}

// A thin ring's quads cover the ring and its feather but leave the hole undrawn; a thick one
// (a pie) is one square.
TEST(RenderCanvas, RingQuadsCoverTheBandAndSkipTheHole)
{
    Canvas2D c;
    c.Begin(540, 960);
    const Vector2 centre{200, 300};
    c.Ring(centre, 80, 10, Color::White());
    const auto& v = c.Vertices();
    // Four vertices in a row form one quad, and a point is covered when at least one quad contains
    // it.
    auto covered = [&](Vector2 p) {
        for (std::size_t q = 0; q + 3 < v.size(); q += 4)
        {
            if (InQuad(&v[q], p))
            {
                return true;
            }
        }
        return false;
    };
    for (int i = 0; i < 64; ++i)
    {
        // The step is a 64th of a full turn, so the samples go once round the ring and would catch
        // a gap between neighbouring quads.
        const float a = static_cast<float>(i) * 0.0981748f;
        const Vector2 dir{std::cos(a), std::sin(a)};
        // A width of 10 centred on radius 80 gives a band from 75 to 85. The outer two radii lie 1
        // beyond it, in the feather.
        for (const float r : {74.0f, 80.0f, 86.0f})
        {
            EXPECT_TRUE(covered(centre + dir * r)) << "angle " << a << " radius " << r;
        }
        EXPECT_FALSE(covered(centre + dir * 50.0f)) << "the hole is not drawn";
    }
    // Begin drops the quads of the ring, or the count below would include them.
    c.Begin(540, 960);
    // A width of 40 on radius 20 reaches right to the centre, so there is no hole to skip and one
    // square is enough.
    c.Arc(centre, 20, 40, 0.5f, Color::White());
    EXPECT_EQ(c.QuadCount(), 1u);
}

} // namespace
