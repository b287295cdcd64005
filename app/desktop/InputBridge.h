#pragma once

#include "engine/core/Vector2.h"
#include "engine/platform/PlatformEvent.h"

#include <cstdint>

namespace engine
{
class InputSystem;
}

namespace app
{

/// Feeds window events into the world's input through its injection calls: keys (WASD and
/// arrows steer, Esc is pause/back), the mouse as the touch finger, Space and the pad's A
/// button as a tap, the pad's left stick and d-pad as the movement axes. Platform events count
/// y from the top; the input counts from the bottom, so y is flipped here, once.
/// Ownership: a value that borrows the input system.
class InputBridge
{
public:
    /// Pointer id of the taps made by Space and the pad's A button.
    static constexpr std::int32_t kKeyTapPointer = -2;

    /// Feeds `input`.
    explicit InputBridge(engine::InputSystem& input) : m_Input(input) {}

    /// Passes one event on; `screenHeight` is the drawable height in pixels.
    void Feed(const engine::PlatformEvent& e, float screenWidth, float screenHeight);

private:
    void FeedKey(const engine::PlatformEvent& e, float screenWidth, float screenHeight);
    void FeedMouse(const engine::PlatformEvent& e, float screenHeight);
    void FeedPad(const engine::PlatformEvent& e, float screenWidth, float screenHeight);
    void Tap(float screenWidth, float screenHeight);

    engine::InputSystem& m_Input;
    engine::Vector2 m_Stick;
    bool m_MouseDown = false;
};

} // namespace app
