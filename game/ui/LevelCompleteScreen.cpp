#include "game/ui/LevelCompleteScreen.h"

#include "engine/ui/TextLabel.h"

#include <string>

namespace GameFlow
{

void LevelCompleteScreen::OnEnable()
{
    MenuButton::Listen<&LevelCompleteScreen::OnNextButtonClicked>(m_NextButton, this, true);
}

void LevelCompleteScreen::OnDisable()
{
    MenuButton::Listen<&LevelCompleteScreen::OnNextButtonClicked>(m_NextButton, this, false);
}

void LevelCompleteScreen::OnNextButtonClicked()
{
    Raise(m_NextLevelEvent, "m_NextLevelEvent");
}

void LevelCompleteScreen::SetGoldValue(std::int32_t gold)
{
    if (gold == m_GoldValue)
    {
        return;
    }
    m_GoldValue = gold;
    if (engine::TextLabel* text = m_GoldText.Get())
    {
        text->SetText("+" + std::to_string(gold));
    }
}

} // namespace GameFlow
