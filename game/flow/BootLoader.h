#pragma once

#include "engine/assets/PrefabRef.h"
#include "engine/scene/Component.h"

namespace GameFlow
{

/// The boot scene's starter: on creation it asks the publisher SDK to initialise and waits
/// for its ready notice; then it copies the sequence manager's template into the boot scene and
/// initialises it, which starts the flow. Without a ready notice nothing is built. Ownership: a
/// component of the boot scene.
class BootLoader : public engine::Component
{
public:
    engine::PrefabRef m_SequenceManagerTemplate; ///< prefab carrying the SequenceManager (authored)

    /// Registers OnVantorelReady with the SDK and asks it to initialise.
    void Awake() override;
    /// The SDK is ready: creates and initialises the sequence manager.
    void OnVantorelReady();
};

} // namespace GameFlow
