#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine
{
class SceneObject;
class TextLabel;
} // namespace engine

struct MatchOutcome;

/// A result card's account of the match just ended, written each time the card is shown from
/// the match controller's last result: both sides' tile counts, the gold the match paid
/// ("+N"), why it was lost, the player's share of the ground and the stars it earned (the
/// first `Stars()` of m_Stars shown, the rest hidden, and a line naming them for readers that
/// cannot see colour). Any widget left unset is skipped. Ownership: a screen component; the
/// widgets are weak references.
class MatchOutcomeUI : public engine::Component
{
public:
    engine::Handle<engine::TextLabel> m_PlayerCountText;      ///< the player's tiles
    engine::Handle<engine::TextLabel> m_OpponentCountText;    ///< the opponent's tiles
    engine::Handle<engine::TextLabel> m_GoldText;             ///< "+N" gold paid
    engine::Handle<engine::TextLabel> m_ReasonText;           ///< why the match was lost
    engine::Handle<engine::TextLabel> m_ShareText;            ///< "62% of the ground"
    engine::Handle<engine::TextLabel> m_StarsText;            ///< "2 of 3 stars"
    std::vector<engine::Handle<engine::SceneObject>> m_Stars; ///< the star shapes, left to right

    /// Writes every set widget from `result`.
    void Show(const MatchOutcome& result);

    void OnEnable() override;
};
