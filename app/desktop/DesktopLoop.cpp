#include "app/desktop/DesktopLoop.h"

#include "app/desktop/DemoScene.h"
#include "app/desktop/DemoUi.h"
#include "app/headless/PilotScript.h"
#include "app/icon/IconArt.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gl/GlRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/mixer/MixerAudioBackend.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/Display.h"
#include "engine/scene/World.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/StoreService.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/ui/UiSystem.h"
#include "game/save/SaveManager.h"
#include "game/save/WindowPrefs.h"
#include "game/ui/UIManager.h"
#include "game/ui/View.h"

#include <algorithm>
#include <cstdio>
#include <future>

namespace app
{

namespace
{
constexpr double kFrameSeconds = 1.0 / 62.0;
constexpr int kCaptureDrawnFrames = 30;

// The session on the real saves of --data-dir (or the XDG data folder). The publisher stand-in's
// notes are nothing the game reads back: beside the saves of a named folder, else in the XDG
// cache folder, so clearing caches never touches progress.
GameSessionOptions SessionOptions(const AppOptions& options)
{
    GameSessionOptions session;
    session.seed = options.seed;
    session.skill = options.skill;
    session.saves = SessionSaves::Persistent;
    std::optional<std::filesystem::path> named;
    if (!options.dataDir.empty())
    {
        named = options.dataDir;
        session.saveDirectory = named;
    }
    if (auto dir = named ? engine::DataDirectory::Resolve(named) : engine::DataDirectory::ResolveCache())
    {
        session.notesDirectory = dir.Value();
    }
    return session;
}

bool QuitRequested(GameSession& session)
{
    const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(session.GetWorld());
    return ui && ui->QuitRequested();
}

// " showing <screen>" for the game's current screen, so a screenshot says what it shows.
std::string ShownScreen(const GameSession& session)
{
    const GameFlow::View* view = session.CurrentView();
    return view ? " showing " + view->GetSceneObject().GetName() : std::string();
}
} // namespace

DesktopLoop::DesktopLoop(const AppOptions& options) : m_Options(options) {}

DesktopLoop::~DesktopLoop()
{
    // The pilot borrows the session; the renderer's GL objects go before the window's context.
    m_Pilot.reset();
    m_Session.reset();
    m_Renderer.reset();
}

engine::Result<std::unique_ptr<DesktopLoop>> DesktopLoop::Create(const AppOptions& options)
{
    using R = engine::Result<std::unique_ptr<DesktopLoop>>;
    std::unique_ptr<DesktopLoop> loop(new DesktopLoop(options));
    if (const engine::Status opened = loop->Open(); !opened)
    {
        return R::Fail(opened.Error());
    }
    if (const engine::Status booted = loop->BootContent(); !booted)
    {
        return R::Fail(booted.Error());
    }
    return R::Ok(std::move(loop));
}

// The window, the font, the session's world with the window's services, the renderer. While the
// window opens (its GL driver loading on a thread of its own), the icon is drawn and the font
// found and loaded on threads of their own; the app id goes into the environment before any of
// them runs.
engine::Status DesktopLoop::Open()
{
    engine::PlatformWindow::ClaimAppId(IconArt::kDesktopId);
    std::future<engine::WindowIcon> icon = std::async(std::launch::async, [] { return IconArt::ForWindow(128); });
    // The baked atlas is kept in the cache folder: later starts read it instead of baking.
    std::future<engine::Result<std::unique_ptr<engine::FontAtlas>>> font = std::async(
        std::launch::async, [cache = engine::FontAtlasCache::DefaultFolder()]
        {
            auto fontPath = engine::FontAtlas::FindFontFile("DejaVuSans-Bold.ttf");
            return fontPath ? engine::FontAtlas::Load(fontPath.Value(), 48.0f, cache)
                            : engine::Result<std::unique_ptr<engine::FontAtlas>>::Fail(fontPath.Error());
        });
    const bool capture = !m_Options.screenshot.empty();
    engine::WindowSettings ws;
    // Hidden until the saves say where it goes (and for good when it only takes a picture).
    ws.hidden = true;
    ws.vsync = !capture;
    if (m_Options.width > 0)
    {
        ws.width = m_Options.width;
        ws.height = m_Options.height;
    }
    ws.appId = IconArt::kDesktopId;
    ws.icon = icon.get();
    auto window = engine::PlatformWindow::Create(ws);
    if (!window)
    {
        return engine::Status::Fail(window.Error());
    }
    m_Window = std::move(window.Value());
    auto loaded = font.get();
    if (!loaded)
    {
        return engine::Status::Fail(loaded.Error());
    }
    m_Font = std::move(loaded.Value());
    m_Session = std::make_unique<GameSession>(SessionOptions(m_Options));
    engine::World& world = m_Session->GetWorld();
    auto& render = world.EmplaceService<engine::RenderWorld>();
    world.EmplaceService<engine::QualitySettings>();
    auto renderer = engine::GlRenderer::Create(render.Meshes(), *m_Font);
    if (!renderer)
    {
        return engine::Status::Fail(renderer.Error());
    }
    m_Renderer = std::move(renderer.Value());
    m_Drawer = std::make_unique<FrameDrawer>(*m_Font);
    world.GetLog().Info("renderer: " + m_Window->RendererName());
    if (!m_Font->CacheNote().empty())
    {
        world.GetLog().Warning(m_Font->CacheNote());
    }
    m_Bridge.emplace(engine::InputSystem::Of(world));
    engine::UiSystem::Of(world);
    engine::Display::Of(world).SetSize(m_Window->DrawableWidth(), m_Window->DrawableHeight());
    return engine::Status::Ok();
}

// Sound opens once the first frame is on screen: loading the mixer library, opening the device
// and synthesising the clips then take nothing from the start, and nothing plays that early
// (the music begins with the main menu, after the splash). Without a sound device, or without
// the mixer library, the game plays on silently and says so in one line; the audio libraries'
// own reasons go to the log's history, not the terminal.
void DesktopLoop::OpenSound(engine::World& world)
{
    m_SoundOpened = true;
    auto mixer = engine::MixerAudioBackend::Create();
    if (mixer)
    {
        engine::AudioSystem& audio = engine::AudioSystem::Of(world);
        if (audio.VoiceCount() > 0)
        {
            world.GetLog().Warning("sound: " + std::to_string(audio.VoiceCount()) +
                                   " voices began before the sound opened and stay silent");
        }
        audio.SetBackend(std::move(mixer.Value()));
        return;
    }
    world.GetLog().Info("sound: " + mixer.Error());
    const std::string& why = mixer.Error();
    if (why.rfind(engine::MixerAudioBackend::kNoDevice, 0) == 0)
    {
        std::fprintf(stderr, "groundbreak: %s: playing silently\n",
                     std::string(engine::MixerAudioBackend::kNoDevice).c_str());
    }
    else
    {
        std::fprintf(stderr, "groundbreak: no sound (%s): playing silently\n", why.c_str());
    }
}

// The game on its saves, or the renderer's test field; then the window takes its place.
engine::Status DesktopLoop::BootContent()
{
    engine::Status booted = engine::Status::Ok();
    if (m_Options.demo)
    {
        engine::World& world = m_Session->GetWorld();
        engine::ConstructionScope scope(world);
        engine::Scene& scene = world.Scenes().CreateScene("Demo");
        BuildDemoScene(scene);
        BuildDemoUi(scene);
    }
    else
    {
        booted = m_Session->Boot();
    }
    if (booted)
    {
        PlaceWindow();
    }
    return booted;
}

// --size is taken as given; else the stored size when it still fits the display, else the
// largest 9:16 portrait window that does; the stored place when it lies on the display.
void DesktopLoop::PlaceWindow()
{
    const bool capture = !m_Options.screenshot.empty();
    const GameFlow::WindowPrefs prefs =
        GameFlow::WindowPrefs::Read(engine::StoreService::Of(m_Session->GetWorld()).Store());
    if (m_Options.width == 0)
    {
        const engine::ScreenArea usable = m_Window->UsableArea();
        const engine::WindowBorders borders = m_Window->Borders();
        int width = 0;
        int height = 0;
        engine::FitPortrait(usable, borders, 9, 16, engine::PlatformWindow::kMinimumWidth, width, height);
        if (prefs.width && *prefs.width + borders.left + borders.right <= usable.width &&
            *prefs.height + borders.top + borders.bottom <= usable.height)
        {
            width = *prefs.width;
            height = *prefs.height;
        }
        m_Window->SetSize(width, height);
        const bool placed = prefs.x && *prefs.x >= usable.x && *prefs.y >= usable.y &&
                            *prefs.x + width <= usable.x + usable.width &&
                            *prefs.y + height <= usable.y + usable.height;
        placed ? m_Window->SetPosition(*prefs.x, *prefs.y) : m_Window->Centre();
    }
    if (!capture)
    {
        m_Window->Show();
    }
    FollowFullscreen();
}

// What the player left: the window's size and place (not while fullscreen, which has neither
// of its own) and whether it filled the screen. A picture run or a --size run leaves them.
void DesktopLoop::StoreWindow()
{
    if (!m_Options.screenshot.empty() || m_Options.width > 0 || m_Options.demo)
    {
        return;
    }
    GameFlow::WindowPrefs prefs =
        GameFlow::WindowPrefs::Read(engine::StoreService::Of(m_Session->GetWorld()).Store());
    prefs.fullscreen = m_Window->IsFullscreen();
    if (!prefs.fullscreen)
    {
        const engine::ScreenArea area = m_Window->ClientArea();
        prefs.width = area.width;
        prefs.height = area.height;
        prefs.x = area.x;
        prefs.y = area.y;
    }
    if (const engine::Status stored = prefs.Write(engine::StoreService::Of(m_Session->GetWorld()).Store());
        !stored)
    {
        m_Session->GetWorld().GetLog().Error("the window's size and place not stored: " + stored.Error());
    }
}

// The fullscreen setting (the settings switch, F11) is the game's; the window follows it.
void DesktopLoop::FollowFullscreen()
{
    if (GameFlow::SaveManager* save = GameFlow::SaveManager::Instance(m_Session->GetWorld()))
    {
        m_Window->SetFullscreen(save->Fullscreen());
        save->FullscreenChanged.Connect<&DesktopLoop::OnFullscreenChanged>(this);
        m_FullscreenSource = save;
    }
}

void DesktopLoop::OnFullscreenChanged(bool fullscreen)
{
    m_Window->SetFullscreen(fullscreen);
}

void DesktopLoop::QuitSession()
{
    if (GameFlow::SaveManager* save = m_FullscreenSource.Get())
    {
        save->FullscreenChanged.Disconnect<&DesktopLoop::OnFullscreenChanged>(this);
    }
    m_Session->Quit();
}

void DesktopLoop::StartPilot(SessionScript script)
{
    m_PilotScript = std::move(script);
    m_Pilot.emplace(*m_Session, m_PilotScript,
                    [](const std::string& text) { std::fputs(text.c_str(), stdout); });
}

bool DesktopLoop::PollEvents()
{
    engine::World& world = m_Session->GetWorld();
    const engine::Display& display = engine::Display::Of(world);
    m_Events.clear();
    m_Window->PollEvents(m_Events);
    bool running = true;
    for (const engine::PlatformEvent& e : m_Events)
    {
        m_Bridge->Feed(e, static_cast<float>(display.GetHeight()));
        switch (e.type)
        {
        case engine::PlatformEventType::Quit:
            running = false;
            break;
        case engine::PlatformEventType::FocusLost:
        case engine::PlatformEventType::FocusGained:
            world.NotifyApplicationFocus(e.type == engine::PlatformEventType::FocusGained);
            break;
        case engine::PlatformEventType::Minimized:
        case engine::PlatformEventType::Restored:
            world.NotifyApplicationPause(e.type == engine::PlatformEventType::Minimized);
            break;
        default:
            break;
        }
    }
    return running;
}

// The pilot's step before the frame; a round of autoplay that ended begins the next (on the
// level the saves are at); a pilot whose step failed says why and leaves the game to the player.
void DesktopLoop::StepPilot()
{
    if (!m_Pilot)
    {
        return;
    }
    m_Pilot->BeforeFrame();
    if (m_Pilot->Failed())
    {
        std::fprintf(stderr, "groundbreak: %s\n", m_Pilot->Error().c_str());
        m_Pilot.reset();
    }
    else if (m_Pilot->Done())
    {
        m_Pilot.reset();
        if (m_Options.autoplay)
        {
            StartPilot(PilotScript::WindowRound(std::nullopt));
        }
    }
}

void DesktopLoop::Step(float seconds)
{
    engine::World& world = m_Session->GetWorld();
    engine::Display::Of(world).SetSize(m_Window->DrawableWidth(), m_Window->DrawableHeight());
    StepPilot();
    m_Session->Frame(seconds);
    m_Bridge->AfterFrame(world);
    ++m_Frame;
}

void DesktopLoop::Draw(float now)
{
    m_Drawer->Draw(m_Session->GetWorld(), *m_Renderer, m_Window->DrawableWidth(), m_Window->DrawableHeight(),
                   now);
}

engine::Status DesktopLoop::Capture()
{
    const engine::Bitmap img = m_Renderer->ReadFinal();
    if (auto written = img.WritePng(m_Options.screenshot); !written)
    {
        return engine::Status::Fail(written.Error());
    }
    const engine::RenderStats& s = m_Renderer->Stats();
    std::printf("groundbreak: wrote %s (%dx%d, %d draw calls, %lld triangles)%s\n",
                m_Options.screenshot.c_str(), img.width, img.height, s.drawCalls,
                static_cast<long long>(s.triangles), ShownScreen(*m_Session).c_str());
    return engine::Status::Ok();
}

int DesktopLoop::Run()
{
    if (const engine::Status level = PilotScript::CheckLevel(*m_Session, m_Options.level); !level)
    {
        // A command-line mistake: said before anything is played.
        std::fprintf(stderr, "groundbreak: %s\n", level.Error().c_str());
        QuitSession();
        return 2;
    }
    // With --level or --autoplay, the pilot takes the game through the menus.
    if (m_Options.autoplay && !m_Options.demo)
    {
        StartPilot(PilotScript::WindowRound(m_Options.level));
    }
    else if (m_Options.level)
    {
        StartPilot(PilotScript::ToLevel(*m_Options.level));
    }
    else if (!m_Options.pilot.empty())
    {
        auto script = SessionScript::Load(m_Options.pilot);
        if (!script)
        {
            std::fprintf(stderr, "groundbreak: %s\n", script.Error().c_str());
            QuitSession();
            return 1;
        }
        StartPilot(std::move(script.Value()));
    }
    const bool capture = !m_Options.screenshot.empty();
    double last = m_Window->Seconds();
    // A pilot's quit step ends the session itself.
    while (PollEvents() && !QuitRequested(*m_Session) && !m_Session->HasQuit())
    {
        if (m_Frame > 0 && !m_SoundOpened)
        {
            OpenSound(m_Session->GetWorld());
            if (const engine::Status pads = m_Window->OpenPads(); !pads)
            {
                m_Session->GetWorld().GetLog().Warning(pads.Error());
            }
        }
        const double now = m_Window->Seconds();
        Step(capture ? 1.0f / 60.0f : static_cast<float>(std::clamp(now - last, 0.0, 0.1)));
        last = now;
        if (!capture)
        {
            Draw(static_cast<float>(now));
            m_Renderer->Present();
            m_Window->SwapBuffers();
            // Without vsync (virtual displays, some drivers) the loop would spin: cap it near 60 Hz.
            m_Window->WaitUntil(now + kFrameSeconds);
            continue;
        }
        // A capture runs its frames as fast as the machine allows and draws only the last few
        // (enough for a screen's fade-in), so reaching a late screen does not cost a render a frame.
        if (m_Frame + kCaptureDrawnFrames > m_Options.frames)
        {
            Draw(static_cast<float>(m_Frame) / 60.0f);
        }
        if (m_Frame >= m_Options.frames)
        {
            const engine::Status shot = Capture();
            QuitSession();
            if (!shot)
            {
                std::fprintf(stderr, "groundbreak: %s\n", shot.Error().c_str());
                return 1;
            }
            return 0;
        }
    }
    // Closing the window, SIGINT, SIGTERM and the game's quit all end here: every scene is torn
    // down, so each manager's OnDisable stores what it holds.
    StoreWindow();
    QuitSession();
    return 0;
}

} // namespace app
