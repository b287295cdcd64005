#include "game/events/ItemPickupTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace GameFlow
{

void ItemPickupTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (!other.GetSceneObject().CompareTag(m_PlayerTag))
    {
        return;
    }
    // An unwired event is a setup mistake: say so and still take the pick-up away, rather
    // than ending the game on a null reference.
    if (m_Event)
    {
        m_Event->Count = m_Count;
        m_Event->Raise();
    }
    else
    {
        GetWorld().GetLog().Error("ItemPickupTrigger on \"" + GetSceneObject().GetName() +
                                  "\" has no event to raise");
    }
    GetSceneObject().SetActive(false);
}

} // namespace GameFlow
