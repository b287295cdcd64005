#pragma once

#include "engine/core/Vector2.h"
#include "engine/platform/PlatformEvent.h"
#include "engine/ui/FocusPresser.h"

#include <optional>
#include <string_view>

namespace engine
{
class InputSystem;
class World;
} // namespace engine

namespace app
{

/// Turns window events into the world's input, the one way keys, the mouse and a pad reach
/// the game — the window feeds it what SDL reports, a session script (`key NAME`, `pad NAME`)
/// feeds it made-up events of the same kind. Keys and pad buttons become the input's keys
/// (the pad's as Pad… keys, so the game can tell them apart): WASD, the arrows and the d-pad
/// steer and move the menus' focus, Enter/Space/A choose, Esc/B go back, P/Start pause, F11
/// switches fullscreen, Space/A drop a bomb in battle. No key ever touches the screen: what
/// a key presses it presses through the focus (FocusNavigator), and AfterFrame makes that
/// press like a finger. I/J/K/L and the pad's right stick aim (the cannon's crosshair). The
/// mouse's left button is the touch finger; the pad's left stick is the gamepad stick. Platform events count y from the top; the input counts from the bottom,
/// so y is flipped here, once. Ownership: a value that borrows the input system.
class InputBridge
{
public:
    /// Feeds `input`.
    explicit InputBridge(engine::InputSystem& input) : m_Input(input) {}

    /// Passes one event on; `screenHeight` is the drawable height in pixels.
    void Feed(const engine::PlatformEvent& e, float screenHeight);
    /// Presses what the keys asked for in the frame just run (call after every frame).
    void AfterFrame(engine::World& world) { m_Presser.AfterFrame(world); }

    /// The key `name` ("Up", "Return", "Space", "Escape", "P", "F11", "W"…), or none.
    static std::optional<engine::PlatformKey> KeyNamed(std::string_view name);
    /// The pad button `name` ("A", "B", "Start", "Back", "Up", "Down", "Left", "Right"…), or none.
    static std::optional<engine::PadButton> PadButtonNamed(std::string_view name);
    /// The key names KeyNamed knows, comma separated (for messages).
    static const char* KeyNames();
    /// The pad button names PadButtonNamed knows, comma separated.
    static const char* PadButtonNames();

private:
    void FeedKey(const engine::PlatformEvent& e);
    void FeedMouse(const engine::PlatformEvent& e, float screenHeight);
    void FeedPad(const engine::PlatformEvent& e);

    engine::InputSystem& m_Input;
    engine::FocusPresser m_Presser;
    engine::Vector2 m_Stick;
    engine::Vector2 m_AimStick;
    bool m_MouseDown = false;
};

} // namespace app
