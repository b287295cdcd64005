#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>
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
/// holds no state of its own. Both sides' ledgers raise the one channel, so a bar following
/// any side shows whichever changed last; a bar may follow one side only, which lets a HUD
/// show both sides at once. Ownership: a HUD component; widgets are weak references, the
/// channel a shared asset.
class BattleProgressBarUI : public engine::Component
{
public:
    /// Whose ledger notices the bar shows.
    enum class Follow : std::uint8_t
    {
        AnySide,      ///< every ledger's (the latest notice wins)
        PlayerSide,   ///< only the ledger on the object tagged "Player"
        OpponentSide, ///< only ledgers on other objects
    };

    engine::Handle<engine::Slider> m_Slider;   ///< shows the share (authored)
    engine::Handle<engine::Image> m_FillImage; ///< the bar's fill, in the side's colour (authored)
    engine::Handle<engine::TextLabel> m_PlayerGroundCountText; ///< the side's tile count (authored)
    std::shared_ptr<SceneObjectEventChannelSO>
        m_BattleProgressUpdateEventSO; ///< the battle-progress channel (authored)
    Follow m_Follow = Follow::AnySide; ///< whose notices it shows (authored)

    /// Subscribes to the battle-progress channel.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// Refreshes the bar from the IBattleProgressModel on `ledger`; nothing when it has none.
    void OnBattleProgressUpdated(engine::SceneObject* ledger);
};
