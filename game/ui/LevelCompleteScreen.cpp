#include "game/ui/LevelCompleteScreen.h"

#include "engine/ui/TextLabel.h"

#include <cstdio>
#include <string_view>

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
        char buffer[16];
        const int length = std::snprintf(buffer, sizeof buffer, "+%d", static_cast<int>(gold));
        text->SetText(std::string_view(buffer, static_cast<std::size_t>(length)));
    }
}

} // namespace GameFlow
