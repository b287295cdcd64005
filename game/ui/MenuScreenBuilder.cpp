#include "game/ui/MenuScreenBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/QualityManager.h"
#include "game/ui/LevelSelectButton.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/UiKit.h"

namespace GameFlow
{

using engine::SceneObject;
using engine::TextAlignment;
using P = UiPalette;

SplashScreen& MenuScreenBuilder::BuildSplash(SceneObject& layer)
{
    auto& splash = UiKit::Screen<SplashScreen>(layer, "SplashScreen");
    SceneObject& screen = splash.GetSceneObject();
    UiKit::AddImage(screen, "Gradient", P::kSky);
    // A strip of tiles, half the player's and half the opponent's: what the game is about.
    for (int i = 0; i < 6; ++i)
    {
        SceneObject& tile = UiKit::At(screen, "Tile", {0.5f, 0.5f},
                                      {-375.0f + 150.0f * static_cast<float>(i), 420}, {130, 130});
        UiKit::AddImage(tile, "Panel", i < 3 ? P::kBlue : P::kRed);
    }
    UiKit::Text(screen, "Title", {0.5f, 0.5f}, {0, 180}, {1000, 200}, "GROUNDBREAK", 150, P::kWhite);
    UiKit::Text(screen, "Tagline", {0.5f, 0.5f}, {0, 30}, {1000, 80}, "Bomb their ground. Build your own.",
                50, {0.86f, 0.92f, 1.0f, 1.0f});
    SceneObject& track = UiKit::At(screen, "LoadingBar", {0.5f, 0.0f}, {0, 300}, {640, 44});
    UiKit::AddImage(track, "Bar", {1.0f, 1.0f, 1.0f, 0.3f});
    SceneObject& fill = UiKit::Fill(track, "Fill");
    engine::Image& fillImage = UiKit::AddImage(fill, "Bar", P::kWhite);
    fillImage.SetFillMethod(engine::ImageFillMethod::Horizontal);
    fillImage.SetFillAmount(0.0f);
    splash.m_LoadingFill = &fillImage;
    UiKit::Text(screen, "Loading", {0.5f, 0.0f}, {0, 380}, {600, 70}, "LOADING", 44, P::kWhite);
    return splash;
}

MainMenu& MenuScreenBuilder::BuildMainMenu(SceneObject& layer, const ScreenEvents& events)
{
    auto& menu = UiKit::Screen<MainMenu>(layer, "MainMenu");
    SceneObject& screen = menu.GetSceneObject();
    menu.m_StartButtonEvent = events.continueEvent;
    menu.m_GoldText = &UiKit::GoldPill(screen, {1.0f, 1.0f}, {-190, -100});
    SceneObject& badge = UiKit::At(screen, "LevelBadge", {0.0f, 1.0f}, {190, -100}, {300, 100});
    UiKit::AddImage(badge, "Pill", {0.12f, 0.16f, 0.3f, 0.55f});
    menu.m_LevelText = &UiKit::AddLabel(badge, "LEVEL 1", 56, P::kWhite);
    UiKit::Text(screen, "Title", {0.5f, 1.0f}, {0, -330}, {1000, 180}, "GROUNDBREAK", 140, P::kWhite);

    SceneObject& upgrades = UiKit::At(screen, "UpgradePanel", {0.5f, 0.5f}, {0, -60}, {960, 380});
    auto& grid = upgrades.AddComponent<engine::GridLayoutGroup>();
    grid.SetColumns(3);
    grid.SetCellSize({300, 360});
    grid.SetSpacing({30, 0});
    menu.m_UpgradePanel = &upgrades;

    menu.m_StartButton =
        &UiKit::Button(screen, "PlayButton", {0.5f, 0.0f}, {0, 470}, {640, 210}, "PLAY", P::kGreen, 110);
    menu.m_ShopButton =
        &UiKit::Button(screen, "ShopButton", {0.5f, 0.0f}, {-170, 230}, {300, 130}, "SHOP", P::kOrange, 60);
    menu.m_SettingsButton = &UiKit::Button(screen, "SettingsButton", {0.5f, 0.0f}, {170, 230}, {300, 130},
                                           "SETTINGS", P::kBlue, 52);
    return menu;
}

void MenuScreenBuilder::BuildLevelButton(SceneObject& root)
{
    root.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 240});
    UiKit::AddImage(root, "Button", P::kOrange);
    auto& button = root.AddComponent<engine::Button>();
    auto& levelButton = root.AddComponent<LevelSelectButton>();
    levelButton.m_Button = &button;
    levelButton.m_Text = &UiKit::AddLabel(root, "?", 110, P::kWhite);
}

LevelSelectionScreen& MenuScreenBuilder::BuildLevelSelect(SceneObject& layer, const ScreenEvents& events)
{
    auto& select = UiKit::Screen<LevelSelectionScreen>(layer, "LevelSelectionScreen");
    SceneObject& screen = select.GetSceneObject();
    UiKit::AddImage(screen, "Gradient", P::kNight);
    select.m_LevelSelectionType = LevelSelectionType::Manual;
    select.m_NextLevelEvent = events.continueEvent;
    select.m_BackEvent = events.backEvent;
    select.m_LevelButtonTemplate = engine::PrefabRef("LevelSelectButton");
    UiKit::Text(screen, "Title", {0.5f, 1.0f}, {0, -260}, {1000, 160}, "SELECT LEVEL", 110, P::kWhite);

    SceneObject& card = UiKit::At(screen, "Card", {0.5f, 0.5f}, {0, 180}, {920, 700});
    UiKit::AddImage(card, "Panel", {1.0f, 1.0f, 1.0f, 0.95f});
    SceneObject& buttons = UiKit::Fill(card, "LevelButtons");
    auto& grid = buttons.AddComponent<engine::GridLayoutGroup>();
    grid.SetColumns(3);
    grid.SetCellSize({240, 240});
    grid.SetSpacing({50, 50});
    grid.SetPadding(35, 35, 60);
    grid.SetAlignment(engine::GridAlignment::Center);
    select.m_LevelButtonsRoot = &buttons;

    select.m_QuickPlayButton =
        &UiKit::Button(screen, "PlayButton", {0.5f, 0.0f}, {0, 300}, {600, 190}, "PLAY", P::kGreen, 100);
    select.m_BackButton =
        &UiKit::Button(screen, "BackButton", {0.0f, 1.0f}, {120, -110}, {150, 130}, "<", P::kBlue, 90);
    return select;
}

SettingsMenu& MenuScreenBuilder::BuildSettings(SceneObject& layer)
{
    auto& settings = UiKit::Screen<SettingsMenu>(layer, "SettingsMenu");
    SceneObject& card = UiKit::Popup(settings.GetSceneObject(), {860, 1200});
    UiKit::Text(card, "Title", {0.5f, 1.0f}, {0, -110}, {760, 120}, "SETTINGS", 90, P::kBlue);
    const auto row = [&](const char* text, float y) {
        UiKit::Text(card, text, {0.5f, 1.0f}, {-150, y}, {460, 90}, text, 58, P::kInk, TextAlignment::Left);
    };
    row("Music", -280);
    settings.m_EnableMusicToggle = &UiKit::Switch(card, "MusicToggle", {0.5f, 1.0f}, {250, -280});
    row("Sound", -420);
    settings.m_EnableSfxToggle = &UiKit::Switch(card, "SfxToggle", {0.5f, 1.0f}, {250, -420});
    row("Volume", -560);
    settings.m_AudioVolumeSlider =
        &UiKit::Slider(card, "VolumeSlider", {0.5f, 1.0f}, {0, -650}, {640, 44}, 0.0f, 1.0f, false, P::kBlue);
    row("Graphics", -770);
    settings.m_QualityText = &UiKit::Text(card, "QualityName", {0.5f, 1.0f}, {180, -770}, {320, 90}, "MEDIUM",
                                          50, P::kBlue, TextAlignment::Right);
    settings.m_QualitySlider =
        &UiKit::Slider(card, "QualitySlider", {0.5f, 1.0f}, {0, -860}, {640, 44}, 0.0f,
                       static_cast<float>(QualityManager::LevelCount() - 1), true, P::kOrange);
    settings.m_Button =
        &UiKit::Button(card, "DoneButton", {0.5f, 0.0f}, {0, 110}, {460, 150}, "DONE", P::kGreen, 72);
    return settings;
}

ShopView& MenuScreenBuilder::BuildShop(SceneObject& layer)
{
    auto& shop = UiKit::Screen<ShopView>(layer, "ShopView");
    SceneObject& card = UiKit::Popup(shop.GetSceneObject(), {860, 900});
    UiKit::Text(card, "Title", {0.5f, 1.0f}, {0, -110}, {760, 120}, "SHOP", 90, P::kOrange);
    SceneObject& chest = UiKit::At(card, "Chest", {0.5f, 0.5f}, {0, 60}, {260, 200});
    UiKit::AddImage(chest, "Panel", P::kGold);
    UiKit::Text(card, "Soon", {0.5f, 0.5f}, {0, -130}, {760, 140}, "New skins are on their way!", 50,
                P::kInk);
    shop.m_Button =
        &UiKit::Button(card, "BackButton", {0.5f, 0.0f}, {0, 110}, {460, 150}, "BACK", P::kBlue, 72);
    return shop;
}

} // namespace GameFlow
