#pragma once

#include "game/events/AbstractGameEvent.h"

#include <cstdint>

namespace GameFlow
{

/// A game event that carries how many items were picked, readable by listeners during the
/// raise only: Reset puts Count back to -1 afterwards.
class ItemPickedEvent : public AbstractGameEvent
{
public:
    std::int32_t Count = -1; ///< items picked, set by the raiser just before Raise

    /// Count back to -1.
    void Reset() override { Count = -1; }
};

} // namespace GameFlow
