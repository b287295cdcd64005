#include "game/ui/Hud.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace GameFlow
{

namespace
{
// Equal within 1e-6 of the larger magnitude, or within a few of the smallest positive floats.
bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::min() * 8.0f);
}
} // namespace

void Hud::OnEnable()
{
    ShowStickFor(engine::InputSystem::Of(GetWorld()).LastDevice() == engine::InputDevice::Pointer);
    MenuButton::Listen<&Hud::OnPauseButtonClicked>(m_PauseButton, this, true);
    MenuButton::Listen<&Hud::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, true);
}

void Hud::OnDisable()
{
    MenuButton::Listen<&Hud::OnPauseButtonClicked>(m_PauseButton, this, false);
    MenuButton::Listen<&Hud::OnPlayAgainButtonClicked>(m_PlayAgainButton, this, false);
}

void Hud::OnPauseButtonClicked()
{
    Raise(m_PauseEvent, "m_PauseEvent");
}

void Hud::OnPlayAgainButtonClicked()
{
    // Leaving is asked first, with the match paused; the pause menu's leave raises the event.
    if (PauseMenu* pause = UIManager::Instance(GetWorld()).GetView<PauseMenu>())
    {
        pause->AskToLeave();
        Raise(m_PauseEvent, "m_PauseEvent");
        return;
    }
    Raise(m_GoToMainMenuEvent, "m_GoToMainMenuEvent");
}

void Hud::Update()
{
    const engine::InputSystem& input = engine::InputSystem::Of(GetWorld());
    ShowStickFor(input.LastDevice() == engine::InputDevice::Pointer);
}

void Hud::ShowStickFor(bool pointer)
{
    engine::SceneObject* stick = m_Joystick.Get();
    if (stick && stick->IsActiveSelf() != pointer)
    {
        stick->SetActive(pointer);
    }
}

void Hud::SetGoldValue(std::int32_t gold)
{
    if (gold == m_GoldValue)
    {
        return;
    }
    m_GoldValue = gold;
    if (engine::TextLabel* text = m_GoldText.Get())
    {
        text->SetText(std::to_string(gold));
    }
}

void Hud::SetXpValue(float xp)
{
    if (Approximately(xp, m_XpValue))
    {
        return;
    }
    m_XpValue = xp;
    if (engine::Slider* slider = m_XpSlider.Get())
    {
        slider->SetValue(xp);
    }
}

} // namespace GameFlow
