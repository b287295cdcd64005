/*
 * Binds one grid button to a level. SetData sets the label, the padlock and the engine button from
 * one unlocked flag, so the three agree, and it can be called again to refresh them. OnClick
 * replaces the base class's action event with a call that passes the stored index on.
 */
#include "game/ui/LevelSelectButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace GameFlow
{

void LevelSelectButton::SetData(std::int32_t index, bool unlocked, std::function<void(std::int32_t)> onClick)
{
    m_Index = index;
    if (engine::TextLabel* text = m_Text.Get())
    {
        text->SetText(std::to_string(index + 1));
        text->GetSceneObject().SetActive(unlocked);
    }
    if (engine::SceneObject* lock = m_LockMark.Get())
    {
        lock->SetActive(!unlocked);
    }
    m_OnClick = std::move(onClick);
    m_IsUnlocked = unlocked;
    if (engine::Button* button = m_Button.Get())
    {
        button->SetInteractable(unlocked);
    }
}

void LevelSelectButton::SetCannon(bool cannon)
{
    if (engine::SceneObject* mark = m_CannonMark.Get())
    {
        mark->SetActive(cannon);
    }
}

bool LevelSelectButton::HasCannonMark() const
{
    const engine::SceneObject* mark = m_CannonMark.Get();
    return mark && mark->IsActiveSelf();
}

void LevelSelectButton::OnClick()
{
    // The action is empty until SetData has given one; the sound plays either way.
    if (m_OnClick)
    {
        m_OnClick(m_Index);
    }
    PlayButtonSound();
}

} // namespace GameFlow
