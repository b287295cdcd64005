#pragma once

#include "engine/scene/Component.h"
#include "game/data/IntEventChannelSO.h"

#include <memory>

/// Where the three upgrade channels are gathered in the menu scene, for whoever wires the
/// menu; it has no behaviour. Ownership: a component; the channels are shared data assets.
class UpgradeManager : public engine::Component
{
public:
    std::shared_ptr<IntEventChannelSO> m_BombUpgradeEventSO;      ///< blast radius upgrade channel
    std::shared_ptr<IntEventChannelSO> m_BrickUpgradeEventSO;     ///< brick capacity upgrade channel
    std::shared_ptr<IntEventChannelSO> m_CharacterUpgradeEventSO; ///< running speed upgrade channel
};
