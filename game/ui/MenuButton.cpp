/*
 * Ties an engine button to a menu action: the click handler is connected between OnEnable and
 * OnDisable, and OnClick, which a derived class can replace, raises the action before it plays the
 * sound.
 */
#include "game/ui/MenuButton.h"

#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"

namespace GameFlow
{

void MenuButton::OnEnable()
{
    if (engine::Button* button = m_Button.Get())
    {
        button->Clicked.Connect<&MenuButton::HandleClicked>(this);
    }
}

void MenuButton::OnDisable()
{
    if (engine::Button* button = m_Button.Get())
    {
        button->Clicked.Disconnect<&MenuButton::HandleClicked>(this);
    }
}

bool MenuButton::Click()
{
    // A press made in code goes through the engine button, whose answer is returned; with no
    // button set the result is false.
    engine::Button* button = m_Button.Get();
    return button && button->Click();
}

void MenuButton::OnClick()
{
    m_Action.Raise();
    PlayButtonSound();
}

void MenuButton::PlayButtonSound()
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->PlayEffect(m_ButtonSound);
    }
}

} // namespace GameFlow
