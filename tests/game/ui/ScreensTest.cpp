/*
 * Tests the menu screens as a set, built from the UIRoot prefab on a bare harness with real save,
 * audio and quality managers. A fake level sequence records which levels the screens choose, and
 * RaiseCounter listens to the three events that the screens raise. Most tests show a screen
 * through UIManager, press a button like a finger and then read the raised events, the current
 * view or the stored values. The events are created before the prefabs are registered, since the
 * registration is given them.
 */
#include "tests/game/ui/PressButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FatalError.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ConstructionScope.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/store/StoreService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/audio/QualityManager.h"
#include "game/events/IGameEventListener.h"
#include "game/events/LevelCompletedEvent.h"
#include "game/save/SaveManager.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/ILevelSequence.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/QuitConfirm.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiRootBuilder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using engine::LogCapture;
using engine::LogLevel;
using engine::testing::Harness;
using gbtest::PressButton;
using namespace GameFlow;

// Counts the raises of an event.
class RaiseCounter : public IGameEventListener
{
public:
    // Registers a raw pointer to itself with the event and shares ownership of the event, so the
    // event is still there when the destructor takes the listener off again.
    explicit RaiseCounter(std::shared_ptr<AbstractGameEvent> event) : m_Event(std::move(event))
    {
        m_Event->AddListener(this);
    }
    ~RaiseCounter() override { m_Event->RemoveListener(this); }
    // A copy would never have been registered, yet its destructor would still call RemoveListener,
    // so copying is ruled out.
    RaiseCounter(const RaiseCounter&) = delete;
    RaiseCounter& operator=(const RaiseCounter&) = delete;
    void OnEventRaised() override { ++raises; }
    int raises = 0;

private:
    std::shared_ptr<AbstractGameEvent> m_Event;
};

// Stands in for the flow's level sequence: a number of levels and the level chosen last.
class FakeSequence : public engine::Component, public ILevelSequence
{
public:
    std::int32_t levels = 5;
    std::int32_t progress = 0;
    std::vector<std::int32_t> chosen;
    std::int32_t LevelCount() const override { return levels; }
    std::int32_t LevelProgress() const override { return progress; }
    // Refuses an index past the end without recording it: with 5 levels, index 9 returns false and
    // leaves `chosen` as it was.
    bool SetStartingLevel(std::int32_t index) override
    {
        if (index >= levels)
        {
            return false;
        }
        chosen.push_back(index);
        return true;
    }
};

class UiScreens : public ::testing::Test
{
protected:
    // Order matters here: the managers and the level sequence exist before the screens are
    // instantiated, and the prefabs are registered before UIRoot is looked up by name. One frame
    // then runs before any test touches a screen.
    UiScreens()
    {
        engine::World& world = m_Harness.GetWorld();
        engine::Scene& scene = m_Harness.GetScene();
        scene.CreateObject("SaveManager").AddComponent<SaveManager>();
        {
            // The audio sources and the sound table are filled in while the scope is open. It
            // closes before the quality manager is added.
            engine::ConstructionScope scope(world);
            engine::SceneObject& audioObject = scene.CreateObject("AudioManager");
            auto& audio = audioObject.AddComponent<AudioManager>();
            audio.m_MusicSource = &audioObject.AddComponent<engine::AudioSource>();
            audio.m_EffectSource = &audioObject.AddComponent<engine::AudioSource>();
            audio.m_Sounds = {{SoundID::ButtonSound, "ButtonSound"}, {SoundID::MenuMusic, "MenuMusic"}};
        }
        scene.CreateObject("QualityManager").AddComponent<QualityManager>();
        m_Sequence = &scene.CreateObject("Sequence").AddComponent<FakeSequence>();
        m_Events.continueEvent = std::make_shared<LevelCompletedEvent>();
        m_Events.backEvent = std::make_shared<LevelCompletedEvent>();
        m_Events.pauseEvent = std::make_shared<LevelCompletedEvent>();
        UiRootBuilder::RegisterPrefabs(world, m_Events);
        engine::PrefabLibrary::Of(world).Find("UIRoot")->Instantiate(scene, {},
                                                                     engine::Quaternion::Identity());
        m_Harness.Step();
        m_Ui = &UIManager::Instance(world);
    }

    // Shows a screen and runs one frame, so the caller gets it after its first update. Tests that
    // check what happens during the showing itself call m_Ui->Show directly instead.
    template <typename T>
    T& Show()
    {
        m_Ui->Show<T>(true);
        m_Harness.Step();
        return *m_Ui->GetView<T>();
    }
    int ButtonSounds()
    {
        // The cast is unchecked and relies on the harness playing through the silent backend,
        // which counts plays by sound name.
        auto& backend =
            static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::Of(m_Harness.GetWorld()).Backend());
        return backend.GetPlayCount("ButtonSound");
    }
    engine::KeyValueStore& Store() { return engine::StoreService::Of(m_Harness.GetWorld()).Store(); }

    Harness m_Harness;
    ScreenEvents m_Events;
    FakeSequence* m_Sequence = nullptr;
    UIManager* m_Ui = nullptr;
};

TEST_F(UiScreens, EveryScreenExistsHiddenUntilShown)
{
    // The count matches the ten lookups below, so a screen added to the prefab fails here until
    // the list is extended.
    ASSERT_EQ(m_Ui->Views().size(), 10u);
    EXPECT_NE(m_Ui->GetView<SplashScreen>(), nullptr);
    EXPECT_NE(m_Ui->GetView<MainMenu>(), nullptr);
    EXPECT_NE(m_Ui->GetView<LevelSelectionScreen>(), nullptr);
    EXPECT_NE(m_Ui->GetView<Hud>(), nullptr);
    EXPECT_NE(m_Ui->GetView<LevelCompleteScreen>(), nullptr);
    EXPECT_NE(m_Ui->GetView<GameoverScreen>(), nullptr);
    EXPECT_NE(m_Ui->GetView<PauseMenu>(), nullptr);
    EXPECT_NE(m_Ui->GetView<SettingsMenu>(), nullptr);
    EXPECT_NE(m_Ui->GetView<ShopView>(), nullptr);
    EXPECT_NE(m_Ui->GetView<QuitConfirm>(), nullptr);
    for (const auto& view : m_Ui->Views())
    {
        EXPECT_FALSE(view->IsShown()) << view->GetSceneObject().GetName();
    }
}

// One row of the button table. The rows are built before any fixture exists, so they hold no
// objects, only ways to reach them: a function that shows the screen, one that picks its button,
// and a pointer to the event's field.
struct ButtonCase
{
    const char* name;
    std::function<View&(UiScreens&)> show;
    std::function<engine::Handle<MenuButton>(View&)> button;
    std::shared_ptr<AbstractGameEvent> ScreenEvents::*event;
};

class UiScreenButtons : public UiScreens, public ::testing::WithParamInterface<ButtonCase>
{
};

// Wraps a screen type in a plain function, so rows for different screens share one field type and
// the test body needs only a View.
template <typename T>
std::function<View&(UiScreens&)> ShowScreen()
{
    return [](UiScreens& fixture) -> View&
    {
        struct Access : UiScreens
        {
            using UiScreens::Show;
        };
        return static_cast<Access&>(fixture).template Show<T>();
    };
}

TEST_P(UiScreenButtons, PressingTheButtonRaisesItsEvent)
{
    const ButtonCase& c = GetParam();
    View& view = c.show(*this);
    // The member pointer picks the event out of this fixture's own m_Events. The counter is
    // attached after the screen is shown, so a raise caused by the showing would not be counted.
    RaiseCounter counter(m_Events.*c.event);
    const engine::Handle<MenuButton> button = c.button(view);
    ASSERT_TRUE(button) << "the button is wired";
    ASSERT_TRUE(PressButton(m_Harness, *button));
    EXPECT_EQ(counter.raises, 1);
    EXPECT_GE(ButtonSounds(), 1) << "a click sounds";
}

// The row name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiScreenButtons,
    ::testing::Values(
        ButtonCase{"MainMenuStart", ShowScreen<MainMenu>(),
                   [](View& v) { return static_cast<MainMenu&>(v).m_StartButton; },
                   &ScreenEvents::continueEvent},
        ButtonCase{"LevelSelectBack", ShowScreen<LevelSelectionScreen>(),
                   [](View& v) { return static_cast<LevelSelectionScreen&>(v).m_BackButton; },
                   &ScreenEvents::backEvent},
        ButtonCase{"LevelSelectPlay", ShowScreen<LevelSelectionScreen>(),
                   [](View& v) { return static_cast<LevelSelectionScreen&>(v).m_QuickPlayButton; },
                   &ScreenEvents::continueEvent},
        ButtonCase{"HudPause", ShowScreen<Hud>(), [](View& v) { return static_cast<Hud&>(v).m_PauseButton; },
                   &ScreenEvents::pauseEvent},
        // Leaving a match asks first: the home button pauses with the pause menu asking.
        ButtonCase{"HudHome", ShowScreen<Hud>(),
                   [](View& v) { return static_cast<Hud&>(v).m_PlayAgainButton; }, &ScreenEvents::pauseEvent},
        ButtonCase{"LevelCompleteNext", ShowScreen<LevelCompleteScreen>(),
                   [](View& v) { return static_cast<LevelCompleteScreen&>(v).m_NextButton; },
                   &ScreenEvents::continueEvent},
        ButtonCase{"GameoverPlayAgain", ShowScreen<GameoverScreen>(),
                   [](View& v) { return static_cast<GameoverScreen&>(v).m_PlayAgainButton; },
                   &ScreenEvents::continueEvent},
        ButtonCase{"GameoverMenu", ShowScreen<GameoverScreen>(),
                   [](View& v) { return static_cast<GameoverScreen&>(v).m_GoToMainMenuButton; },
                   &ScreenEvents::backEvent},
        ButtonCase{"PauseContinue", ShowScreen<PauseMenu>(),
                   [](View& v) { return static_cast<PauseMenu&>(v).m_ContinueButton; },
                   &ScreenEvents::continueEvent},
        ButtonCase{"PauseQuit", ShowScreen<PauseMenu>(),
                   [](View& v) { return static_cast<PauseMenu&>(v).m_QuitButton; },
                   &ScreenEvents::backEvent}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiScreens, AManualLevelSelectUnlocksTheLevelsUpToTheProgress)
{
    // Progress is an index from 0, while the labels count from 1. Progress 2 therefore opens
    // indices 0, 1 and 2, shown as levels 1 to 3, and locks 3 and 4.
    m_Sequence->progress = 2;
    auto& select = Show<LevelSelectionScreen>();
    m_Harness.Step(); // the first showing makes the buttons on start
    ASSERT_EQ(select.Buttons().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
    {
        const LevelSelectButton& button = *select.Buttons()[i];
        EXPECT_EQ(button.m_Text->GetText(), std::to_string(i + 1));
        EXPECT_EQ(button.IsUnlocked(), i <= 2) << "level " << i + 1;
        // An open level shows its number, a locked one the padlock in its place.
        EXPECT_EQ(button.m_Text->GetSceneObject().IsActiveInHierarchy(), i <= 2) << "level " << i + 1;
        ASSERT_NE(button.m_LockMark.Get(), nullptr);
        EXPECT_EQ(button.m_LockMark->IsActiveInHierarchy(), i > 2) << "level " << i + 1;
        EXPECT_EQ(button.m_Button->IsInteractable(), i <= 2);
    }
    RaiseCounter next(m_Events.continueEvent);
    // The press itself succeeds because the locked button is on screen. Being not interactable is
    // what keeps it from choosing a level or raising the event.
    ASSERT_TRUE(PressButton(m_Harness, *select.Buttons()[3]));
    EXPECT_EQ(next.raises, 0) << "a locked level does not start";
    EXPECT_TRUE(m_Sequence->chosen.empty());
    ASSERT_TRUE(PressButton(m_Harness, *select.Buttons()[1]));
    EXPECT_EQ(m_Sequence->chosen, std::vector<std::int32_t>{1});
    EXPECT_EQ(next.raises, 1);
    // Quick play adds index 2, the current progress, after the 1 chosen by hand.
    ASSERT_TRUE(PressButton(m_Harness, *select.m_QuickPlayButton));
    EXPECT_EQ(m_Sequence->chosen, (std::vector<std::int32_t>{1, 2}))
        << "quick play starts the progress level";
}

TEST_F(UiScreens, ALevelTheSequenceRefusesRaisesNothing)
{
    auto& select = Show<LevelSelectionScreen>();
    RaiseCounter next(m_Events.continueEvent);
    // Index 9 is past the fake's five levels, so SetStartingLevel returns false and the screen
    // must not raise the continue event.
    select.OnClick(9);
    EXPECT_EQ(next.raises, 0);
}

TEST_F(UiScreens, ANegativeLevelIndexIsAnUninitialisedButton)
{
    auto& select = Show<LevelSelectionScreen>();
    RaiseCounter next(m_Events.continueEvent);
    // Caught by hand rather than with a throw assertion so that the message can be compared too.
    // FAIL() is reached only when OnClick returns normally.
    try
    {
        select.OnClick(-1);
        FAIL() << "no error";
    }
    catch (const engine::FatalError& e)
    {
        EXPECT_STREQ(e.what(), "Button is not initialized");
    }
    EXPECT_EQ(next.raises, 0);
}

TEST_F(UiScreens, AnAutomaticLevelSelectStartsTheProgressLevelWhenShown)
{
    auto& select = *m_Ui->GetView<LevelSelectionScreen>();
    // The mode is set before the showing, because the showing is what starts the level.
    select.m_LevelSelectionType = LevelSelectionType::Automatic;
    m_Sequence->progress = 3;
    RaiseCounter next(m_Events.continueEvent);
    // No frame is stepped before the checks, so both the choice and the raise must happen within
    // the Show call.
    m_Ui->Show<LevelSelectionScreen>(true);
    EXPECT_EQ(m_Sequence->chosen, std::vector<std::int32_t>{3});
    EXPECT_EQ(next.raises, 1);
}

// Walks through the popup and the full view in turn: settings open over the menu, swallow a press
// on the shop button, close again, and only then does the shop open.
TEST_F(UiScreens, TheMainMenuOpensSettingsOverItAndBackReturns)
{
    auto& menu = Show<MainMenu>();
    ASSERT_TRUE(PressButton(m_Harness, *menu.m_SettingsButton));
    auto* settings = m_Ui->GetView<SettingsMenu>();
    EXPECT_EQ(m_Ui->CurrentView(), settings);
    EXPECT_TRUE(menu.IsShown()) << "the menu stays under the popup";
    // PressButton aims at the shop button's place on screen, which the popup now covers. It still
    // returns true, so the unchanged current view is what shows that the press did not get
    // through.
    ASSERT_TRUE(PressButton(m_Harness, *menu.m_ShopButton));
    EXPECT_EQ(m_Ui->CurrentView(), settings) << "the popup takes the press meant for the button under it";
    ASSERT_TRUE(PressButton(m_Harness, *settings->m_Button));
    EXPECT_EQ(m_Ui->CurrentView(), &menu);
    // An empty history shows that closing the popup also removed the entry its opening had left,
    // so repeated visits do not pile up.
    EXPECT_EQ(m_Ui->HistorySize(), 0u);
    ASSERT_TRUE(PressButton(m_Harness, *menu.m_ShopButton));
    EXPECT_EQ(m_Ui->CurrentView(), m_Ui->GetView<ShopView>());
    ASSERT_TRUE(PressButton(m_Harness, *m_Ui->GetView<ShopView>()->m_Button));
    EXPECT_EQ(m_Ui->CurrentView(), &menu);
}

TEST_F(UiScreens, TheMainMenuShowsTheGoldAndTheLevelNumber)
{
    // Set before the menu is shown, so the number is there when the menu fills its label.
    SaveManager::Instance(m_Harness.GetWorld())->SetDummyLevelNumber(4);
    auto& menu = Show<MainMenu>();
    EXPECT_EQ(menu.m_LevelText->GetText(), "LEVEL 4");
    EXPECT_EQ(menu.m_GoldText->GetText(), "0");
    // A marker text makes a write visible. The total is already 0, so setting 0 again must leave
    // "stale" in place, while 1250 differs and replaces it.
    menu.m_GoldText->SetText("stale");
    menu.SetTotalGold(0);
    EXPECT_EQ(menu.m_GoldText->GetText(), "stale") << "the same value leaves the label alone";
    menu.SetTotalGold(1250);
    EXPECT_EQ(menu.m_GoldText->GetText(), "1250");
    EXPECT_EQ(menu.TotalGold(), 1250);
}

TEST_F(UiScreens, SettingsShowTheManagersValuesAndSaveEveryChangeAtOnce)
{
    AudioManager& audio = *AudioManager::Find(m_Harness.GetWorld());
    audio.SetEnableMusic(true);
    audio.SetMasterVolume(0.3f);
    // The audio changes above have already written the settings, which is why the delete must
    // succeed. With the key gone, finding it again after the screen opens would mean that filling
    // the toggles and sliders had triggered a save.
    ASSERT_TRUE(Store().Delete(SaveManager::kAudioSettings));
    m_Ui->Show<MainMenu>(true);
    auto& settings = Show<SettingsMenu>();
    EXPECT_TRUE(settings.m_EnableMusicToggle->IsOn());
    EXPECT_TRUE(settings.m_EnableSfxToggle->IsOn());
    EXPECT_FLOAT_EQ(settings.m_AudioVolumeSlider->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(settings.m_QualitySlider->GetValue(), 2.0f);
    EXPECT_EQ(settings.m_QualityText->GetText(), "MEDIUM");
    EXPECT_FALSE(Store().HasKey(SaveManager::kAudioSettings)) << "filling the controls echoes nothing back";

    settings.m_EnableMusicToggle->SetIsOn(false);
    // The whole stored string is compared, so the field order and the way 0.3 is written are part
    // of what is checked. The volume comes from the manager and the music flag from the toggle
    // just changed.
    EXPECT_EQ(Store().GetString(SaveManager::kAudioSettings, ""),
              R"({"EnableMusic":false,"EnableSfx":true,"MasterVolume":0.3})");
    settings.m_AudioVolumeSlider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(engine::AudioSystem::Of(m_Harness.GetWorld()).GetMasterVolume(), 0.8f);
    // With whole numbers off, the slider can hold 4.7 and pass the fraction on. Cutting it off
    // gives level 4, where rounding would give 5.
    settings.m_QualitySlider->SetWholeNumbers(false);
    settings.m_QualitySlider->SetValue(4.7f);
    EXPECT_EQ(QualityManager::Find(m_Harness.GetWorld())->QualityLevel(), 4) << "truncated toward zero";
    // The fallback of -1 is no valid level, so a key that was never written cannot pass for a
    // saved one.
    EXPECT_EQ(Store().GetInt(SaveManager::kQualityLevel, -1), 4);
    EXPECT_EQ(settings.m_QualityText->GetText(), "VERY HIGH");
}

} // namespace
