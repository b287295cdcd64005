// The shipped game rendered mid-match as the desktop draws it: the autoplay bot takes the
// player through the menus into the largest level and plays; from 10 s into the match each
// iteration is one whole frame (the bot's input, the world's tick, the draw list, the UI
// painted, the GL frame and a wait for the GPU) at 540×960 and at 1080×1920, Medium quality.
// A fixed number of frames, so that every run draws the same stretch of the same match.
//
// This file builds against the tree it sits in and against commit 660fc6f (tools/
// render-compare.sh copies it there), so it uses only what both offer: the pass split is
// reported where the renderer can time its passes.
#include "engine/gl/GlRenderer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameBoot.h"
#include "game/ui/Hud.h"

#include "app/CurrentScreen.h"
#include "app/DesktopApp.h"
#include "app/LevelShortcut.h"
#include "app/UiPainter.h"

#if __has_include("game/bot/AutoplayBot.h")
#include "game/bot/AutoplayBot.h"
#else
#include "game/autoplay/AutoplayBot.h"
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr int kLevel = 4;
constexpr int kWarmFrames = 600; // into the match before timing starts
constexpr int kTimedFrames = 240;

// A window (hidden; its size does not matter, frames go to off-screen targets) and the font.
struct Window
{
    std::unique_ptr<engine::PlatformWindow> window;
    std::unique_ptr<engine::FontAtlas> font;
    std::string error;

    Window()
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
        if (!path)
        {
            error = path.Error();
            return;
        }
        auto f = engine::FontAtlas::Load(path.Value());
        if (!f)
        {
            error = f.Error();
            return;
        }
        font = std::move(f.Value());
        std::fprintf(stderr, "render match bench on: %s\n", window->RendererName().c_str());
    }
};

Window& GetWindow()
{
    static Window w;
    return w;
}

// One match in its own world and renderer, at one picture size.
struct Match
{
    int width;
    int height;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::RenderWorld* render = nullptr;
    engine::QualitySettings* quality = nullptr;
    std::optional<AutoplayBot> bot;
    engine::DrawListBuilder builder;
    engine::DrawList list;
    engine::Canvas2D canvas;
    std::optional<app::UiPainter> painter;
    std::vector<engine::UiDrawItem> items;
    float now = 0.0f;
    std::string error;

    Match(int w, int h) : width(w), height(h)
    {
        Window& win = GetWindow();
        if (!win.error.empty())
        {
            error = win.error;
            return;
        }
        engine::WorldSettings settings;
        settings.echoLog = false;
        world = std::make_unique<engine::World>(settings);
        render = &world->EmplaceService<engine::RenderWorld>();
        quality = &world->EmplaceService<engine::QualitySettings>();
        auto r = engine::GlRenderer::Create(render->Meshes(), *win.font);
        if (!r)
        {
            error = r.Error();
            return;
        }
        renderer = std::move(r.Value());
        painter.emplace(*win.font);
        engine::Display::Of(*world).SetSize(width, height);
        if (const engine::Status boot = GameFlow::GameBoot::Setup(*world); !boot)
        {
            error = boot.Error();
            return;
        }
        bot.emplace(*world, AutoplaySettings{});
        error = ReachBattle();
    }

    std::string ReachBattle()
    {
        app::LevelShortcut shortcut(kLevel);
        for (int i = 0; i < 2000 && !InBattle(); ++i)
        {
            if (const engine::Status s = shortcut.BeforeFrame(*world); !s)
            {
                return s.Error();
            }
            Tick();
        }
        if (!InBattle())
        {
            return "the game did not reach the battle";
        }
        for (int i = 0; i < kWarmFrames; ++i)
        {
            Tick();
        }
        return {};
    }

    bool InBattle() const { return app::CurrentScreen<GameFlow::Hud>(*world) != nullptr; }

    void Tick()
    {
        bot->BeforeFrame();
        world->Tick(1.0f / 60.0f);
        now += 1.0f / 60.0f;
    }

    void Frame()
    {
        Tick();
        builder.Build(*render, list);
        canvas.Begin(static_cast<float>(width), static_cast<float>(height));
        engine::UiSystem::Of(*world).BuildDrawList(items);
        painter->Paint(items, canvas, now);
        const engine::RenderView view =
            app::MainCameraView(*world, static_cast<float>(width) / static_cast<float>(height));
        renderer->RenderFrame(list, view, &canvas, quality->Effective(), width, height);
        renderer->Finish();
    }
};

// The pass split, where the renderer can time its passes (the tree this file sits in).
template <typename Renderer>
void ReportPasses(benchmark::State& state, Match& match, Renderer& renderer)
{
    if constexpr (requires { renderer.SetPassTiming(true); })
    {
        constexpr int kSplitFrames = 60;
        double shadow = 0, scene = 0, resolve = 0, canvas = 0;
        int redraws = 0;
        renderer.SetPassTiming(true);
        for (int i = 0; i < kSplitFrames; ++i)
        {
            match.Frame();
            const auto& s = renderer.Stats();
            shadow += s.shadowMs;
            scene += s.sceneMs;
            resolve += s.resolveMs;
            canvas += s.canvasMs;
            redraws += s.stillShadowsRedrawn ? 1 : 0;
        }
        renderer.SetPassTiming(false);
        const double total = shadow + scene + resolve + canvas;
        state.counters["shadow_pct"] = 100.0 * shadow / total;
        state.counters["lit_pct"] = 100.0 * scene / total;
        state.counters["resolve_pct"] = 100.0 * resolve / total;
        state.counters["ui_pct"] = 100.0 * canvas / total;
        state.counters["still_redraw_pct"] = 100.0 * redraws / kSplitFrames;
        state.counters["ui_draws"] = renderer.Stats().canvasDrawCalls;
    }
}

void BM_RenderMatch(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    Match match(w, h);
    if (!match.error.empty())
    {
        state.SkipWithError(match.error.c_str());
        return;
    }
    match.Frame(); // targets and buffers reach their size
    for (auto _ : state)
    {
        match.Frame();
    }
    const auto& s = match.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = static_cast<double>(match.list.InstanceCount());
    ReportPasses(state, match, *match.renderer);
}

BENCHMARK(BM_RenderMatch)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
