#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

#include <cstdint>
#include <memory>

namespace engine
{
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// The win screen: the gold the match paid and the next button (raises the next-level event,
/// which takes the flow back to the main menu). Ownership: a screen component; widgets are
/// weak references, the event a shared asset.
class LevelCompleteScreen : public View
{
public:
    engine::Handle<MenuButton> m_NextButton;             ///< moves on
    std::shared_ptr<AbstractGameEvent> m_NextLevelEvent; ///< raised by the next button
    engine::Handle<engine::TextLabel> m_GoldText;        ///< the gold won

    /// The gold shown.
    std::int32_t GoldValue() const { return m_GoldValue; }
    /// Shows `gold` (written only when it changes).
    void SetGoldValue(std::int32_t gold);

    void OnEnable() override;
    engine::Selectable* DefaultFocus() const override { return SelectableOf(m_NextButton.Get()); }
    MenuButton* BackButton() const override { return m_NextButton.Get(); }
    void OnDisable() override;

private:
    void OnNextButtonClicked();

    std::int32_t m_GoldValue = 0;
};

} // namespace GameFlow
