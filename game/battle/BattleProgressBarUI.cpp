/*
 * Turns ledger notices into widget updates: while enabled, the bar is connected to a channel whose
 * notices carry an object, and the progress model on that object is read afresh each time. A bar
 * enabled between two notices leaves its widgets as they are until the next one arrives.
 */
#include "game/battle/BattleProgressBarUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameLayers.h"
#include "game/battle/IBattleProgressModel.h"
#include "game/data/SceneObjectEventChannelSO.h"

#include <charconv>
#include <string_view>

void BattleProgressBarUI::OnEnable()
{
    if (m_BattleProgressUpdateEventSO)
    {
        m_BattleProgressUpdateEventSO->OnEventRaised.Connect<&BattleProgressBarUI::OnBattleProgressUpdated>(
            this);
    }
}

void BattleProgressBarUI::OnDisable()
{
    if (m_BattleProgressUpdateEventSO)
    {
        m_BattleProgressUpdateEventSO->OnEventRaised
            .Disconnect<&BattleProgressBarUI::OnBattleProgressUpdated>(this);
    }
}

void BattleProgressBarUI::OnBattleProgressUpdated(engine::SceneObject* ledger)
{
    const IBattleProgressModel* model = ledger ? ledger->GetComponent<IBattleProgressModel>() : nullptr;
    if (!model)
    {
        return;
    }
    // Both sides of the comparison answer "is it the player's", so unequal answers mean the wrong
    // side: a PlayerSide bar given an untagged ledger compares false with true and leaves.
    if (m_Follow != Follow::AnySide &&
        ledger->CompareTag(GameLayers::kPlayerTagHash) != (m_Follow == Follow::PlayerSide))
    {
        return;
    }
    if (engine::Image* fill = m_FillImage.Get())
    {
        fill->SetColor(model->GetPlayerColor());
    }
    if (engine::Slider* slider = m_Slider.Get())
    {
        slider->SetValue(model->GetBattleProgressValue());
    }
    if (engine::TextLabel* count = m_PlayerGroundCountText.Get())
    {
        char digits[16];
        // to_chars writes no terminating zero, so the text length comes from the end pointer: 128
        // gives 3.
        const auto end = std::to_chars(digits, digits + sizeof digits, model->GetPlayerGroundCount()).ptr;
        count->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
}
