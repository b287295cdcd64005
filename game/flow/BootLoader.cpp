/*
 * Starts the flow in two steps: Awake asks for the SDK's ready notice, and that notice builds the
 * sequence manager. A missing SDK or an unresolved template is logged and ends the start there.
 */
#include "game/flow/BootLoader.h"

#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/sdk/PublisherSdk.h"
#include "game/flow/SequenceManager.h"

namespace GameFlow
{

void BootLoader::Awake()
{
    engine::PublisherSdk* sdk = engine::PublisherSdk::Find(GetWorld());
    if (!sdk)
    {
        GetWorld().GetLog().Error("BootLoader: no publisher SDK is installed; the game flow cannot start");
        return;
    }
    // Registered before Initialize, so a notice sent during that call still finds its listener.
    sdk->AddReadyListener<&BootLoader::OnVantorelReady>(this);
    sdk->Initialize();
}

void BootLoader::OnVantorelReady()
{
    engine::World& world = GetWorld();
    const engine::Result<const engine::Prefab*> prefab = m_SequenceManagerTemplate.Resolve(world);
    if (!prefab)
    {
        world.GetLog().Error("BootLoader: m_SequenceManagerTemplate: " + prefab.Error());
        return;
    }
    prefab.Value()->Instantiate(GetScene(), {}, engine::Quaternion::Identity());
    // Looked up only after the prefab is instantiated, because that copy carries the
    // SequenceManager.
    SequenceManager::Instance(world).Initialize();
}

} // namespace GameFlow
