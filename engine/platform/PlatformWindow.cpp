/*
 * Opens an SDL 2 window with an OpenGL 3.3 core context and turns SDL's event queue into the
 * engine's own PlatformEvent values. Create brings up SDL step by step and undoes the earlier
 * steps itself when a later one fails, so a PlatformWindow object exists only with a live window
 * and context. PollEvents hands each SDL event to small translators for window, input and
 * controller events, and the controller one also opens and closes the devices. The remaining
 * methods are thin calls on the same window for size, placement, timing and presentation. Sizes
 * and positions for placing the window are in SDL's window units, while event coordinates are in
 * drawable pixels.
 */
#include "engine/platform/PlatformWindow.h"

#include "engine/platform/GlDriverPreload.h"

#include <SDL.h>
#include <algorithm>
#include <cassert>
#include <string>
#include <unordered_map>

namespace engine
{

// Holds raw SDL handles and has no destructor that releases them: ~PlatformWindow does that for a
// finished window, and the failure paths in Create do it by hand.
struct PlatformWindow::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Open controllers by joystick instance id, the id that button, axis and removal events carry.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
    // Performance counter reading taken at the end of Create; the zero point of Seconds and
    // WaitUntil.
    Uint64 start = 0;

    /// The pad event `e` as a platform event (opening and closing pads as they come and go);
    /// false when it is none.
    bool TranslatePad(const SDL_Event& e, PlatformEvent& pe);
};

namespace
{
// Maps by key symbol rather than by scancode, so the result follows the user's keyboard layout: W
// is the key that types w, wherever it sits.
PlatformKey MapKey(SDL_Keycode k)
{
    switch (k)
    {
    case SDLK_w:
        return PlatformKey::W;
    case SDLK_a:
        return PlatformKey::A;
    case SDLK_s:
        return PlatformKey::S;
    case SDLK_d:
        return PlatformKey::D;
    case SDLK_UP:
        return PlatformKey::Up;
    case SDLK_DOWN:
        return PlatformKey::Down;
    case SDLK_LEFT:
        return PlatformKey::Left;
    case SDLK_RIGHT:
        return PlatformKey::Right;
    case SDLK_SPACE:
        return PlatformKey::Space;
    case SDLK_ESCAPE:
        return PlatformKey::Escape;
    case SDLK_RETURN:
        return PlatformKey::Enter;
    // The keypad's Enter has a symbol of its own and is folded into the same engine key.
    case SDLK_KP_ENTER:
        return PlatformKey::Enter;
    case SDLK_BACKSPACE:
        return PlatformKey::Backspace;
    case SDLK_F11:
        return PlatformKey::F11;
    case SDLK_p:
        return PlatformKey::P;
    case SDLK_m:
        return PlatformKey::M;
    case SDLK_i:
        return PlatformKey::I;
    case SDLK_j:
        return PlatformKey::J;
    case SDLK_k:
        return PlatformKey::K;
    case SDLK_l:
        return PlatformKey::L;
    default:
        return PlatformKey::Other;
    }
}

// Buttons without a counterpart here, such as the stick clicks, come out as Other, and their press
// and release events are still delivered.
PadButton MapButton(Uint8 b)
{
    switch (b)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DPadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    default:
        return PadButton::Other;
    }
}

PadAxis MapAxis(Uint8 a)
{
    switch (a)
    {
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::TriggerRight;
    // The left stick's x axis has no case of its own and is handled here, together with any axis
    // number the engine does not know.
    default:
        return PadAxis::LeftX;
    }
}

// SDL copies the pixels, so the surface only borrows the icon's bytes for the call. With valid
// sizes the surface fails only when memory runs out.
Status SetIcon(SDL_Window* window, const WindowIcon& icon)
{
    // An icon without a size means none was given, which is not an error: the window keeps its
    // default icon.
    if (icon.width <= 0 || icon.height <= 0)
    {
        return Status::Ok();
    }
    // Four bytes per pixel in R, G, B, A order with no padding between rows, so a 64 x 64 icon
    // needs 16384 bytes. SDL gets no buffer length, so a shorter buffer would be read past its
    // end.
    assert(icon.rgba.size() ==
           static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height) * 4);
    void* pixels = const_cast<std::uint8_t*>(icon.rgba.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
    {
        return Status::Fail(std::string("cannot set the window icon: ") + SDL_GetError());
    }
    SDL_SetWindowIcon(window, surface);
    // Frees the surface header alone; pixels passed in by the caller stay the caller's.
    SDL_FreeSurface(surface);
    return Status::Ok();
}

// When no display can be reached SDL falls through its list of video drivers to one that draws
// into memory, and the game would play on with nothing on screen; only a driver asked for by
// name (SDL_VIDEODRIVER, say for a test) may draw where nobody sees it.
Status CheckDriverShows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy")
    {
        return Status::Ok();
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint can be a comma-separated list of drivers, hence the substring search: "x11,dummy"
    // accepts the dummy driver when x11 could not start. SDL_GetHint also sees the SDL_VIDEODRIVER
    // environment variable.
    if (asked && std::string(asked).find(name) != std::string::npos)
    {
        return Status::Ok();
    }
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return Status::Fail(std::string("cannot open a window: no display could be reached (DISPLAY=") +
                        (x ? x : "unset") + ", WAYLAND_DISPLAY=" + (wayland ? wayland : "unset") +
                        "); run with --headless to play without one");
}
} // namespace

// Takes over an Impl whose window and context are already created; the methods use both without
// checking.
PlatformWindow::PlatformWindow(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

// SDL 2 takes the X11 WM_CLASS and the Wayland app_id from these variables when its video
// subsystem starts; docks match either against the desktop entry's id to group the window
// with its launcher and show its icon. A value already in the environment wins, so a launcher
// or a sandbox that names the window itself keeps its name (and a second call changes nothing).
void PlatformWindow::ClaimAppId(const std::string& appId)
{
    if (appId.empty())
    {
        return;
    }
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

// Each failure after SDL_Init has to release what exists so far, in reverse order, and end with
// SDL_Quit, since no PlatformWindow exists yet whose destructor would do it. The SDL error text is
// copied into a string before that clean-up, because later SDL calls may overwrite it.
Result<std::unique_ptr<PlatformWindow>> PlatformWindow::Create(const WindowSettings& settings)
{
    using R = Result<std::unique_ptr<PlatformWindow>>;
    ClaimAppId(settings.appId);
    // SDL connects to D-Bus (loading libdbus) in its first init, and the dynamic loader does one
    // load at a time: the GL libraries start loading only after it, while SDL's video subsystem
    // talks to the X server, which loads nothing.
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
    {
        return R::Fail(std::string("cannot start SDL: ") + SDL_GetError());
    }
    // Lives until Create returns, on success or failure. Its destructor waits for the loading
    // thread and drops the extra library references, by which time a created context holds its
    // own.
    const GlDriverPreload preload = GlDriverPreload::Start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::string err = std::string("cannot start SDL video: ") + SDL_GetError();
        SDL_Quit();
        return R::Fail(err);
    }
    // Needs the video subsystem running, since it asks which driver SDL picked, and comes before
    // the window so that an unseen one is never created.
    if (const Status shown = CheckDriverShows(); !shown)
    {
        SDL_Quit();
        return R::Fail(shown.Error());
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both; setting them later would not change an existing window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why PollEvents scales mouse positions.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullscreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!impl->window)
    {
        std::string err = std::string("cannot open a ") + std::to_string(settings.width) + "x" +
                          std::to_string(settings.height) + " OpenGL window: " + SDL_GetError();
        SDL_Quit();
        return R::Fail(err);
    }
    SDL_SetWindowMinimumSize(impl->window, kMinimumWidth, kMinimumHeight);
    if (const Status icon = SetIcon(impl->window, settings.icon); !icon)
    {
        SDL_DestroyWindow(impl->window);
        SDL_Quit();
        return R::Fail(icon.Error());
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context)
    {
        std::string err = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(impl->window);
        SDL_Quit();
        return R::Fail(err);
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made current on this
    // thread.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    impl->start = SDL_GetPerformanceCounter();
    std::unique_ptr<PlatformWindow> window(new PlatformWindow(std::move(impl)));
    // Records the mode the window was created in, so that SetFullscreen can tell a real change
    // from a repeated request.
    window->m_Fullscreen = settings.fullscreen;
    return R::Ok(std::move(window));
}

// Starting SDL's game controllers scans the input devices and hidraw nodes (through udev, which
// SDL loads for it): left out of the window's start. Pads plugged in already arrive as
// connections at the next PollEvents, as later ones do; without the subsystem the game plays
// on keyboard, mouse and touch, so a failure is only the message.
Status PlatformWindow::OpenPads()
{
    // Makes a second call do nothing, instead of raising SDL's reference count for the subsystem.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
    {
        return Status::Ok();
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        return Status::Fail(std::string("gamepads are not available: ") + SDL_GetError());
    }
    return Status::Ok();
}

// Releases in dependency order: controllers while their subsystem still runs, then the context
// before the window it draws to, and SDL itself last. SDL_Quit shuts down every subsystem,
// including the controllers started by OpenPads.
PlatformWindow::~PlatformWindow()
{
    for (auto& [id, pad] : m_Impl->pads)
    {
        SDL_GameControllerClose(pad);
    }
    SDL_GL_DeleteContext(m_Impl->context);
    SDL_DestroyWindow(m_Impl->window);
    SDL_Quit();
}

namespace
{
// Fills `pe` and returns true for the window events the engine knows; others, such as moves, give
// false and are dropped by PollEvents.
bool TranslateWindow(const SDL_WindowEvent& e, int drawableWidth, int drawableHeight, PlatformEvent& pe)
{
    switch (e.event)
    {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        pe.type = PlatformEventType::Resized;
        // The event itself carries the size in window units, so the drawable size passed in by the
        // caller is reported instead.
        pe.x = static_cast<float>(drawableWidth);
        pe.y = static_cast<float>(drawableHeight);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pe.type = PlatformEventType::FocusLost;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        pe.type = PlatformEventType::FocusGained;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        pe.type = PlatformEventType::Minimized;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        pe.type = PlatformEventType::Restored;
        return true;
    // SDL may also send SDL_QUIT when the last window closes, so one click on the close button can
    // yield two Quit events.
    case SDL_WINDOWEVENT_CLOSE:
        pe.type = PlatformEventType::Quit;
        return true;
    default:
        return false;
    }
}

// Keys and the mouse; mouse positions scaled from window points to drawable pixels by (sx, sy).
bool TranslateInput(const SDL_Event& e, float sx, float sy, PlatformEvent& pe)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        pe.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
        pe.key = MapKey(e.key.keysym.sym);
        pe.repeat = e.key.repeat != 0;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        pe.type =
            e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::PointerDown : PlatformEventType::PointerUp;
        pe.x = static_cast<float>(e.button.x) * sx;
        pe.y = static_cast<float>(e.button.y) * sy;
        // SDL's button number is passed through unchanged: 1 left, 2 middle, 3 right, with higher
        // numbers for extra buttons.
        pe.button = e.button.button;
        return true;
    case SDL_MOUSEMOTION:
        pe.type = PlatformEventType::PointerMove;
        pe.x = static_cast<float>(e.motion.x) * sx;
        pe.y = static_cast<float>(e.motion.y) * sy;
        return true;
    default:
        return false;
    }
}
} // namespace

// `which` changes meaning between events: for an added device it is a device index, valid for
// opening it, while for the other controller events it is the instance id. PadAdded therefore
// looks the instance id up, so that all events reported for one controller carry the same id.
bool PlatformWindow::Impl::TranslatePad(const SDL_Event& e, PlatformEvent& pe)
{
    switch (e.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            pads[id] = pad;
            pe.type = PlatformEventType::PadAdded;
            pe.pad = id;
            return true;
        }
        // A controller that cannot be opened is not reported at all.
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads.find(e.cdevice.which); it != pads.end())
        {
            SDL_GameControllerClose(it->second);
            pads.erase(it);
        }
        // Reported even when the id is not in the map; there is then just nothing to close.
        pe.type = PlatformEventType::PadRemoved;
        pe.pad = e.cdevice.which;
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        pe.type = e.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::PadButtonDown
                                                     : PlatformEventType::PadButtonUp;
        pe.padButton = MapButton(e.cbutton.button);
        pe.pad = e.cbutton.which;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        pe.type = PlatformEventType::PadAxisMoved;
        pe.padAxis = MapAxis(e.caxis.axis);
        // SDL's axis range is lopsided, -32768 to 32767. Dividing by 32767 makes full right
        // exactly 1, and full left about -1.00003, which the next line clamps to -1.
        pe.value = static_cast<float>(e.caxis.value) / 32767.0f;
        pe.value = pe.value < -1.0f ? -1.0f : pe.value;
        pe.pad = e.caxis.which;
        return true;
    default:
        return false;
    }
}

// Drains SDL's queue and appends to `out` without clearing it, so a caller that reuses the vector
// has to empty it first.
void PlatformWindow::PollEvents(std::vector<PlatformEvent>& out)
{
    int winW = 1;
    int winH = 1;
    SDL_GetWindowSize(m_Impl->window, &winW, &winH);
    // Drawable pixels per window unit: a 1280 wide window with a 2560 pixel drawable gives 2, so a
    // click at x = 100 is reported at 200. A window size of zero is replaced by 1 to avoid
    // dividing by zero.
    const float sx = static_cast<float>(DrawableWidth()) / static_cast<float>(winW > 0 ? winW : 1);
    const float sy = static_cast<float>(DrawableHeight()) / static_cast<float>(winH > 0 ? winH : 1);
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        PlatformEvent pe;
        bool emit = false;
        if (e.type == SDL_QUIT)
        {
            pe.type = PlatformEventType::Quit;
            emit = true;
        }
        else if (e.type == SDL_WINDOWEVENT)
        {
            emit = TranslateWindow(e.window, DrawableWidth(), DrawableHeight(), pe);
        }
        else
        {
            // The controller translator runs only for events the input one has declined, so no
            // event is translated twice.
            emit = TranslateInput(e, sx, sy, pe) || m_Impl->TranslatePad(e, pe);
        }
        if (!emit)
        {
            continue;
        }
        out.push_back(pe);
    }
}

// With vsync on, this call may wait for the display's next refresh.
void PlatformWindow::SwapBuffers()
{
    SDL_GL_SwapWindow(m_Impl->window);
}

// Uses borderless fullscreen at the desktop's resolution, so the display mode is not switched. The
// new size reaches the game as a Resized event from PollEvents.
void PlatformWindow::SetFullscreen(bool fullscreen)
{
    if (fullscreen == m_Fullscreen)
    {
        return;
    }
    m_Fullscreen = fullscreen;
    SDL_SetWindowFullscreen(m_Impl->window, m_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void PlatformWindow::Show()
{
    SDL_ShowWindow(m_Impl->window);
}

ScreenArea PlatformWindow::UsableArea() const
{
    // The index is negative when SDL cannot tell the window's display; the first display is used
    // then.
    const int display = std::max(SDL_GetWindowDisplayIndex(m_Impl->window), 0);
    SDL_Rect r{0, 0, 0, 0};
    // Falls back to the whole display, panels and docks included, when the usable part is
    // unavailable or empty.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0)
    {
        SDL_GetDisplayBounds(display, &r);
    }
    return {r.x, r.y, r.w, r.h};
}

WindowBorders PlatformWindow::Borders() const
{
    WindowBorders b;
    if (SDL_GetWindowBordersSize(m_Impl->window, &b.top, &b.left, &b.bottom, &b.right) != 0)
    {
        // Fresh borders are returned rather than `b`, which the failed call may have written to.
        return {};
    }
    return b;
}

// The area inside the borders, in window units: SDL's window position and size both leave the
// decorations out.
ScreenArea PlatformWindow::ClientArea() const
{
    ScreenArea a;
    SDL_GetWindowPosition(m_Impl->window, &a.x, &a.y);
    SDL_GetWindowSize(m_Impl->window, &a.width, &a.height);
    return a;
}

void PlatformWindow::SetSize(int width, int height)
{
    // Raises too small a request to the same minimum that Create gives SDL for resizing by the
    // user.
    SDL_SetWindowSize(m_Impl->window, std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
}

void PlatformWindow::SetPosition(int x, int y)
{
    SDL_SetWindowPosition(m_Impl->window, x, y);
}

void PlatformWindow::Centre()
{
    const int display = std::max(SDL_GetWindowDisplayIndex(m_Impl->window), 0);
    // The macro packs the display number into the coordinate, which keeps the window on its
    // current display instead of the first one.
    SDL_SetWindowPosition(m_Impl->window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Finds the largest client size of the given aspect that fits the usable area inside the borders.
// For 9:16 on 1920 x 1080 with a 30 high title bar, the room is 1050 high, giving 590 x 1050. If
// the room were only 500 wide, the width would decide and give 500 x 888. Both aspect values must
// be positive, as each is used as a divisor.
void FitPortrait(const ScreenArea& usable, const WindowBorders& borders, int aspectWidth, int aspectHeight,
                 int minimumWidth, int& outWidth, int& outHeight)
{
    // At least 1, so an empty area or oversized borders cannot produce a zero or negative size.
    const int roomW = std::max(usable.width - borders.left - borders.right, 1);
    const int roomH = std::max(usable.height - borders.top - borders.bottom, 1);
    // The height the room allows, and the width that goes with it; a room too narrow for that
    // width decides instead.
    int height = roomH;
    int width = height * aspectWidth / aspectHeight;
    if (width > roomW)
    {
        width = roomW;
        height = width * aspectHeight / aspectWidth;
    }
    // The minimum wins over the room, so the result can be larger than the screen. The height has
    // a matching minimum to keep the aspect: a minimum width of 360 at 9:16 gives at least 360 x
    // 640.
    outWidth = std::max(width, minimumWidth);
    outHeight = std::max(height, minimumWidth * aspectHeight / aspectWidth);
}

int PlatformWindow::DrawableWidth() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_Impl->window, &w, &h);
    return w;
}

int PlatformWindow::DrawableHeight() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(m_Impl->window, &w, &h);
    return h;
}

double PlatformWindow::Seconds() const
{
    // The counters are subtracted as integers before the conversion, so a large counter value
    // costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - m_Impl->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until the given time on the Seconds clock, in whole milliseconds rounded down: 0.0167 s
// left sleeps for 16 ms, and the caller gets the remainder back as an early return. A time already
// past returns at once, which also keeps a negative value out of the unsigned conversion.
void PlatformWindow::WaitUntil(double seconds) const
{
    const double left = seconds - Seconds();
    if (left > 0.0005)
    {
        SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
}

std::string PlatformWindow::RendererName() const
{
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Looked up at run time, so nothing here links against GL directly. The query needs the
    // context current on the calling thread; a missing function or a null answer gives "unknown".
    auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = fn ? fn(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

} // namespace engine
