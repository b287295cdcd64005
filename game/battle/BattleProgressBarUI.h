#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine
{
class Image;
class SceneObject;
class Slider;
class TextLabel;
} // namespace engine

class SceneObjectEventChannelSO;

/// A side's share of the battleground on the battle screen: each notice on the
/// battle-progress channel names a ground ledger, whose colour fills the bar, whose share sets
/// the slider (the slider clamps to its range) and whose tile count is written beside it. It
/// holds no state of its own. Ownership: a HUD component; widgets are weak references, the
/// channel a shared asset.
class BattleProgressBarUI : public engine::Component
{
public:
    engine::Handle<engine::Slider> m_Slider;   ///< shows the share (authored)
    engine::Handle<engine::Image> m_FillImage; ///< the bar's fill, in the side's colour (authored)
    engine::Handle<engine::TextLabel> m_PlayerGroundCountText; ///< the side's tile count (authored)
    std::shared_ptr<SceneObjectEventChannelSO>
        m_BattleProgressUpdateEventSO; ///< the battle-progress channel (authored)

    /// Subscribes to the battle-progress channel.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// Refreshes the bar from the IBattleProgressModel on `ledger`; nothing when it has none.
    void OnBattleProgressUpdated(engine::SceneObject* ledger);
};
