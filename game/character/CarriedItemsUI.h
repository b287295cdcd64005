#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine
{
class TextLabel;
} // namespace engine

class Character;

/// The battle screen's carried counts: the bombs and the bricks the player's character holds
/// against what it may hold now ("2/3", "7/10"), so a player sees at once whether another
/// pick-up fits. A count at its limit takes m_FullColor. Written only when a figure changes;
/// without a player's character (menus) nothing is written. Ownership: a HUD component; the
/// labels and the character are weak references.
class CarriedItemsUI : public engine::Component
{
public:
    engine::Handle<engine::TextLabel> m_BombText;  ///< "held/limit" of bombs
    engine::Handle<engine::TextLabel> m_BrickText; ///< "held/limit" of bricks
    engine::Color m_Color{1, 1, 1, 1};             ///< a count with room left
    engine::Color m_FullColor{1, 0.82f, 0.25f, 1}; ///< a count at its limit

    void OnEnable() override;
    void Update() override;

private:
    struct Count
    {
        std::int32_t held = -1;
        std::int32_t limit = -1;
        bool operator==(const Count&) const = default;
    };

    void Show(engine::TextLabel* label, Count count, Count& shown) const;

    engine::Handle<Character> m_Character;
    Count m_ShownBombs;
    Count m_ShownBricks;
};
