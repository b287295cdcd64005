#pragma once

#include "engine/scene/Component.h"
#include "game/events/ItemPickedEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace GameFlow
{

/// A pick-up spot: when a body tagged m_PlayerTag enters its trigger volume it raises
/// m_Event with Count = m_Count (listeners read it during the raise) and switches its own
/// scene object off.
class ItemPickupTrigger : public engine::Component
{
public:
    std::string m_PlayerTag = "Player";       ///< tag of the bodies that pick it up
    std::shared_ptr<ItemPickedEvent> m_Event; ///< the event raised (authored)
    std::int32_t m_Count = 0;                 ///< items the pick-up is worth (authored)

    /// Raises m_Event and deactivates this object when `other` carries m_PlayerTag.
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace GameFlow
