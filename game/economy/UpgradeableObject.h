#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/StatsProgressionSO.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine
{
class TextLabel;
} // namespace engine

/// Base of the components that turn an upgrade level into one stat of the player's battle
/// data. While enabled it listens on its upgrade channel; each level announced there (by the
/// upgrade buttons) reaches OnUpgraded, where the derived class computes the stat from its
/// curve, writes it and shows it. It keeps no level of its own: the battle data holds the last
/// value written. Ownership: a component; the channel and curve are shared data assets, the
/// label a weak reference.
class UpgradeableObject : public engine::Component
{
public:
    engine::Handle<engine::TextLabel> m_ValueText;     ///< shows the current value (authored, may be none)
    std::shared_ptr<IntEventChannelSO> UpgradeEventSO; ///< the upgrade channel; payload: the level, from 1
    std::shared_ptr<StatsProgressionSO> m_StatsProgressionSO; ///< the stat's curve (authored)

    /// The stat's effective value at upgrade `level` (from 1): the curve's value as the derived
    /// class applies it (rounded, capped); 0 without a curve.
    virtual float ValueAt(std::int32_t level) const;

    /// Subscribes OnUpgraded to the upgrade channel.
    void OnEnable() override;
    /// Removes the subscription.
    void OnDisable() override;

protected:
    /// Applies upgrade level `currentLevel` (counted from 1); the base does nothing.
    virtual void OnUpgraded(std::int32_t currentLevel);
    /// The curve's value at `level`; logs an error naming the component and gives none when
    /// the curve or `battleDataMissing` (the derived class's target) was not authored.
    bool TryGetValue(std::int32_t level, bool battleDataMissing, float& value) const;
    /// Writes `text` into the value label when there is one.
    void SetLabel(std::string_view text) const;

private:
    void HandleUpgradeEvent(std::int32_t level) { OnUpgraded(level); }
};
