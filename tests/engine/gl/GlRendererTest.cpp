#include "engine/gl/GlRenderer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/Harness.h"
#include "engine/text/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace engine;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// The GL cases need a display: without one, the test runs itself again under a virtual X
// server with Mesa's software rasteriser (as the game's screenshot tests do), case by case;
// its display search starts at 221, apart from theirs, so parallel runs do not race for one.
bool RunUnderXvfb()
{
    if (std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0')
    {
        return false;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    EXPECT_GT(n, 0);
    const std::string cmd = std::string("env ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -n 221 ") +
                            "-s '-screen 0 640x640x24' '" + self + "' --gtest_filter=" + info->test_suite_name() + "." +
                            info->name() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed under xvfb-run: " << cmd;
    return true;
}

// Pixels where some channel differs by more than a fifth of its range. Two renderers whose
// light cameras were fitted at different times put shadow edges a texel apart (a few such
// pixels); a shadow left at an old place differs over its whole area (hundreds).
int StrongDifferences(const Bitmap& a, const Bitmap& b)
{
    EXPECT_EQ(a.rgba.size(), b.rgba.size());
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
    {
        bool strong = false;
        for (std::size_t c = 0; c < 3; ++c)
        {
            strong = strong || std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 50;
        }
        n += strong ? 1 : 0;
    }
    return n;
}

constexpr int kSamePicture = 60;
constexpr int kMovedShadow = 300;

// A small lit field with a brick on it, a window's GL context and the font the renderer needs.
class GlFixture : public ::testing::Test
{
protected:
    void Open()
    {
        WindowSettings ws;
        ws.hidden = true;
        ws.vsync = false;
        auto w = PlatformWindow::Create(ws);
        ASSERT_TRUE(w.IsOk()) << w.Error();
        window = std::move(w.Value());
        auto path = FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        ASSERT_TRUE(path.IsOk()) << path.Error();
        auto f = FontAtlas::Load(path.Value());
        ASSERT_TRUE(f.IsOk()) << f.Error();
        font = std::move(f.Value());
        render = &harness.GetWorld().EmplaceService<RenderWorld>();
        auto damaged = MakeMaterial("Cracked", {0.3f, 0.6f, 1.0f, 1.0f});
        damaged->damage = 0.6f;
        for (int z = 0; z < 6; ++z)
        {
            for (int x = 0; x < 6; ++x)
            {
                SceneObject& tile = harness.GetScene().CreateObject("Tile");
                tile.GetTransform().SetLocalPosition({static_cast<float>(x) - 2.5f, 0, static_cast<float>(z) - 2.5f});
                tile.AddComponent<MeshRenderer>(MeshId::Tile, (x + z) % 3 == 0 ? damaged : ground);
            }
        }
        brick = &harness.GetScene().CreateObject("Brick");
        brick->GetTransform().SetLocalPosition({0, 0.6f, 0});
        brick->GetTransform().SetLocalScale({3, 3, 3});
        brick->AddComponent<MeshRenderer>(MeshId::Brick, ground);
        SceneObject& sun = harness.GetScene().CreateObject("Sun");
        sun.GetTransform().SetLocalRotation(Quaternion::Euler(55, 25, 0)); // down and across the field
        sun.AddComponent<DirectionalLight>();
        auto created = GlRenderer::Create(render->Meshes(), *font);
        ASSERT_TRUE(created.IsOk()) << created.Error();
        keptRenderer = std::move(created.Value());
    }

    // Builds the list the way a frame does, `builds` times (a caster turns still after a few).
    void Build(int builds = 1, const DrawListOptions& options = {})
    {
        for (int i = 0; i < builds; ++i)
        {
            builder.Build(*render, list, options);
        }
    }

    Bitmap Draw(GlRenderer& renderer, const RenderView& view)
    {
        renderer.RenderFrame(list, view, nullptr, QualitySettings{}.Effective(), kWidth, kHeight);
        return renderer.ReadFinal();
    }

    // The same frame from a renderer that has kept nothing from earlier frames.
    Bitmap Fresh(const RenderView& view)
    {
        auto r = GlRenderer::Create(render->Meshes(), *font);
        EXPECT_TRUE(r.IsOk()) << r.Error();
        return Draw(*r.Value(), view);
    }

    static RenderView ViewAt(float x) { return RenderView::LookAt({x, 9, -7}, {x, 0, 0}, 50.0f, 0.5625f); }

    engine::testing::Harness harness;
    std::unique_ptr<PlatformWindow> window;
    std::unique_ptr<FontAtlas> font;
    RenderWorld* render = nullptr;
    std::unique_ptr<GlRenderer> keptRenderer; ///< the renderer a test draws through, frame after frame
    SceneObject* brick = nullptr;
    std::shared_ptr<Material> ground = MakeMaterial("Ground", {0.9f, 0.5f, 0.4f, 1.0f});
    DrawListBuilder builder;
    DrawList list;
};

// The kept shadows of still casters never show an old pose: after a caster moves, after it
// settles again elsewhere and after the view moves far, each frame is the one a renderer
// with nothing kept draws.
TEST_F(GlFixture, KeptStillShadowsMatchAFreshRendererAfterEveryChange)
{
    if (RunUnderXvfb())
    {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    GlRenderer& kept = *keptRenderer;

    Build(DrawListBuilder::kStillFrames + 1);
    ASSERT_TRUE(list.HasStillCasters());
    const Bitmap resting = Draw(kept, ViewAt(0));
    EXPECT_TRUE(kept.Stats().stillShadowsRedrawn);
    Build();
    EXPECT_EQ(Draw(kept, ViewAt(0)).rgba, resting.rgba);
    EXPECT_FALSE(kept.Stats().stillShadowsRedrawn) << "nothing changed: the kept shadows are used";

    brick->GetTransform().SetLocalPosition({1.5f, 0.6f, 1.0f});
    Build();
    const Bitmap moving = Draw(kept, ViewAt(0));
    EXPECT_GT(StrongDifferences(moving, resting), kMovedShadow) << "the brick and its shadow moved";
    EXPECT_LT(StrongDifferences(moving, Fresh(ViewAt(0))), kSamePicture);

    Build(DrawListBuilder::kStillFrames + 1);
    const Bitmap settled = Draw(kept, ViewAt(0));
    EXPECT_TRUE(kept.Stats().stillShadowsRedrawn);
    EXPECT_LT(StrongDifferences(settled, Fresh(ViewAt(0))), kSamePicture) << "settled again at its new place";

    Build();
    EXPECT_LT(StrongDifferences(Draw(kept, ViewAt(40)), Fresh(ViewAt(40))), kSamePicture) << "a view far away";
}

// The window shows the final picture texel for texel, and presenting it leaves nothing that
// changes the next frame.
TEST_F(GlFixture, PresentShowsTheFinalPictureUnchanged)
{
    if (RunUnderXvfb())
    {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    GlRenderer& kept = *keptRenderer;
    Build(DrawListBuilder::kStillFrames + 1);
    for (const float x : {0.0f, 2.0f})
    {
        const Bitmap frame = Draw(kept, ViewAt(x));
        kept.Present();
        const Bitmap shown = kept.ReadShown();
        ASSERT_EQ(shown.width, frame.width);
        ASSERT_EQ(shown.height, frame.height);
        EXPECT_EQ(shown.rgba, frame.rgba) << "view at " << x;
        EXPECT_EQ(Draw(kept, ViewAt(x)).rgba, frame.rgba) << "the same frame again after presenting, view at " << x;
    }
}

// What moves is drawn over the still shadows each frame and only the texels it covered are put
// back the next: a caster moving a step a frame (over still ones, and then standing still a
// frame while another moves) leaves no shadow behind at any of its old places.
TEST_F(GlFixture, MovingShadowsLeaveNothingBehind)
{
    if (RunUnderXvfb())
    {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    GlRenderer& kept = *keptRenderer;
    SceneObject& other = harness.GetScene().CreateObject("Other");
    other.GetTransform().SetLocalPosition({-2.0f, 0.6f, -2.0f});
    other.AddComponent<MeshRenderer>(MeshId::Bomb, ground);
    Build(DrawListBuilder::kStillFrames + 1);
    Draw(kept, ViewAt(0));
    for (int step = -1; step < 4; ++step)
    {
        brick->GetTransform().SetLocalPosition({-1.0f + static_cast<float>(step), 0.6f, 1.0f});
        other.GetTransform().SetLocalPosition({-2.0f, 0.6f + 0.3f * static_cast<float>((step + 2) % 2), -2.0f});
        Build();
        ASSERT_TRUE(list.HasMovingCasters());
        EXPECT_LT(StrongDifferences(Draw(kept, ViewAt(0)), Fresh(ViewAt(0))), kSamePicture) << "step " << step;
        // The first step takes both out of the still shadows; after it only the moving map is drawn.
        EXPECT_EQ(kept.Stats().stillShadowsRedrawn, step < 0) << "step " << step;
    }
}

// Parts drawn without the shadow map, because no caster's shadow reaches them, look exactly as
// they do with it: the same frame with every part reading the map is the same picture, while
// the brick's shadow falls on the field and most tile tops are drawn shadow-free.
TEST_F(GlFixture, ShadowFreePartsLookAsTheyDoWithTheShadowMap)
{
    if (RunUnderXvfb())
    {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(Open());
    GlRenderer& renderer = *keptRenderer;
    brick->GetTransform().SetLocalPosition({0.5f, 3.0f, -1.0f}); // high: its shadow falls tiles away

    DrawListOptions everyPartReads;
    everyPartReads.markShadowFree = false;
    Build(1, everyPartReads);
    const Bitmap reference = Draw(renderer, ViewAt(0));
    Build();
    std::size_t freeTops = 0;
    std::size_t shadedTops = 0;
    for (const DrawBatch* b : list.Batches())
    {
        if (b->mesh == MeshId::Tile && render->Meshes().Get(MeshId::Tile).parts[b->part].facesUp)
        {
            (b->shadowFree ? freeTops : shadedTops) += b->instances.size();
        }
    }
    EXPECT_GT(freeTops, shadedTops) << "most of the field lies out of the brick's shadow";
    EXPECT_GT(shadedTops, 0u);
    const Bitmap marked = Draw(renderer, ViewAt(0));
    EXPECT_EQ(StrongDifferences(marked, reference), 0);
    int largest = 0;
    for (std::size_t i = 0; i < marked.rgba.size(); ++i)
    {
        largest = std::max(largest, std::abs(static_cast<int>(marked.rgba[i]) - static_cast<int>(reference.rgba[i])));
    }
    EXPECT_LE(largest, 1) << "at most a rounding step apart";

    // The brick's shadow covers enough of the picture for a wrong mark to show.
    QualityLevel noShadows = QualitySettings{}.Effective();
    noShadows.shadowMapSize = 0;
    renderer.RenderFrame(list, ViewAt(0), nullptr, noShadows, kWidth, kHeight);
    EXPECT_GT(StrongDifferences(renderer.ReadFinal(), reference), kMovedShadow);
}

} // namespace
