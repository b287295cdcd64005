/*
 * Lists the light with the world's RenderWorld while it is enabled; in a world without that
 * service both calls do nothing.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/World.h"

namespace engine
{

void DirectionalLight::OnEnable()
{
    if (RenderWorld* render = GetWorld().FindService<RenderWorld>())
    {
        render->AddLight(*this);
    }
}

void DirectionalLight::OnDisable()
{
    if (RenderWorld* render = GetWorld().FindService<RenderWorld>())
    {
        render->RemoveLight(*this);
    }
}

} // namespace engine
