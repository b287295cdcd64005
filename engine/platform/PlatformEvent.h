#pragma once

#include <cstdint>

namespace engine
{

/// The keys the front end reports; everything else arrives as PlatformKey::Other.
enum class PlatformKey : std::uint8_t
{
    Other,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Escape,
    Enter,
    Backspace,
    F11,
    P,
    M,
    I,
    J,
    K,
    L,
};

/// Game controller buttons (SDL game controller layout: A bottom, B right).
enum class PadButton : std::uint8_t
{
    A,
    B,
    X,
    Y,
    Back,
    Start,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftShoulder,
    RightShoulder,
    Other,
};

/// Game controller axes.
enum class PadAxis : std::uint8_t
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    TriggerLeft,
    TriggerRight,
};

/// What happened.
enum class PlatformEventType : std::uint8_t
{
    Quit,           ///< window closed, SIGINT or SIGTERM
    Resized,        ///< the drawable size changed (width, height in pixels)
    FocusLost,      ///< the window lost keyboard focus
    FocusGained,    ///< the window got keyboard focus back
    Minimized,      ///< the window was minimised (the app goes to the background)
    Restored,       ///< the window came back from minimised
    KeyDown,        ///< `key` pressed (`repeat` for auto-repeat)
    KeyUp,          ///< `key` released
    PointerDown,    ///< mouse button `button` pressed at (x, y)
    PointerUp,      ///< mouse button released at (x, y)
    PointerMove,    ///< mouse moved to (x, y)
    PadAdded,       ///< controller `pad` connected
    PadRemoved,     ///< controller `pad` disconnected
    PadButtonDown,  ///< controller button pressed
    PadButtonUp,    ///< controller button released
    PadAxisMoved,   ///< controller axis moved to `value`
};

/// One input or window event in drawable pixels (origin top left, y down).
struct PlatformEvent
{
    PlatformEventType type = PlatformEventType::Quit; ///< kind
    PlatformKey key = PlatformKey::Other;                 ///< for key events
    bool repeat = false;                  ///< auto-repeated key press
    float x = 0;                          ///< pointer x or new width (pixels)
    float y = 0;                          ///< pointer y or new height (pixels)
    std::uint8_t button = 0;              ///< mouse button: 1 left, 2 middle, 3 right
    PadButton padButton = PadButton::Other; ///< for controller button events
    PadAxis padAxis = PadAxis::LeftX;     ///< for controller axis events
    float value = 0;                      ///< axis value in [-1, 1] (triggers [0, 1])
    std::int32_t pad = -1;                ///< controller instance id
};

} // namespace engine
