// The shipped game rendered mid-match as the desktop draws it: the autoplay bot takes the
// player through the menus into the largest level and plays; from 10 s into the match each
// iteration is one whole frame (the bot's input, the world's tick, the draw list, the UI
// painted, the GL frame and a wait for the GPU) at 540×960 and at 1080×1920 (and a wide
// 1280×720 window), Medium quality.
// A fixed number of frames, so that every run draws the same stretch of the same match.
//
// This file builds against the tree it sits in and against commit 660fc6f (tools/
// render-match.sh copies it there): the game is driven through what each has (the session and
// the desktop's frame drawer here, their forerunners there), the same steps on both; the pass
// split is reported where the renderer can time its passes.
#include "engine/gl/GlRenderer.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/text/FontAtlas.h"
#include "game/ui/Hud.h"

#if __has_include("game/session/GameSession.h")
#define GB_RENDER_MATCH_SESSION 1 // this tree: the one session type and the desktop's frame drawer
#include "app/desktop/FrameDrawer.h"
#include "app/headless/PilotScript.h"
#include "app/headless/ScriptRunner.h"
#include "game/session/GameSession.h"
#else // commit 660fc6f: the same steps from the pieces it had
#include "app/CurrentScreen.h"
#include "app/DesktopApp.h"
#include "app/LevelShortcut.h"
#include "app/UiPainter.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/flow/GameBoot.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

#ifdef GB_RENDER_MATCH_SESSION
// The game in a session with the bot on, the pilot script taking it to the level, each frame
// drawn by the desktop's frame drawer.
class Game
{
public:
    Game(int width, int height) : m_Session(GameSessionOptions{})
    {
        engine::World& world = m_Session.GetWorld();
        world.EmplaceService<engine::RenderWorld>();
        world.EmplaceService<engine::QualitySettings>();
        engine::Display::Of(world).SetSize(width, height);
        m_Session.SetAutoplay(true);
    }
    engine::World& World() { return m_Session.GetWorld(); }
    engine::Status Boot() { return m_Session.Boot(); }
    std::string ToLevel(int level, bool (*inBattle)(Game&))
    {
        const SessionScript script = PilotScript::ToLevel(level);
        ScriptRunner pilot(m_Session, script, [](const std::string&) {});
        for (int i = 0; i < 2000 && !inBattle(*this); ++i)
        {
            pilot.BeforeFrame();
            if (pilot.Failed())
            {
                return pilot.Error();
            }
            m_Session.Frame();
        }
        return {};
    }
    bool InBattle() const { return m_Session.Current<GameFlow::Hud>() != nullptr; }
    void Tick() { m_Session.Frame(); }
    void Draw(engine::GlRenderer& renderer, const engine::FontAtlas& font, int width, int height, float now)
    {
        if (!m_Drawer)
        {
            m_Drawer.emplace(font);
        }
        m_Drawer->Draw(World(), renderer, width, height, now);
    }
    std::size_t Instances() const { return m_Drawer ? m_Drawer->List().InstanceCount() : 0; }

private:
    GameSession m_Session;
    std::optional<app::FrameDrawer> m_Drawer;
};
#else
class Game
{
public:
    Game(int width, int height)
    {
        engine::WorldSettings settings;
        settings.echoLog = false;
        m_World = std::make_unique<engine::World>(settings);
        m_Render = &m_World->EmplaceService<engine::RenderWorld>();
        m_Quality = &m_World->EmplaceService<engine::QualitySettings>();
        engine::Display::Of(*m_World).SetSize(width, height);
    }
    engine::World& World() { return *m_World; }
    engine::Status Boot()
    {
        const engine::Status boot = GameFlow::GameBoot::Setup(*m_World);
        m_Bot.emplace(*m_World, AutoplaySettings{});
        return boot;
    }
    std::string ToLevel(int level, bool (*inBattle)(Game&))
    {
        app::LevelShortcut shortcut(level);
        for (int i = 0; i < 2000 && !inBattle(*this); ++i)
        {
            if (const engine::Status s = shortcut.BeforeFrame(*m_World); !s)
            {
                return s.Error();
            }
            Tick();
        }
        return {};
    }
    bool InBattle() const { return app::CurrentScreen<GameFlow::Hud>(*m_World) != nullptr; }
    void Tick()
    {
        m_Bot->BeforeFrame();
        m_World->Tick(1.0f / 60.0f);
    }
    void Draw(engine::GlRenderer& renderer, const engine::FontAtlas& font, int width, int height, float now)
    {
        if (!m_Painter)
        {
            m_Painter.emplace(font);
        }
        m_Builder.Build(*m_Render, m_List);
        m_Canvas.Begin(static_cast<float>(width), static_cast<float>(height));
        engine::UiSystem::Of(*m_World).BuildDrawList(m_Items);
        m_Painter->Paint(m_Items, m_Canvas, now);
        const engine::RenderView view =
            app::MainCameraView(*m_World, static_cast<float>(width) / static_cast<float>(height));
        renderer.RenderFrame(m_List, view, &m_Canvas, m_Quality->Effective(), width, height);
    }
    std::size_t Instances() const { return m_List.InstanceCount(); }

private:
    std::unique_ptr<engine::World> m_World;
    engine::RenderWorld* m_Render = nullptr;
    engine::QualitySettings* m_Quality = nullptr;
    std::optional<AutoplayBot> m_Bot;
    engine::DrawListBuilder m_Builder;
    engine::DrawList m_List;
    engine::Canvas2D m_Canvas;
    std::optional<app::UiPainter> m_Painter;
    std::vector<engine::UiDrawItem> m_Items;
};
#endif

// One match in its own game and renderer, at one picture size.
struct Match
{
    int width;
    int height;
    Game game;
    std::unique_ptr<engine::GlRenderer> renderer;
    float now = 0.0f;
    std::string error;

    Match(int w, int h) : width(w), height(h), game(w, h)
    {
        Window& win = GetWindow();
        if (!win.error.empty())
        {
            error = win.error;
            return;
        }
        auto r = engine::GlRenderer::Create(game.World().FindService<engine::RenderWorld>()->Meshes(), *win.font);
        if (!r)
        {
            error = r.Error();
            return;
        }
        renderer = std::move(r.Value());
        if (const engine::Status boot = game.Boot(); !boot)
        {
            error = boot.Error();
            return;
        }
        error = game.ToLevel(kLevel, [](Game& g) { return g.InBattle(); });
        if (error.empty() && !game.InBattle())
        {
            error = "the game did not reach the battle";
        }
        for (int i = 0; error.empty() && i < kWarmFrames; ++i)
        {
            Tick();
        }
    }

    void Tick()
    {
        game.Tick();
        now += 1.0f / 60.0f;
    }

    void Frame()
    {
        Tick();
        game.Draw(*renderer, *GetWindow().font, width, height, now);
        renderer->Finish();
    }
};

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The pass split, where the renderer can time its passes (the tree this file sits in).
template <typename Renderer>
void ReportPasses(benchmark::State& state, Match& match, Renderer& renderer)
{
    if constexpr (requires { renderer.SetPassTiming(true); })
    {
        constexpr int kSplitFrames = 60;
        double shadow = 0, scene = 0, resolve = 0, canvas = 0;
        double minLit = 1e9, minShadow = 1e9, minUi = 1e9;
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
            minLit = std::min(minLit, s.sceneMs);
            minShadow = std::min(minShadow, s.shadowMs);
            minUi = std::min(minUi, s.canvasMs);
            redraws += s.stillShadowsRedrawn ? 1 : 0;
        }
        renderer.SetPassTiming(false);
        const double total = shadow + scene + resolve + canvas;
        state.counters["shadow_pct"] = 100.0 * shadow / total;
        state.counters["lit_pct"] = 100.0 * scene / total;
        state.counters["resolve_pct"] = 100.0 * resolve / total;
        state.counters["ui_pct"] = 100.0 * canvas / total;
        // The least time of each pass over those frames: on a loaded machine, steadier than the
        // shares (the frames barely differ, the waits for cores do).
        state.counters["shadow_min_ms"] = minShadow;
        state.counters["lit_min_ms"] = minLit;
        state.counters["ui_min_ms"] = minUi;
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
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state)
    {
        match.Frame();
    }
    // CPU time of every thread (the rasteriser's too) a frame: steadier than the wall time on a
    // machine that other work loads, where a frame waits for cores.
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    const auto& s = match.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = static_cast<double>(match.game.Instances());
    ReportPasses(state, match, *match.renderer);
    // For looking at: GB_RENDER_MATCH_SHOT=PREFIX writes the last frame to PREFIX-WxH.png.
    if (const char* prefix = std::getenv("GB_RENDER_MATCH_SHOT"); prefix && *prefix)
    {
        const std::string file = std::string(prefix) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        if (const auto written = match.renderer->ReadFinal().WritePng(file); !written)
        {
            state.SkipWithError(written.Error().c_str());
        }
    }
}

BENCHMARK(BM_RenderMatch)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Args({1280, 720}) // a wide window, for the look
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
