#pragma once

#include <memory>

class VoidEventChannelSO;

namespace GameFlow
{
class SequenceDataSO;
} // namespace GameFlow

namespace engine
{
class Scene;
} // namespace engine

namespace GameFlow
{

/// Fills the boot scene: the output camera with the menu and battle virtual cameras and the
/// CameraManager that switches between them, the menu backdrop — a light and a small field of
/// tiles with bricks and bombs bobbing over it — switched by BootLoaderEnvironment (shown with
/// the main menu, hidden when a match starts), and the BootLoader, which starts the flow once
/// the publisher SDK is ready. Call inside a ConstructionScope. Ownership: nothing; the objects
/// belong to the scene.
class BootSceneBuilder
{
public:
    /// Builds into `scene`; the channels drive the backdrop.
    static void Build(engine::Scene& scene, std::shared_ptr<VoidEventChannelSO> mainMenuDisplayed,
                      std::shared_ptr<VoidEventChannelSO> gameStart);
    /// Builds a boot scene for one battle into `scene`: the cameras and the objects the flow
    /// would preload (`data`'s list: saves, audio, UI, wallet…), no backdrop and no flow.
    static void BuildBattleOnly(engine::Scene& scene, const SequenceDataSO& data,
                                std::shared_ptr<VoidEventChannelSO> gameStart);
};

} // namespace GameFlow
