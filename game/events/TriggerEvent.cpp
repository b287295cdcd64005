/*
 * Filters trigger contacts by tag, so a body other than the player's raises nothing here.
 */
#include "game/events/TriggerEvent.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace GameFlow
{

void TriggerEvent::OnTriggerEnter(engine::Collider& other)
{
    if (other.GetSceneObject().CompareTag(kPlayerTag) && m_Event)
    {
        m_Event->Raise();
    }
}

} // namespace GameFlow
