#include "game/ui/View.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/events/AbstractGameEvent.h"

#include <string>

namespace GameFlow
{

void View::Raise(const std::shared_ptr<AbstractGameEvent>& gameEvent, const char* field)
{
    if (!gameEvent)
    {
        GetWorld().GetLog().Error("screen \"" + GetSceneObject().GetName() + "\": " + field +
                                  " is not set; the button does nothing");
        return;
    }
    gameEvent->Raise();
}

} // namespace GameFlow
