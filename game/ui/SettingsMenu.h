#pragma once

#include "engine/core/Handle.h"
#include "game/ui/MenuButton.h"
#include "game/ui/View.h"

namespace engine
{
class Slider;
class TextLabel;
class Toggle;
} // namespace engine

namespace GameFlow
{

/// The settings popup over the main menu: music and effects switches, the volume slider and
/// the graphics quality slider (whole levels, its name shown beside it) and the fullscreen
/// switch. Showing it fills the controls from the audio and quality managers and the saved
/// fullscreen setting without echoing the values back; every change goes to the managers at
/// once, which save it (fullscreen is stored at once; the window follows it). Back returns to the screen it
/// was opened from. Ownership: a screen component; widgets are weak references.
class SettingsMenu : public View
{
public:
    engine::Handle<MenuButton> m_Button;                ///< back
    engine::Handle<engine::Toggle> m_EnableMusicToggle; ///< music on/off
    engine::Handle<engine::Toggle> m_EnableSfxToggle;   ///< effects on/off
    engine::Handle<engine::Slider> m_AudioVolumeSlider; ///< master volume, 0 to 1
    engine::Handle<engine::Slider> m_QualitySlider;     ///< quality level, whole numbers
    engine::Handle<engine::TextLabel> m_QualityText;    ///< the quality level's name
    engine::Handle<engine::Toggle> m_FullscreenToggle;  ///< fills the screen (the stored setting)

    bool IsOverlay() const override { return true; }
    MenuButton* BackButton() const override { return m_Button.Get(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);
    void OnMusicToggled(bool on);
    void OnSfxToggled(bool on);
    void OnVolumeChanged(float volume);
    void OnQualityChanged(float level);
    void OnFullscreenToggled(bool on);
    void OnFullscreenChanged(bool on);
    void OnBackButtonClicked();
    void ShowQualityName(int level);
};

} // namespace GameFlow
