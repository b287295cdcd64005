#pragma once

#include "app/desktop/FrameDrawer.h"
#include "app/headless/CommandLine.h"
#include "app/headless/InputBridge.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/SessionScript.h"
#include "engine/core/Result.h"
#include "engine/platform/PlatformEvent.h"
#include "game/session/GameSession.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class FontAtlas;
class GlRenderer;
class PlatformWindow;
class World;
} // namespace engine

namespace GameFlow
{
class SaveManager;
} // namespace GameFlow

namespace app
{

/// The windowed game, one frame at a time: poll the window's events into the input, step the
/// session (the pilot's presses, the bot, the world, the presses the keys asked for), follow
/// the fullscreen setting, draw, and — when a screenshot was asked for — capture it. The game
/// itself is a GameSession on the real saves. The window opens hidden, takes its size and
/// place once the saves are read (the stored ones when they fit the display, else the
/// largest 9:16 window that fits; --size wins over both) and is shown; its size, place and
/// fullscreen state are stored when the game ends — by closing the window, SIGINT, SIGTERM
/// or the game's own quit. Ownership: owns the window, the renderer, the font, the session
/// and the pilot.
class DesktopLoop
{
public:
    /// Opens the window and the renderer and boots the game (or the renderer's test field);
    /// fails with what failed.
    static engine::Result<std::unique_ptr<DesktopLoop>> Create(const AppOptions& options);
    ~DesktopLoop();
    DesktopLoop(const DesktopLoop&) = delete;
    DesktopLoop& operator=(const DesktopLoop&) = delete;

    /// Runs until the window closes (or the screenshot is written); returns the exit code.
    int Run();

private:
    explicit DesktopLoop(const AppOptions& options);
    engine::Status Open();
    void OpenSound(engine::World& world);
    engine::Status BootContent();
    bool PollEvents();
    void PlaceWindow();
    void StoreWindow();
    void FollowFullscreen();
    void OnFullscreenChanged(bool fullscreen);
    void QuitSession();
    void Step(float seconds);
    void StartPilot(SessionScript script);
    void StepPilot();
    void Draw(float now);
    engine::Status Capture();

    AppOptions m_Options;
    std::unique_ptr<engine::FontAtlas> m_Font;
    std::unique_ptr<engine::PlatformWindow> m_Window;
    std::unique_ptr<GameSession> m_Session; // after the window: the world goes first
    std::unique_ptr<engine::GlRenderer> m_Renderer;
    std::unique_ptr<FrameDrawer> m_Drawer;
    std::optional<InputBridge> m_Bridge;
    SessionScript m_PilotScript;
    std::optional<ScriptRunner> m_Pilot;
    std::vector<engine::PlatformEvent> m_Events;
    engine::Handle<GameFlow::SaveManager> m_FullscreenSource;
    int m_Frame = 0;
    bool m_SoundOpened = false;
};

} // namespace app
