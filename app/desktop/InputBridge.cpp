/*
 * Translates window events into calls on the input system. Feed picks a handler by event type, and
 * the handlers for keys, mouse and pad turn the event into key, pointer or stick calls. Between
 * events it remembers just whether the mouse button is held and where the left stick stands.
 * Losing focus or being minimized drops the held button and cancels the input's state.
 */
#include "app/desktop/InputBridge.h"

#include "engine/input/InputSystem.h"

#include <optional>

namespace app
{

namespace
{
// An empty result means the game has no use for the key; FeedKey then sends neither a press nor a
// release for it.
std::optional<engine::Key> ToInputKey(engine::PlatformKey k)
{
    using P = engine::PlatformKey;
    using K = engine::Key;
    switch (k)
    {
    case P::W:
        return K::W;
    case P::A:
        return K::A;
    case P::S:
        return K::S;
    case P::D:
        return K::D;
    case P::Up:
        return K::Up;
    case P::Down:
        return K::Down;
    case P::Left:
        return K::Left;
    case P::Right:
        return K::Right;
    case P::Space:
        return K::Space;
    case P::Enter:
        return K::Enter;
    case P::Escape:
        return K::Escape;
    case P::Backspace:
        return K::Backspace;
    case P::P:
        return K::P;
    default:
        return std::nullopt;
    }
}

// Button A has no entry because FeedPad turns its press into a tap; its release lands here, gets
// an empty result and does nothing.
std::optional<engine::Key> PadKey(engine::PadButton b)
{
    using B = engine::PadButton;
    switch (b)
    {
    case B::DPadUp:
        return engine::Key::Up;
    case B::DPadDown:
        return engine::Key::Down;
    case B::DPadLeft:
        return engine::Key::Left;
    case B::DPadRight:
        return engine::Key::Right;
    case B::B:
    case B::Back:
    case B::Start:
        return engine::Key::Escape;
    default:
        return std::nullopt;
    }
}
} // namespace

void InputBridge::Tap(float screenWidth, float screenHeight)
{
    // A still, instant touch in the middle of the field: the input turns it into a tap.
    const engine::Vector2 p{screenWidth * 0.5f, screenHeight * 0.45f};
    // Down and up go out in one call at one point, so no pointer stays held. On a 1000 by 2000
    // screen the point is (500, 900), already counted from the bottom, so it needs no flip.
    m_Input.PointerDown(kKeyTapPointer, p);
    m_Input.PointerUp(kKeyTapPointer, p);
}

void InputBridge::FeedKey(const engine::PlatformEvent& e, float screenWidth, float screenHeight)
{
    const auto k = ToInputKey(e.key);
    if (e.type == engine::PlatformEventType::KeyUp)
    {
        if (k)
        {
            m_Input.KeyUp(*k);
        }
        return;
    }
    // Auto-repeat is dropped before the tap below, or holding Space would tap again and again.
    if (e.repeat)
    {
        return;
    }
    if (k)
    {
        m_Input.KeyDown(*k);
    }
    if (e.key == engine::PlatformKey::Space)
    {
        Tap(screenWidth, screenHeight);
    }
}

// The left button is the finger; the others do nothing.
void InputBridge::FeedMouse(const engine::PlatformEvent& e, float screenHeight)
{
    using T = engine::PlatformEventType;
    const engine::Vector2 pos{e.x, screenHeight - e.y};
    // m_MouseDown pairs each down with one up: a second down while held, and an up or a move
    // without a down, are ignored.
    if (e.type == T::PointerDown && e.button == 1 && !m_MouseDown)
    {
        m_MouseDown = true;
        m_Input.PointerDown(engine::InputSystem::kMousePointerId, pos);
    }
    else if (e.type == T::PointerMove && m_MouseDown)
    {
        m_Input.PointerMove(engine::InputSystem::kMousePointerId, pos);
    }
    else if (e.type == T::PointerUp && e.button == 1 && m_MouseDown)
    {
        m_MouseDown = false;
        m_Input.PointerUp(engine::InputSystem::kMousePointerId, pos);
    }
}

void InputBridge::FeedPad(const engine::PlatformEvent& e, float screenWidth, float screenHeight)
{
    using T = engine::PlatformEventType;
    if (e.type == T::PadButtonDown && e.padButton == engine::PadButton::A)
    {
        Tap(screenWidth, screenHeight);
    }
    else if (e.type == T::PadButtonDown || e.type == T::PadButtonUp)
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
        // An axis event carries one axis, so m_Stick keeps the other and both are sent together:
        // LeftX 0.5, then LeftY -1, gives (0.5, 1).
        m_Input.SetGamepadStick(m_Stick);
    }
    else if (e.type == T::PadRemoved)
    {
        // A removed pad may never report its stick back at rest, so the last deflection is cleared
        // here.
        m_Stick = {};
        m_Input.SetGamepadStick(m_Stick);
    }
}

void InputBridge::Feed(const engine::PlatformEvent& e, float screenWidth, float screenHeight)
{
    using T = engine::PlatformEventType;
    switch (e.type)
    {
    case T::KeyDown:
    case T::KeyUp:
        FeedKey(e, screenWidth, screenHeight);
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
        FeedPad(e, screenWidth, screenHeight);
        return;
    case T::FocusLost:
    case T::Minimized:
        // With the flag cleared, the late release of a button held at this moment is ignored, and
        // moves count again after a new press.
        m_MouseDown = false;
        m_Input.CancelAll();
        return;
    default:
        return;
    }
}

} // namespace app
