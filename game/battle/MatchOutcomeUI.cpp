/*
 * Turns the stored match result into the texts and star shapes of a result card. On enabling, the
 * result is fetched from the match controller and passed to Show, which formats each text in one
 * shared buffer and hands it to Write; without a controller the widgets keep what they had.
 */
#include "game/battle/MatchOutcomeUI.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/battle/GameManager.h"
#include "game/battle/MatchOutcome.h"

#include <cstdio>
#include <string_view>

namespace
{
void Write(const engine::Handle<engine::TextLabel>& handle, const char* text, int length)
{
    if (engine::TextLabel* label = handle.Get())
    {
        // A negative snprintf result becomes an empty text instead of a huge size_t.
        label->SetText(std::string_view(text, static_cast<std::size_t>(length < 0 ? 0 : length)));
    }
}
} // namespace

void MatchOutcomeUI::OnEnable()
{
    if (const GameManager* match = GameManager::Registered(GetWorld()))
    {
        Show(match->LastResult());
    }
}

void MatchOutcomeUI::Show(const MatchOutcome& result)
{
    char text[64];
    Write(m_PlayerCountText, text,
          std::snprintf(text, sizeof text, "%d", static_cast<int>(result.playerTiles)));
    Write(m_OpponentCountText, text,
          std::snprintf(text, sizeof text, "%d", static_cast<int>(result.opponentTiles)));
    Write(m_GoldText, text, std::snprintf(text, sizeof text, "+%d", static_cast<int>(result.goldPaid)));
    Write(m_ReasonText, text, result.FailureReason(text, static_cast<int>(sizeof text)));
    const std::int64_t total = result.TotalTiles();
    // Integer division drops the fraction, so 68 of 92 shows 73%, in step with the two stars it
    // earns.
    const int percent = total > 0 ? static_cast<int>(result.playerTiles * 100 / total) : 0;
    Write(m_ShareText, text, std::snprintf(text, sizeof text, "%d%% of the ground", percent));
    const int stars = result.Stars();
    Write(m_StarsText, text,
          std::snprintf(text, sizeof text, "%d of %d stars", stars, MatchOutcome::kMaxStars));
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
    {
        if (engine::SceneObject* star = m_Stars[i].Get())
        {
            // Both states are set, so stars left on by an earlier, better result go out.
            star->SetActive(static_cast<int>(i) < stars);
        }
    }
}
