#pragma once

#include "engine/ui/FingerPress.h"

#include <cstdint>

namespace engine
{
class World;
} // namespace engine

namespace GameFlow
{
class MenuButton;
class View;
} // namespace GameFlow

namespace app
{

/// Esc (and the pad's Back and Start buttons, which the input bridge reports as Esc) as the
/// phone's back gesture: in a frame where it went down, the current screen's way back is
/// pressed like a finger — pause on the battle screen, resume on the pause menu, back on the
/// level select, the settings and the shop, the menu on game over, next on the level-complete
/// card; nothing on the main menu. Ownership: a value; keeps no reference between frames.
class BackKey
{
public:
    /// Takes its step; call after every frame.
    void AfterFrame(engine::World& world);

    /// The button Esc presses on `view`, or null when the screen has no way back.
    static const GameFlow::MenuButton* BackButtonOf(const GameFlow::View& view);

    static constexpr std::int32_t kPointerId = -4; ///< the finger id of the press

private:
    engine::FingerPress m_Finger{kPointerId};
};

} // namespace app
