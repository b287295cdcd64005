/*
 * Attaches match widgets to screen objects that already exist and fills in their references from
 * code, handing each new component back to the caller for further changes.
 */
#include "game/battle/BattleHudSetup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/BattleProgressBarUI.h"
#include "game/battle/LevelNumberUI.h"
#include "game/data/SceneObjectEventChannelSO.h"

BattleProgressBarUI& BattleHudSetup::AddProgressBar(engine::SceneObject& host, engine::Slider* slider,
                                                    engine::Image* fill, engine::TextLabel* count,
                                                    std::shared_ptr<SceneObjectEventChannelSO> channel,
                                                    BattleProgressBarUI::Follow follow)
{
    // The bar subscribes in its OnEnable, and only if its channel is set by then, so the
    // assignments below have to be done before the bar is enabled.
    auto& bar = host.AddComponent<BattleProgressBarUI>();
    bar.m_Slider = slider;
    bar.m_FillImage = fill;
    bar.m_PlayerGroundCountText = count;
    bar.m_BattleProgressUpdateEventSO = std::move(channel);
    bar.m_Follow = follow;
    return bar;
}

LevelNumberUI& BattleHudSetup::AddLevelNumber(engine::TextLabel& label)
{
    auto& number = label.GetSceneObject().AddComponent<LevelNumberUI>();
    number.m_LevelNumberTextMesh = &label;
    return number;
}
