/*
 * Finds the runner by scanning the persistent scene for a hidden object that is not pending
 * destruction, and creates one when the scan fails; no pointer is cached between calls.
 */
#include "engine/scene/TaskRunner.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine
{

TaskRunner& TaskRunner::Get(World& world)
{
    Scene& persistent = world.Scenes().GetPersistentScene();
    for (const auto& obj : persistent.GetObjects())
    {
        if (obj->IsHidden() && !obj->IsPendingDestroy())
        {
            if (auto* runner = obj->GetComponent<TaskRunner>())
            {
                return *runner;
            }
        }
    }
    SceneObject& obj = persistent.CreateObject("TaskRunner");
    obj.SetHidden(true);
    return obj.AddComponent<TaskRunner>();
}

} // namespace engine
