/*
 * Translates the platform's key, mouse and gamepad events into calls on the engine's input system.
 * Feed is the entry point and sorts each event to the key, mouse or pad handler, which look keys
 * and buttons up in two constant tables. The name lookups read the same tables but return platform
 * values, so a named key can be put into an event and fed through the same path. Between events
 * the bridge remembers whether the left button is held and where both sticks stand.
 */
#include "app/headless/InputBridge.h"

#include "engine/input/InputSystem.h"

#include <array>
#include <utility>

namespace app
{

namespace
{
using engine::Key;
using engine::PadButton;
using engine::PlatformKey;

// One key under its three identities: the name KeyNamed accepts, the platform key of an event and
// the engine key passed on. An empty engine key means the name is known but its events are
// dropped, as for M.
struct KeyRow
{
    const char* name;
    PlatformKey platform;
    std::optional<Key> key;
};

// F11 and M arrive as keys too: the game reads F11 (fullscreen); M has no use yet.
constexpr std::array<KeyRow, 19> kKeys = {{
    {"W", PlatformKey::W, Key::W},
    {"A", PlatformKey::A, Key::A},
    {"S", PlatformKey::S, Key::S},
    {"D", PlatformKey::D, Key::D},
    {"Up", PlatformKey::Up, Key::Up},
    {"Down", PlatformKey::Down, Key::Down},
    {"Left", PlatformKey::Left, Key::Left},
    {"Right", PlatformKey::Right, Key::Right},
    {"Space", PlatformKey::Space, Key::Space},
    {"Return", PlatformKey::Enter, Key::Enter},
    {"Escape", PlatformKey::Escape, Key::Escape},
    {"Backspace", PlatformKey::Backspace, Key::Backspace},
    {"P", PlatformKey::P, Key::P},
    {"F11", PlatformKey::F11, Key::F11},
    {"M", PlatformKey::M, std::nullopt},
    {"I", PlatformKey::I, Key::I},
    {"J", PlatformKey::J, Key::J},
    {"K", PlatformKey::K, Key::K},
    {"L", PlatformKey::L, Key::L},
}};

struct PadRow
{
    const char* name;
    PadButton button;
    Key key;
};

// The count must match the rows here and in the key table: a spare entry would have a null name,
// which the name lookups compare as a string.
constexpr std::array<PadRow, 10> kPad = {{
    {"A", PadButton::A, Key::PadA},
    {"B", PadButton::B, Key::PadB},
    {"X", PadButton::X, Key::PadX},
    {"Y", PadButton::Y, Key::PadY},
    {"Start", PadButton::Start, Key::PadStart},
    {"Back", PadButton::Back, Key::PadBack},
    {"Up", PadButton::DPadUp, Key::PadUp},
    {"Down", PadButton::DPadDown, Key::PadDown},
    {"Left", PadButton::DPadLeft, Key::PadLeft},
    {"Right", PadButton::DPadRight, Key::PadRight},
}};

// Empty both for a platform key without a row and for a row without an engine key; FeedKey drops
// either.
std::optional<Key> InputKey(PlatformKey k)
{
    for (const KeyRow& row : kKeys)
    {
        if (row.platform == k)
        {
            return row.key;
        }
    }
    return std::nullopt;
}

std::optional<Key> PadKey(PadButton b)
{
    for (const PadRow& row : kPad)
    {
        if (row.button == b)
        {
            return row.key;
        }
    }
    return std::nullopt;
}
} // namespace

// The match is exact and case-sensitive: Up is found, up is not.
std::optional<PlatformKey> InputBridge::KeyNamed(std::string_view name)
{
    for (const KeyRow& row : kKeys)
    {
        if (name == row.name)
        {
            return row.platform;
        }
    }
    // Enter is Return by another name.
    return name == "Enter" ? std::optional<PlatformKey>(PlatformKey::Enter) : std::nullopt;
}

std::optional<PadButton> InputBridge::PadButtonNamed(std::string_view name)
{
    for (const PadRow& row : kPad)
    {
        if (name == row.name)
        {
            return row.button;
        }
    }
    return std::nullopt;
}

// Kept by hand, not built from the table, so a new key row needs its name added here too. The same
// holds for the pad button names.
const char* InputBridge::KeyNames()
{
    return "W, A, S, D, Up, Down, Left, Right, Space, Return (Enter), Escape, Backspace, P, F11, M, I, J, K, L";
}

const char* InputBridge::PadButtonNames()
{
    return "A, B, X, Y, Start, Back, Up, Down, Left, Right";
}

void InputBridge::FeedKey(const engine::PlatformEvent& e)
{
    const auto k = InputKey(e.key);
    if (!k)
    {
        return;
    }
    // Only presses are filtered for auto-repeat. A held key therefore sends one KeyDown, and its
    // release is always passed on.
    if (e.type == engine::PlatformEventType::KeyUp)
    {
        m_Input.KeyUp(*k);
    }
    else if (!e.repeat)
    {
        m_Input.KeyDown(*k);
    }
}

// The left button is the finger; the others do nothing.
void InputBridge::FeedMouse(const engine::PlatformEvent& e, float screenHeight)
{
    using T = engine::PlatformEventType;
    // Platform events count y down from the top, the input system up from the bottom: on a screen
    // 720 high, an event at y 100 becomes 620. The height must be in the same units as the event.
    const engine::Vector2 pos{e.x, screenHeight - e.y};
    if (e.type == T::PointerDown && e.button == 1 && !m_MouseDown)
    {
        m_MouseDown = true;
        m_Input.PointerDown(engine::InputSystem::kMousePointerId, pos);
    }
    else if (e.type == T::PointerMove && m_MouseDown)
    {
        // Moves count only during a press, as a finger that is not touching has no position.
        m_Input.PointerMove(engine::InputSystem::kMousePointerId, pos);
    }
    else if (e.type == T::PointerUp && e.button == 1 && m_MouseDown)
    {
        // A release is passed on only if its press was, so one that follows a cancelled press is
        // ignored.
        m_MouseDown = false;
        m_Input.PointerUp(engine::InputSystem::kMousePointerId, pos);
    }
}

void InputBridge::FeedPad(const engine::PlatformEvent& e)
{
    using T = engine::PlatformEventType;
    if (e.type == T::PadButtonDown || e.type == T::PadButtonUp)
    {
        if (const auto k = PadKey(e.padButton))
        {
            e.type == T::PadButtonDown ? m_Input.KeyDown(*k) : m_Input.KeyUp(*k);
        }
    }
    else if (e.type == T::PadAxisMoved &&
             (e.padAxis == engine::PadAxis::LeftX || e.padAxis == engine::PadAxis::LeftY))
    {
        (e.padAxis == engine::PadAxis::LeftX ? m_Stick.x : m_Stick.y) =
            e.padAxis == engine::PadAxis::LeftX ? e.value : -e.value; // pads count y downwards
        // An event carries one axis, so the other keeps its remembered value: after x 0.5, a y
        // event of 0.8 sends the pair 0.5 and -0.8.
        m_Input.SetGamepadStick(m_Stick);
    }
    else if (e.type == T::PadAxisMoved &&
             (e.padAxis == engine::PadAxis::RightX || e.padAxis == engine::PadAxis::RightY))
    {
        // The right stick aims (the cannon's crosshair).
        (e.padAxis == engine::PadAxis::RightX ? m_AimStick.x : m_AimStick.y) =
            e.padAxis == engine::PadAxis::RightX ? e.value : -e.value;
        m_Input.SetGamepadAimStick(m_AimStick);
    }
    else if (e.type == T::PadRemoved)
    {
        // A removed pad sends no more axis events, so without this reset a tilted stick would stay
        // tilted.
        m_Stick = {};
        m_AimStick = {};
        m_Input.SetGamepadStick(m_Stick);
        m_Input.SetGamepadAimStick(m_AimStick);
    }
}

// Event types not listed are ignored.
void InputBridge::Feed(const engine::PlatformEvent& e, float screenHeight)
{
    using T = engine::PlatformEventType;
    switch (e.type)
    {
    case T::KeyDown:
    case T::KeyUp:
        FeedKey(e);
        return;
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
        FeedMouse(e, screenHeight);
        return;
    case T::PadButtonDown:
    case T::PadButtonUp:
    case T::PadAxisMoved:
    case T::PadRemoved:
        FeedPad(e);
        return;
    case T::FocusLost:
    case T::Minimized:
        // Cleared along with the input system's own state, so that later moves are not taken for a
        // drag and a late release is not sent for a pointer already cancelled.
        m_MouseDown = false;
        m_Input.CancelAll();
        return;
    default:
        return;
    }
}

} // namespace app
