#include "game/ui/LevelCompleteScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

#include <cstdio>
#include <string_view>

namespace GameFlow
{

void LevelCompleteScreen::OnEnable()
{
    MenuButton::Listen<&LevelCompleteScreen::OnNextButtonClicked>(m_NextButton, this, true);
    MenuButton::Listen<&LevelCompleteScreen::OnSeasonButtonClicked>(m_SeasonButton, this, true);
}

void LevelCompleteScreen::OnDisable()
{
    MenuButton::Listen<&LevelCompleteScreen::OnNextButtonClicked>(m_NextButton, this, false);
    MenuButton::Listen<&LevelCompleteScreen::OnSeasonButtonClicked>(m_SeasonButton, this, false);
    // The card belongs to the one win that ended the season.
    if (engine::SceneObject* card = m_SeasonCard.Get())
    {
        card->SetActive(false);
    }
}

// The card's button is the win screen's next button while the card covers it: one press
// moves on, as the next button would.
void LevelCompleteScreen::OnSeasonButtonClicked()
{
    if (engine::SceneObject* card = m_SeasonCard.Get())
    {
        card->SetActive(false);
    }
    Raise(m_NextLevelEvent, "m_NextLevelEvent");
}

void LevelCompleteScreen::ShowSeasonComplete(std::int32_t stars, std::int32_t maxStars)
{
    if (engine::TextLabel* text = m_SeasonStarsText.Get())
    {
        text->SetText(std::to_string(stars) + " of " + std::to_string(maxStars) + " stars");
    }
    if (engine::SceneObject* card = m_SeasonCard.Get())
    {
        card->SetActive(true);
        // The keys reach only the card's button while it covers the screen.
        engine::FocusNavigator::Of(GetWorld()).SetScope(card, SelectableOf(m_SeasonButton.Get()));
    }
}

bool LevelCompleteScreen::IsSeasonCardShown() const
{
    const engine::SceneObject* card = m_SeasonCard.Get();
    return card && card->IsActiveSelf();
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
