/*
 * Keeps the settings widgets in step with the audio, quality and save managers, which hold the
 * actual values. Enabling copies the values into the widgets and then connects the handlers; from
 * then on each change of a widget goes straight to its manager, and disabling disconnects them.
 * Fullscreen also runs the other way, from the save manager to the switch.
 */
#include "game/ui/SettingsMenu.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/audio/QualityManager.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

#include <algorithm>
#include <string>

namespace GameFlow
{

// Widgets are filled silently and before Listen(true), so opening the screen is not taken for a
// change by the player. Where a manager is missing, its sliders and switches keep what they
// showed, except fullscreen, which shows off.
void SettingsMenu::OnEnable()
{
    engine::World& world = GetWorld();
    if (const AudioManager* audio = AudioManager::Find(world))
    {
        if (engine::Toggle* music = m_EnableMusicToggle.Get())
        {
            music->SetIsOnWithoutNotify(audio->EnableMusic());
        }
        if (engine::Toggle* sfx = m_EnableSfxToggle.Get())
        {
            sfx->SetIsOnWithoutNotify(audio->EnableSfx());
        }
        if (engine::Slider* volume = m_AudioVolumeSlider.Get())
        {
            volume->SetValueWithoutNotify(audio->MasterVolume());
        }
    }
    if (const QualityManager* quality = QualityManager::Find(world))
    {
        if (engine::Slider* slider = m_QualitySlider.Get())
        {
            slider->SetValueWithoutNotify(static_cast<float>(quality->QualityLevel()));
        }
        // The silent set above does not reach OnQualityChanged, so the name has to be written here
        // too.
        ShowQualityName(quality->QualityLevel());
    }
    const SaveManager* save = SaveManager::Instance(world);
    if (engine::Toggle* fullscreen = m_FullscreenToggle.Get())
    {
        fullscreen->SetIsOnWithoutNotify(save && save->Fullscreen());
    }
    Listen(true);
}

void SettingsMenu::OnDisable()
{
    Listen(false);
}

// Connects or disconnects everything in one place, so that each connection made on enable has its
// counterpart on disable. A new widget needs both branches here.
void SettingsMenu::Listen(bool listen)
{
    if (engine::Toggle* music = m_EnableMusicToggle.Get())
    {
        listen ? music->ValueChanged.Connect<&SettingsMenu::OnMusicToggled>(this)
               : music->ValueChanged.Disconnect<&SettingsMenu::OnMusicToggled>(this);
    }
    if (engine::Toggle* sfx = m_EnableSfxToggle.Get())
    {
        listen ? sfx->ValueChanged.Connect<&SettingsMenu::OnSfxToggled>(this)
               : sfx->ValueChanged.Disconnect<&SettingsMenu::OnSfxToggled>(this);
    }
    if (engine::Slider* volume = m_AudioVolumeSlider.Get())
    {
        listen ? volume->ValueChanged.Connect<&SettingsMenu::OnVolumeChanged>(this)
               : volume->ValueChanged.Disconnect<&SettingsMenu::OnVolumeChanged>(this);
    }
    if (engine::Slider* quality = m_QualitySlider.Get())
    {
        listen ? quality->ValueChanged.Connect<&SettingsMenu::OnQualityChanged>(this)
               : quality->ValueChanged.Disconnect<&SettingsMenu::OnQualityChanged>(this);
    }
    if (engine::Toggle* fullscreen = m_FullscreenToggle.Get())
    {
        listen ? fullscreen->ValueChanged.Connect<&SettingsMenu::OnFullscreenToggled>(this)
               : fullscreen->ValueChanged.Disconnect<&SettingsMenu::OnFullscreenToggled>(this);
    }
    // F11 changes the setting while the settings are open: the switch shows it.
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        listen ? save->FullscreenChanged.Connect<&SettingsMenu::OnFullscreenChanged>(this)
               : save->FullscreenChanged.Disconnect<&SettingsMenu::OnFullscreenChanged>(this);
    }
    MenuButton::Listen<&SettingsMenu::OnBackButtonClicked>(m_Button, this, listen);
}

void SettingsMenu::OnFullscreenToggled(bool on)
{
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        save->SetFullscreen(on);
    }
}

void SettingsMenu::OnFullscreenChanged(bool on)
{
    if (engine::Toggle* fullscreen = m_FullscreenToggle.Get())
    {
        // Set without notifying, or the switch would call OnFullscreenToggled and send the same
        // value back to the save manager.
        fullscreen->SetIsOnWithoutNotify(on);
    }
}

void SettingsMenu::OnMusicToggled(bool on)
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->SetEnableMusic(on);
    }
}

void SettingsMenu::OnSfxToggled(bool on)
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->SetEnableSfx(on);
    }
}

void SettingsMenu::OnVolumeChanged(float volume)
{
    if (AudioManager* audio = AudioManager::Find(GetWorld()))
    {
        audio->SetMasterVolume(volume);
    }
}

void SettingsMenu::OnQualityChanged(float level)
{
    // A value of 2.0 picks level 2, and 1.9 would pick level 1.
    const int whole = static_cast<int>(level); // toward zero
    if (QualityManager* quality = QualityManager::Find(GetWorld()))
    {
        quality->SetQualityLevel(whole);
        // Reads the level back from the manager instead of using `whole`, so the label names the
        // level actually in force.
        ShowQualityName(quality->QualityLevel());
    }
}

void SettingsMenu::OnBackButtonClicked()
{
    UIManager::Instance(GetWorld()).GoBack();
}

// An index outside the table leaves the old text standing. The test for negatives comes before the
// cast, which would turn -1 into a huge unsigned number.
void SettingsMenu::ShowQualityName(int level)
{
    engine::TextLabel* text = m_QualityText.Get();
    const auto levels = engine::QualitySettings::Levels();
    if (text && level >= 0 && static_cast<std::size_t>(level) < levels.size())
    {
        std::string name(levels[static_cast<std::size_t>(level)].name);
        // Takes unsigned char because std::toupper is undefined for negative values other than
        // EOF, which a plain char may hold.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        text->SetText(name);
    }
}

} // namespace GameFlow
