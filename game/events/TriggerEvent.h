#pragma once

#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"
#include "game/events/AbstractGameEvent.h"

#include <memory>

namespace GameFlow
{

/// Raises a game event when the player's body enters this object's trigger volume (a body
/// whose scene object is tagged "Player"); nothing when no event was authored.
class TriggerEvent : public engine::Component
{
public:
    std::shared_ptr<AbstractGameEvent> m_Event; ///< the event raised (authored, may be empty)

    /// Raises m_Event when `other` belongs to the player.
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr engine::StringHash kPlayerTag{"Player"}; ///< the player's tag
};

} // namespace GameFlow
