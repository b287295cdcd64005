// Frame cost of the GL backend at 540×960 on the 50×50 test field seen whole, under whatever
// GL the display offers (Mesa's llvmpipe under xvfb-run). Each frame builds the draw list,
// renders a full frame (shadow pass, lit pass, HUD) and waits for the GPU with glFinish, so
// the time is the whole frame. The ratios take turns frame by frame in one loop:
//   FullBoard / TileTopsOnly  – what the bevels, visible walls and culling cost over flat tops
//   FullBoard / PerObject     – instanced batches against one draw call per object
//   FullBoard / NoFaceCulling – what leaving out hidden tile walls saves
// The shipped game mid-match is bench_render_match (RenderMatchBench.cpp).
#include "AllocationCounter.h"
#include "PairTimer.h"

#include "app/desktop/DemoScene.h"
#include "app/desktop/DemoUi.h"
#include "app/desktop/FrameDrawer.h"
#include "engine/gl/GlRenderer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace
{

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSide = 50;

// One window, renderer and demo world shared by every benchmark of the run.
struct Rig
{
    std::unique_ptr<engine::PlatformWindow> window;
    std::unique_ptr<engine::FontAtlas> font;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::RenderWorld* render = nullptr;
    engine::QualitySettings* quality = nullptr;
    std::string error;

    Rig()
    {
        engine::WindowSettings ws;
        ws.hidden = true;
        ws.vsync = false;
        auto w = engine::PlatformWindow::Create(ws);
        if (!w)
        {
            error = w.Error() + " (run under xvfb-run -a)";
            return;
        }
        window = std::move(w.Value());
        auto path = engine::FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
        auto f = path ? engine::FontAtlas::Load(path.Value())
                      : engine::Result<std::unique_ptr<engine::FontAtlas>>::Fail(path.Error());
        if (!f)
        {
            error = f.Error();
            return;
        }
        font = std::move(f.Value());
        engine::WorldSettings settings;
        settings.echoLog = false;
        world = std::make_unique<engine::World>(settings);
        render = &world->EmplaceService<engine::RenderWorld>();
        quality = &world->EmplaceService<engine::QualitySettings>();
        auto r = engine::GlRenderer::Create(render->Meshes(), *font);
        if (!r)
        {
            error = r.Error();
            return;
        }
        renderer = std::move(r.Value());
        app::DemoSceneOptions options;
        options.side = kSide;
        engine::Display::Of(*world).SetSize(kWidth, kHeight);
        {
            engine::ConstructionScope scope(*world);
            engine::Scene& scene = world->Scenes().CreateScene("Bench");
            app::BuildDemoScene(scene, options);
            app::BuildDemoUi(scene);
        }
        world->Tick(1.0f / 60.0f);
        std::fprintf(stderr, "render bench on: %s\n", window->RendererName().c_str());
    }
};

Rig& GetRig()
{
    static Rig rig;
    return rig;
}

void ReportDraws(benchmark::State& state, const engine::GlRenderer& renderer)
{
    const auto& s = renderer.Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

void RunFrames(benchmark::State& state, const engine::DrawListOptions& options, bool perObject)
{
    Rig& rig = GetRig();
    if (!rig.error.empty())
    {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    app::FrameDrawer drawer(*rig.font);
    const engine::RenderView view = app::DemoOverviewView(static_cast<float>(kWidth) / kHeight, kSide);
    rig.renderer->SetPerObjectDraws(perObject);
    auto frame = [&]
    {
        drawer.Draw(*rig.world, *rig.renderer, kWidth, kHeight, 10.0f, view, options);
        rig.renderer->Finish(); // the whole frame, not only its submission
    };
    frame(); // warm: targets, buffers and batch storage reach their steady size
    const std::uint64_t allocsBefore = alloc_counter::Count();
    for (auto _ : state)
    {
        frame();
    }
    ReportDraws(state, *rig.renderer);
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_counter::Count() - allocsBefore) / static_cast<double>(state.iterations());
    rig.renderer->SetPerObjectDraws(false);
}

// The full board and an alternative in turns, frame for frame; reports both and their ratio.
void RunPair(benchmark::State& state, const engine::DrawListOptions& options, bool perObject)
{
    Rig& rig = GetRig();
    if (!rig.error.empty())
    {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    app::FrameDrawer drawer(*rig.font);
    const engine::RenderView view = app::DemoOverviewView(static_cast<float>(kWidth) / kHeight, kSide);
    auto full = [&]
    {
        drawer.Draw(*rig.world, *rig.renderer, kWidth, kHeight, 10.0f, view);
        rig.renderer->Finish();
    };
    auto other = [&]
    {
        rig.renderer->SetPerObjectDraws(perObject);
        drawer.Draw(*rig.world, *rig.renderer, kWidth, kHeight, 10.0f, view, options);
        rig.renderer->Finish();
        rig.renderer->SetPerObjectDraws(false);
    };
    full();
    other();
    PairTimer timer;
    for (auto _ : state)
    {
        timer.TimeFirst(full);
        timer.TimeSecond(other);
    }
    ReportDraws(state, *rig.renderer);
    state.counters["full_board_ms"] = timer.FirstNs() * 1e-6;
    state.counters["alternative_ms"] = timer.SecondNs() * 1e-6;
    state.counters["full_over_alternative"] = timer.Ratio();
}

void BM_RenderFrame_FullBoard(benchmark::State& state)
{
    RunFrames(state, {}, false);
}
void BM_RenderPair_TileTopsOnly(benchmark::State& state)
{
    engine::DrawListOptions o;
    o.tileTopsOnly = true;
    RunPair(state, o, false);
}
void BM_RenderPair_PerObject(benchmark::State& state)
{
    RunPair(state, {}, true);
}
void BM_RenderPair_NoFaceCulling(benchmark::State& state)
{
    engine::DrawListOptions o;
    o.cullHiddenFaces = false;
    RunPair(state, o, false);
}

// The CPU half alone: walking the renderers, neighbour culling and filling batches.
void BM_BuildDrawList(benchmark::State& state)
{
    Rig& rig = GetRig();
    if (!rig.render)
    {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    engine::DrawListBuilder builder;
    engine::DrawList list;
    builder.Build(*rig.render, list);
    const std::uint64_t before = alloc_counter::Count();
    for (auto _ : state)
    {
        builder.Build(*rig.render, list);
        benchmark::DoNotOptimize(list.InstanceCount());
    }
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_counter::Count() - before) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RenderFrame_FullBoard)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RenderPair_TileTopsOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RenderPair_PerObject)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RenderPair_NoFaceCulling)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
