#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/Key.h"

#include <cstdint>

namespace engine
{

/// The kinds of injection call a producer of input can make (see InputSystem).
enum class InputRecordKind : std::uint8_t
{
    KeyDown,
    KeyUp,
    GamepadStick,
    PointerDown,
    PointerMove,
    PointerUp,
    CancelAll,
    GamepadAimStick,
};

/// One injection call as it was made: what a recorder keeps and a replayer makes again
/// (InputSystem::Injected, InputSystem::Inject). Ownership: a value.
struct InputRecord
{
    InputRecordKind kind = InputRecordKind::CancelAll; ///< which call
    Key key = Key::Count;                              ///< the key (key calls)
    std::int32_t pointer = 0;                          ///< the pointer id (pointer calls)
    Vector2 value;                                     ///< pixels (pointer calls) or the stick (the stick calls)

    bool operator==(const InputRecord&) const = default;
};

} // namespace engine
