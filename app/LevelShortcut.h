#pragma once

#include "app/FingerPress.h"
#include "engine/core/Result.h"

#include <cstdint>

namespace engine
{
class World;
} // namespace engine

namespace app
{

/// Takes the desktop game to a level the way a player would, one frame at a time inside the
/// window's loop: once the main menu is up, a finger presses its start button (down one frame,
/// up the next); once the level select has made its buttons, the level is chosen there. Saved
/// progress is not changed, so a locked level can be tried without unlocking it.
/// Ownership: a value; holds no reference to the world between frames.
class LevelShortcut
{
public:
    /// Heads for level `levelIndex` (0 = the first).
    explicit LevelShortcut(std::int32_t levelIndex) : m_Level(levelIndex) {}

    /// Takes the next step, if its screen is up; call before every frame. Fails, once, when the
    /// game has no level `levelIndex`, naming the levels it has.
    engine::Status BeforeFrame(engine::World& world);
    /// True once the level was chosen (or refused).
    bool Done() const { return m_Stage == Stage::Done; }

    static constexpr std::int32_t kPointerId = -3; ///< the finger id of the press

private:
    enum class Stage
    {
        Menu,   // waiting for the main menu, then pressing its start button
        Lift,   // lifting the finger
        Select, // waiting for the level select's buttons, then choosing the level
        Done,
    };

    std::int32_t m_Level;
    Stage m_Stage = Stage::Menu;
    FingerPress m_Finger{kPointerId};
    std::int32_t m_FramesInStage = 0;
};

} // namespace app
