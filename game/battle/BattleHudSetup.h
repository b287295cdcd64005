#pragma once

#include "game/battle/BattleProgressBarUI.h"

#include <memory>

namespace engine
{
class Image;
class SceneObject;
class Slider;
class TextLabel;
} // namespace engine

class LevelNumberUI;
class SceneObjectEventChannelSO;

/// Puts the match widgets onto the battle screen's attach points (call inside a
/// ConstructionScope, while the screen is built). Ownership: nothing; the components belong
/// to `host`'s object.
class BattleHudSetup
{
public:
    /// A progress bar on `host` driving `slider`, `fill` and `count` from `channel`, following
    /// the ledgers `follow` names.
    static BattleProgressBarUI&
    AddProgressBar(engine::SceneObject& host, engine::Slider* slider, engine::Image* fill,
                   engine::TextLabel* count, std::shared_ptr<SceneObjectEventChannelSO> channel,
                   BattleProgressBarUI::Follow follow = BattleProgressBarUI::Follow::AnySide);
    /// The level number writing `label`, on the label's own object.
    static LevelNumberUI& AddLevelNumber(engine::TextLabel& label);
};
