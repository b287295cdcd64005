#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class Image;
class SceneObject;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The win screen: the gold the match paid and the next button (raises
/// the next-level event, which takes the flow back to the main menu). The first time the last
/// level is won, a "Season complete" card with the season's stars covers it; its own button
/// then moves on as the next button does. Ownership: a screen component;
/// widgets are weak references, the event a shared asset.
class LevelCompleteScreen : public View
{
public:
    engine::Handle<MenuButton> m_NextButton;             ///< moves on
    std::shared_ptr<AbstractGameEvent> m_NextLevelEvent; ///< raised by the next button
    engine::Handle<engine::TextLabel> m_GoldText;        ///< the gold won
    engine::Handle<engine::SceneObject> m_SeasonCard;    ///< the season's end card (hidden)
    engine::Handle<engine::TextLabel> m_SeasonStarsText; ///< the season's stars on the card
    engine::Handle<MenuButton> m_SeasonButton;           ///< puts the card away and moves on

    /// The gold shown.
    std::int32_t GoldValue() const { return m_GoldValue; }
    /// Shows `gold` (written only when it changes).
    void SetGoldValue(std::int32_t gold);
    /// Shows the season's end card: `stars` of the `maxStars` the season has.
    void ShowSeasonComplete(std::int32_t stars, std::int32_t maxStars);
    /// True while the season's end card shows.
    bool IsSeasonCardShown() const;

    void OnEnable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_NextButton.Get()); }
    /// Esc puts the season's card away while it shows, else moves on.
    MenuButton* BackButton() const override
    {
        return IsSeasonCardShown() ? m_SeasonButton.Get() : m_NextButton.Get();
    }
    void OnDisable() override;

private:
    void OnNextButtonClicked();
    void OnSeasonButtonClicked();

    std::int32_t m_GoldValue = 0;
};

} // namespace GameFlow
