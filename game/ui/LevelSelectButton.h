#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"

#include <cstdint>
#include <functional>

namespace engine
{
class SceneObject;
class TextLabel;
} // namespace engine

namespace GameFlow
{

/// One level's button on the level select grid: an open level shows its number (index + 1), a
/// locked one a padlock instead and takes no click; a click hands its index to the screen. Ownership:
/// a component of a copy of the "LevelSelectButton" prefab; the label is a weak reference.
class LevelSelectButton : public MenuButton
{
public:
    engine::Handle<engine::TextLabel> m_Text;       ///< the number label (authored)
    engine::Handle<engine::SceneObject> m_LockMark; ///< shown while the level is locked (authored)
    engine::Handle<engine::SceneObject> m_CannonMark; ///< shown on levels with a cannon (authored)

    /// Stores the index (labelled index + 1), the click action and whether it is unlocked (the
    /// engine button is interactable and the number shown exactly then, the lock otherwise).
    void SetData(std::int32_t index, bool unlocked, std::function<void(std::int32_t)> onClick);
    /// Shows the cannon mark when the level puts a cannon on the player's base.
    void SetCannon(bool cannon);
    /// True when the cannon mark shows.
    bool HasCannonMark() const;
    /// Hands the index to the click action (when set), then plays the button sound.
    void OnClick() override;

    /// The level index, -1 until SetData.
    std::int32_t Index() const { return m_Index; }
    /// True when the level can be started.
    bool IsUnlocked() const { return m_IsUnlocked; }

private:
    std::int32_t m_Index = -1;
    std::function<void(std::int32_t)> m_OnClick;
    bool m_IsUnlocked = false;
};

} // namespace GameFlow
