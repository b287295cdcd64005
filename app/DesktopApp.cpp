/*
 * Opens a window, builds the world with its services and content, and runs the frame loop until
 * the window closes or a screenshot is written. Each frame hands window events to the input bridge
 * and the world, lets the level shortcut and the bot act, ticks the world, and then turns scene
 * and UI into one picture through the draw list and the canvas. A capture follows the same path in
 * a hidden window, but with a fixed time step and with drawing only near the end. Set-up order
 * matters: window, then world, then renderer, then stores, sound and content.
 */
#include "app/DesktopApp.h"

#include "app/BackKey.h"
#include "app/CurrentScreen.h"
#include "app/DemoScene.h"
#include "app/DemoUi.h"
#include "app/InputBridge.h"
#include "app/LevelShortcut.h"
#include "app/UiPainter.h"
#include "app/icon/IconArt.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/mixer/MixerAudioBackend.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "engine/text/FontAtlas.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/flow/GameBoot.h"
#include "game/ui/View.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{

namespace
{
// Slightly less than a 60 Hz frame (16.1 ms against 16.7), so that a working 60 Hz vsync, not this
// wait, sets the pace.
constexpr double kFrameSeconds = 1.0 / 62.0;
constexpr int kCaptureDrawnFrames = 30;

int Fail(const std::string& what)
{
    std::fprintf(stderr, "groundbreak: %s\n", what.c_str());
    return 1;
}

// Moves each colour channel the share t of its way to 1 and keeps alpha: 0.4 with t = 0.65 becomes
// 0.79.
engine::Color Lighten(engine::Color c, float t)
{
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// " showing <screen>" for the game's current screen, so a screenshot says what it shows.
std::string ShownScreen(engine::World& world)
{
    const GameFlow::View* view = CurrentScreen<GameFlow::View>(world);
    return view ? " showing " + view->GetSceneObject().GetName() : std::string();
}

// The world's content: the renderer's test field, or the game itself.
engine::Status SetUpContent(engine::World& world, const AppOptions& options)
{
    if (options.demo)
    {
        engine::ConstructionScope scope(world);
        engine::Scene& scene = world.Scenes().CreateScene("Demo");
        BuildDemoScene(scene);
        BuildDemoUi(scene);
        return engine::Status::Ok();
    }
    GameFlow::GameBootOptions boot;
    // The publisher stand-in keeps its notes next to the saves.
    std::optional<std::filesystem::path> explicitDir;
    if (!options.dataDir.empty())
    {
        explicitDir = options.dataDir;
    }
    // A folder that cannot be resolved is no error here: the game boots with dataDirectory left as
    // it was.
    if (auto dir = engine::DataDirectory::Resolve(explicitDir))
    {
        boot.dataDirectory = dir.Value();
    }
    return GameFlow::GameBoot::Setup(world, boot);
}
} // namespace

engine::RenderView MainCameraView(engine::World& world, float aspect)
{
    engine::Camera* cam = engine::Camera::Main(world);
    if (!cam)
    {
        return DemoBattleView(aspect);
    }
    engine::RenderView v;
    v.view = cam->GetViewMatrix();
    v.projection = cam->GetProjectionMatrix();
    v.eye = cam->GetTransform().GetPosition();
    v.backgroundTop = cam->GetBackgroundColor();
    v.backgroundBottom = Lighten(cam->GetBackgroundColor(), 0.65f);
    return v;
}

int RunDesktop(const AppOptions& options)
{
    const bool capture = !options.screenshot.empty();
    auto fontPath = engine::FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
    if (!fontPath)
    {
        return Fail(fontPath.Error());
    }
    auto font = engine::FontAtlas::Load(fontPath.Value());
    if (!font)
    {
        return Fail(font.Error());
    }
    engine::WindowSettings ws;
    ws.hidden = capture;
    ws.vsync = !capture;
    ws.appId = IconArt::kDesktopId;
    ws.icon = IconArt::ForWindow(128);
    auto window = engine::PlatformWindow::Create(ws);
    if (!window)
    {
        return Fail(window.Error());
    }

    engine::WorldSettings settings;
    settings.seed = options.seed;
    engine::World world(settings);
    auto& render = world.EmplaceService<engine::RenderWorld>();
    auto& quality = world.EmplaceService<engine::QualitySettings>();
    // Needs the window's GL context, so it comes after the window. Being declared later than the
    // window, the font and the world, it is also destroyed before them, while the meshes and atlas
    // it was given still exist.
    auto renderer = engine::GlRenderer::Create(render.Meshes(), *font.Value());
    if (!renderer)
    {
        return Fail(renderer.Error());
    }
    world.GetLog().Info("renderer: " + window.Value()->RendererName());

    engine::StoreOptions store;
    if (!options.dataDir.empty())
    {
        store.dataDirectory = options.dataDir;
    }
    engine::StoreService::OpenPersistent(world, store);
    auto& input = engine::InputSystem::Of(world);
    auto& ui = engine::UiSystem::Of(world);
    auto& display = engine::Display::Of(world);
    display.SetSize(window.Value()->DrawableWidth(), window.Value()->DrawableHeight());
    // Missing sound only logs a warning, unlike a missing font, window or renderer, which ends the
    // run.
    if (auto mixer = engine::MixerAudioBackend::Create())
    {
        engine::AudioSystem::Of(world).SetBackend(std::move(mixer.Value()));
    }
    else
    {
        world.GetLog().Warning("no sound: " + mixer.Error());
    }
    if (const engine::Status content = SetUpContent(world, options); !content)
    {
        return Fail(content.Error());
    }
    BackKey back;
    std::optional<AutoplayBot> bot;
    // The demo scene has no game in it, so the bot, the level shortcut and the back key are left
    // out.
    if (options.autoplay && !options.demo)
    {
        AutoplaySettings play;
        play.seed = options.seed;
        play.skill = options.skill;
        bot.emplace(world, play);
    }
    std::optional<LevelShortcut> shortcut;
    if (options.level && !options.demo)
    {
        shortcut.emplace(*options.level);
    }
    InputBridge bridge(input);
    UiPainter painter(*font.Value());
    std::vector<engine::UiDrawItem> items;

    engine::DrawListBuilder builder;
    engine::DrawList list;
    engine::Canvas2D canvas;
    std::vector<engine::PlatformEvent> events;
    // Read just before the loop, so the time spent on set-up does not count towards the first
    // frame.
    double last = window.Value()->Seconds();
    bool running = true;
    int frame = 0;
    while (running)
    {
        events.clear();
        window.Value()->PollEvents(events);
        for (const engine::PlatformEvent& e : events)
        {
            // Each event goes to the bridge first, with the display size from the previous frame
            // or from set-up, as the new size is only read after this loop.
            bridge.Feed(e, static_cast<float>(display.GetWidth()), static_cast<float>(display.GetHeight()));
            if (e.type == engine::PlatformEventType::Quit)
            {
                running = false;
            }
            else if (e.type == engine::PlatformEventType::FocusLost ||
                     e.type == engine::PlatformEventType::FocusGained)
            {
                world.NotifyApplicationFocus(e.type == engine::PlatformEventType::FocusGained);
            }
            else if (e.type == engine::PlatformEventType::Minimized ||
                     e.type == engine::PlatformEventType::Restored)
            {
                world.NotifyApplicationPause(e.type == engine::PlatformEventType::Minimized);
            }
        }
        const double now = window.Value()->Seconds();
        // A capture steps exactly 1/60 s however long a frame takes, so 60 frames are one second
        // of game time. On screen a stall is cut to 0.1 s, so a 3 s hang does not make the world
        // jump, and a clock going backwards counts as 0.
        const float dt = capture ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        const int w = window.Value()->DrawableWidth();
        const int h = window.Value()->DrawableHeight();
        display.SetSize(w, h);
        if (shortcut && !shortcut->Done())
        {
            // Both the shortcut and the bot act before the tick, so that what they do is in place
            // when the world advances.
            if (const engine::Status chosen = shortcut->BeforeFrame(world); !chosen)
            {
                std::fprintf(stderr, "groundbreak: %s\n", chosen.Error().c_str());
                GameFlow::GameBoot::Quit(world);
                // 2 sets a failed level choice apart from the other failures, which return 1.
                return 2;
            }
        }
        if (bot)
        {
            bot->BeforeFrame();
        }
        world.Tick(dt);
        if (!options.demo)
        {
            back.AfterFrame(world);
        }

        ++frame;
        // A capture runs its frames as fast as the machine allows and draws only the last few
        // (enough for a screen's fade-in), so reaching a late screen does not cost a render
        // per frame.
        if (capture && frame + kCaptureDrawnFrames <= options.frames)
        {
            continue;
        }
        builder.Build(render, list);
        canvas.Begin(static_cast<float>(w), static_cast<float>(h));
        ui.BuildDrawList(items);
        // A capture takes the UI's time from the frame number, frame 60 being 1.0 s, so the
        // picture does not depend on the machine's speed.
        painter.Paint(items, canvas, capture ? static_cast<float>(frame) / 60.0f : static_cast<float>(now));
        // max(h, 1) avoids a division by zero when the window reports a height of 0, as it may
        // while minimised.
        const engine::RenderView view =
            MainCameraView(world, static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
        renderer.Value()->RenderFrame(list, view, &canvas, quality.Effective(), w, h);
        if (capture && frame >= options.frames)
        {
            const engine::Bitmap img = renderer.Value()->ReadFinal();
            if (auto written = img.WritePng(options.screenshot); !written)
            {
                return Fail(written.Error());
            }
            const engine::RenderStats& s = renderer.Value()->Stats();
            std::printf("groundbreak: wrote %s (%dx%d, %d draw calls, %lld triangles)%s\n",
                        options.screenshot.c_str(), img.width, img.height, s.drawCalls,
                        static_cast<long long>(s.triangles), ShownScreen(world).c_str());
            break;
        }
        if (capture)
        {
            continue;
        }
        renderer.Value()->Present();
        window.Value()->SwapBuffers();
        // Without vsync (virtual displays, some drivers) the loop would spin: cap it near 60 Hz.
        window.Value()->WaitUntil(now + kFrameSeconds);
    }
    // Closing the window, SIGINT and SIGTERM all end here: every scene is torn down, so each
    // manager's OnDisable stores what it holds.
    GameFlow::GameBoot::Quit(world);
    return 0;
}

} // namespace app
