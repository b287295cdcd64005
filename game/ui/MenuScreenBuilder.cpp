/*
 * Builds the menu screens and popups as trees of UiKit widgets. Screen builders create the
 * screen's component first, hang widgets under its safe area or popup card, and store references
 * to them in the component's fields, through which the screen later listens and writes.
 * BuildLevelButton and BuildShopItem instead fill a root handed to them, one per grid entry.
 * Positions are offsets from an anchor with y pointing up, so widgets at kTop have negative y. The
 * portrait placing comes first and the landscape one second, either in UiKit::At or through
 * UiKit::Landscape, which hands its widget back so that calls can nest in an assignment.
 */
#include "game/ui/MenuScreenBuilder.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Anchors.h"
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
#include "game/ui/QuitConfirm.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopItemButton.h"
#include "game/ui/ShopView.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/UiKit.h"

namespace GameFlow
{

using engine::SceneObject;
using engine::TextAlignment;
using engine::UiForm;
using engine::Vector2;
using P = UiPalette;
using namespace engine::anchors;

namespace
{

// The gold total and the level number in the top corners of the safe area.
void AddTopBar(MainMenu& menu, SceneObject& safe)
{
    // GoldPill returns the label inside the pill, not the pill, so the menu holds the text itself.
    menu.m_GoldText = &UiKit::GoldPill(safe, kTopRight, {-150, -50});
    // The offset is half the size (150 of 300, 50 of 100), which puts the badge flush with the
    // corner of the safe area.
    SceneObject& badge = UiKit::At(safe, "LevelBadge", kTopLeft, {150, -50}, {300, 100});
    UiKit::AddImage(badge, "Pill", {0.12f, 0.16f, 0.3f, 0.55f});
    menu.m_LevelText = &UiKit::AddLabel(badge, "LEVEL 1", 52, P::kWhite);
}

// Upright the cards sit above the play button; on its side they stand beside it, a little
// smaller. The area also holds the cards' guide (TutorialSetup).
void AddUpgrades(MainMenu& menu, SceneObject& safe)
{
    // On its side the area is 1000 * 0.85 = 850 wide around x = -230, so it ends at 195. The play
    // button, 400 * 0.9 = 360 wide around 470, starts at 290. Keep that gap when moving or scaling
    // either one.
    SceneObject& area = UiKit::At(safe, "UpgradeArea", {kBottom, {0, 775}, {1000, 380}},
                                  {kMiddle, {-230, -40}, {1000, 380}, 0.85f});
    menu.m_UpgradeArea = &area;
    // The grid sits on an inner panel because it lays out its children as cells; whatever else
    // goes into the area stays outside the grid.
    SceneObject& upgrades = UiKit::At(area, "UpgradePanel", kMiddle, {0, 0}, {960, 360});
    auto& grid = upgrades.AddComponent<engine::GridLayoutGroup>();
    // Three cells of 300 and two gaps of 30 make 960, exactly the panel's width, and one row of
    // 360 fills its height. A fourth card needs a bigger panel or smaller cells.
    grid.SetColumns(3);
    grid.SetCellSize({300, 360});
    grid.SetSpacing({30, 0});
    menu.m_UpgradePanel = &upgrades;
}

// Shop, settings and quit in a row at the bottom.
void AddBottomRow(MainMenu& menu, SceneObject& safe)
{
    // The buttons are 330 apart and 300 wide, which leaves gaps of 30. Landscape keeps x and size
    // and only lowers the row from 190 to 90.
    const Vector2 size{300, 130};
    menu.m_ShopButton = &UiKit::Landscape(
        UiKit::Button(safe, "ShopButton", kBottom, {-330, 190}, size, "SHOP", P::kOrange, 60),
        {kBottom, {-330, 90}, size});
    menu.m_SettingsButton = &UiKit::Landscape(
        UiKit::Button(safe, "SettingsButton", kBottom, {0, 190}, size, "SETTINGS", P::kBlue, 50),
        {kBottom, {0, 90}, size});
    menu.m_QuitButton =
        &UiKit::Landscape(UiKit::Button(safe, "QuitButton", kBottom, {330, 190}, size, "QUIT", P::kRed, 60),
                          {kBottom, {330, 90}, size});
}
} // namespace

SplashScreen& MenuScreenBuilder::BuildSplash(SceneObject& layer)
{
    auto& splash = UiKit::Screen<SplashScreen>(layer, "SplashScreen");
    SceneObject& screen = splash.GetSceneObject();
    UiKit::AddImage(screen, "Gradient", P::kSky);
    SceneObject& safe = UiKit::SafeArea(screen);
    // A strip of tiles, half the player's and half the opponent's: what the game is about.
    for (int i = 0; i < 6; ++i)
    {
        // Runs from -375 (i = 0) to 375 (i = 5), so the strip is centred; steps of 150 leave gaps
        // of 20 between tiles 130 wide.
        const float x = -375.0f + 150.0f * static_cast<float>(i);
        SceneObject& tile =
            UiKit::At(safe, "Tile", {kMiddle, {x, 420}, {130, 130}}, {kMiddle, {x, 330}, {130, 130}});
        UiKit::AddImage(tile, "Panel", i < 3 ? P::kBlue : P::kRed);
    }
    UiKit::Landscape(
        UiKit::Text(safe, "Title", kMiddle, {0, 180}, {1000, 170}, "GROUNDBREAK", 116, P::kWhite),
        {kMiddle, {0, 130}, {1000, 170}});
    UiKit::Landscape(UiKit::Text(safe, "Tagline", kMiddle, {0, 30}, {1000, 80},
                                 "Bomb their ground. Build your own.", 44, {0.86f, 0.92f, 1.0f, 1.0f}),
                     {kMiddle, {0, -10}, {1000, 80}});
    SceneObject& track =
        UiKit::At(safe, "LoadingBar", {kBottom, {0, 260}, {640, 44}}, {kBottom, {0, 120}, {640, 44}});
    UiKit::AddImage(track, "Bar", {1.0f, 1.0f, 1.0f, 0.3f});
    SceneObject& fill = UiKit::Fill(track, "Fill");
    engine::Image& fillImage = UiKit::AddImage(fill, "Bar", P::kWhite);
    // The bar grows by showing more of the image, not by resizing it: a fill amount of 0 shows
    // nothing and 0.5 shows half its width. It starts empty, and the splash gets the image to
    // advance it.
    fillImage.SetFillMethod(engine::ImageFillMethod::Horizontal);
    fillImage.SetFillAmount(0.0f);
    splash.m_LoadingFill = &fillImage;
    UiKit::Landscape(UiKit::Text(safe, "Loading", kBottom, {0, 340}, {600, 70}, "LOADING", 44, P::kWhite),
                     {kBottom, {0, 200}, {600, 70}});
    return splash;
}

// Takes only the continue event from `events`, for the start button. The helpers fill in the
// menu's remaining fields, so the menu is complete only when this returns.
MainMenu& MenuScreenBuilder::BuildMainMenu(SceneObject& layer, const ScreenEvents& events)
{
    auto& menu = UiKit::Screen<MainMenu>(layer, "MainMenu");
    SceneObject& safe = UiKit::SafeArea(menu.GetSceneObject());
    menu.m_StartButtonEvent = events.continueEvent;
    AddTopBar(menu, safe);
    UiKit::Landscape(UiKit::Text(safe, "Title", kTop, {0, -220}, {1000, 150}, "GROUNDBREAK", 112, P::kWhite),
                     {kTop, {0, -180}, {1000, 150}});
    engine::TextLabel& notice = UiKit::Landscape(UiKit::Text(safe, "SavesNotice", kTop, {0, -335}, {1000, 70},
                                                             "PROGRESS IS NOT SAVED THIS RUN", 44, P::kGold),
                                                 {kTop, {0, -270}, {1000, 60}});
    // The menu gets the notice's scene object instead of its label: the words are fixed here, and
    // what remains to control is the object as a whole.
    menu.m_SavesNotice = &notice.GetSceneObject();
    AddUpgrades(menu, safe);
    menu.m_StartButton = &UiKit::Landscape(
        UiKit::Button(safe, "PlayButton", kBottom, {0, 430}, {640, 210}, "PLAY", P::kGreen, 110),
        {kMiddle, {470, -40}, {400, 200}, 0.9f});
    AddBottomRow(menu, safe);
    return menu;
}

// Expects a bare root, since the RectTransform, image, button and LevelSelectButton are all added
// here. The number, lock and cannon mark become children, and the LevelSelectButton is given
// references to them.
void MenuScreenBuilder::BuildLevelButton(SceneObject& root)
{
    root.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    UiKit::AddImage(root, "Button", P::kOrange);
    auto& button = root.AddComponent<engine::Button>();
    auto& levelButton = root.AddComponent<LevelSelectButton>();
    levelButton.m_Button = &button;
    SceneObject& number = UiKit::Fill(root, "Number");
    // The question mark is a placeholder until the label is given its number through m_Text.
    levelButton.m_Text = &UiKit::AddLabel(number, "?", 110, P::kWhite);
    SceneObject& lock = UiKit::At(root, "Lock", {0.5f, 0.5f}, {0, 6}, {130, 130});
    // The lock lies over the button's own image. It is no raycast target, so the pointer still
    // hits the button beneath; the same goes for the cannon mark.
    UiKit::AddImage(lock, "Lock", {0.93f, 0.9f, 0.86f, 1.0f}).SetRaycastTarget(false);
    // Lock and cannon mark both start hidden, so a button nobody has set up yet looks like an open
    // level without a cannon.
    lock.SetActive(false);
    levelButton.m_LockMark = &lock;
    // A dark band along the foot of the button on levels with a cannon.
    SceneObject& mark = UiKit::At(root, "CannonMark", {0.5f, 0.0f}, {0, 22}, {176, 36});
    UiKit::AddImage(mark, "Pill", P::kInk).SetRaycastTarget(false);
    UiKit::AddLabel(mark, "CANNON", 26, P::kGold);
    mark.SetActive(false);
    levelButton.m_CannonMark = &mark;
}

// Eight levels a page: upright four columns by two rows in a tall card, on its side the same
// in a wide one; under the grid the page buttons with the page between them.
void MenuScreenBuilder::AddLevelGrid(LevelSelectionScreen& select, SceneObject& safe)
{
    SceneObject& card =
        UiKit::At(safe, "Card", {kTop, {0, -680}, {920, 680}}, {kMiddle, {0, 20}, {1300, 560}});
    UiKit::AddImage(card, "Panel", {1.0f, 1.0f, 1.0f, 0.95f});
    SceneObject& buttons = UiKit::At(card, "LevelButtons", {kTop, {0, -260}, {920, 520}},
                                     {kTop, {0, -225}, {1300, 450}});
    auto& grid = buttons.AddComponent<engine::GridLayoutGroup>();
    engine::GridSettings upright;
    // Upright, a row takes 4 * 190 + 3 * 30 + 2 * 20 = 890 of the 920 width, and two rows take 2 *
    // 190 + 40 + 50 + 20 = 490 of the 520 height.
    upright.columns = 4;
    upright.cellSize = {190, 190};
    upright.spacing = {30, 40};
    upright.padLeft = upright.padRight = 20;
    upright.padTop = 50;
    upright.padBottom = 20;
    upright.alignment = engine::GridAlignment::Center;
    upright.shrinkToFit = true;
    grid.SetSettings(UiForm::Portrait, upright);
    // Copied after `upright` is complete, so the columns, side and bottom padding, alignment and
    // shrinking carry over. The smaller cells make two rows exactly fit the height of 450: 2 * 180
    // + 30 + 40 + 20.
    engine::GridSettings wide = upright;
    wide.cellSize = {180, 180};
    wide.spacing = {40, 30};
    wide.padTop = 40;
    grid.SetSettings(UiForm::Landscape, wide);
    select.m_LevelButtonsRoot = &buttons;
    // Must match the grid: four columns by two rows. A larger page would need a third row, for
    // which neither form has room at full cell size.
    select.m_LevelsPerPage = 8;
    // The page buttons and the page text are children of the card, not of the grid's object, so
    // they are not laid out as level cells.
    select.m_PreviousPageButton = &UiKit::Landscape(
        UiKit::Button(card, "PreviousPageButton", kBottom, {-300, 80}, {150, 110}, "<", P::kBlue, 80),
        {kBottom, {-380, 70}, {150, 100}});
    select.m_NextPageButton = &UiKit::Landscape(
        UiKit::Button(card, "NextPageButton", kBottom, {300, 80}, {150, 110}, ">", P::kBlue, 80),
        {kBottom, {380, 70}, {150, 100}});
    select.m_PageText = &UiKit::Landscape(UiKit::Text(card, "Page", kBottom, {0, 80}, {300, 90}, "1 / 1", 56, P::kInk),
                                          {kBottom, {0, 70}, {300, 90}});
}

LevelSelectionScreen& MenuScreenBuilder::BuildLevelSelect(SceneObject& layer, const ScreenEvents& events)
{
    auto& select = UiKit::Screen<LevelSelectionScreen>(layer, "LevelSelectionScreen");
    SceneObject& screen = select.GetSceneObject();
    UiKit::AddImage(screen, "Gradient", P::kNight);
    SceneObject& safe = UiKit::SafeArea(screen);
    select.m_LevelSelectionType = LevelSelectionType::Manual;
    select.m_NextLevelEvent = events.continueEvent;
    select.m_BackEvent = events.backEvent;
    // The name must be the one the prefab is registered under; BuildLevelButton is what builds its
    // instances.
    select.m_LevelButtonTemplate = engine::PrefabRef("LevelSelectButton");
    UiKit::Landscape(UiKit::Text(safe, "Title", kTop, {0, -240}, {1000, 150}, "SELECT LEVEL", 96, P::kWhite),
                     {kTop, {0, -90}, {1000, 150}});
    AddLevelGrid(select, safe);
    select.m_QuickPlayButton = &UiKit::Landscape(
        UiKit::Button(safe, "PlayButton", kBottom, {0, 260}, {600, 190}, "PLAY", P::kGreen, 100),
        {kBottom, {0, 110}, {520, 170}});
    // Flush with the corner, as the offset is half the size, and given a single placing for both
    // forms.
    select.m_BackButton =
        &UiKit::Button(safe, "BackButton", kTopLeft, {75, -65}, {150, 130}, "<", P::kBlue, 90);
    return select;
}

namespace
{
// One row of the settings card: its name on the left of `at` (the card's top, y down).
engine::TextLabel& RowName(SceneObject& card, const char* name, Vector2 portrait, Vector2 landscape)
{
    return UiKit::Landscape(
        UiKit::Text(card, name, kTop, portrait, {460, 90}, name, 58, P::kInk, TextAlignment::Left),
        {kTop, landscape, {380, 90}});
}
} // namespace

// Upright one column; on its side the switches on the left and the sliders on the right.
SettingsMenu& MenuScreenBuilder::BuildSettings(SceneObject& layer)
{
    auto& settings = UiKit::Screen<SettingsMenu>(layer, "SettingsMenu");
    SceneObject& card = UiKit::Popup(settings.GetSceneObject(), {860, 1340});
    // Popup takes the portrait size only; this gives the same card its wide form, which the
    // landscape offsets of the rows below are measured in.
    UiKit::Landscape(card, {kMiddle, {0, 0}, {1300, 800}});
    UiKit::Landscape(UiKit::Text(card, "Title", kTop, {0, -100}, {760, 120}, "SETTINGS", 90, P::kBlue),
                     {kTop, {0, -90}, {760, 120}});
    // RowName uses its string both as the object's name and as the text on screen, so changing one
    // changes the other. Upright, the first four rows are 130 apart (-250, -380, -510, -640).
    RowName(card, "Music", {-150, -250}, {-420, -240});
    settings.m_EnableMusicToggle = &UiKit::Landscape(UiKit::Switch(card, "MusicToggle", kTop, {250, -250}),
                                                     {kTop, {-120, -240}, {170, 90}});
    RowName(card, "Sound", {-150, -380}, {-420, -370});
    settings.m_EnableSfxToggle = &UiKit::Landscape(UiKit::Switch(card, "SfxToggle", kTop, {250, -380}),
                                                   {kTop, {-120, -370}, {170, 90}});
    RowName(card, "Fullscreen", {-150, -510}, {-420, -500});
    settings.m_FullscreenToggle = &UiKit::Landscape(
        UiKit::Switch(card, "FullscreenToggle", kTop, {250, -510}), {kTop, {-120, -500}, {170, 90}});
    // On its side the second column starts here: x jumps to the right half and y returns to -240,
    // level with the Music row.
    RowName(card, "Volume", {-150, -640}, {230, -240});
    // The range of 0 to 1 is passed on unscaled as the master volume by
    // SettingsMenu::OnVolumeChanged.
    settings.m_AudioVolumeSlider = &UiKit::Landscape(
        UiKit::Slider(card, "VolumeSlider", kTop, {0, -720}, {640, 44}, 0.0f, 1.0f, false, P::kBlue),
        {kTop, {330, -320}, {500, 44}});
    RowName(card, "Graphics", {-150, -850}, {230, -430});
    // The text is a placeholder that SettingsMenu replaces with the current level's name. On its
    // side the box ends at 470 + 110 = 580, in line with the slider's right end at 330 + 250.
    settings.m_QualityText = &UiKit::Landscape(UiKit::Text(card, "QualityName", kTop, {200, -850}, {280, 90},
                                                           "MEDIUM", 50, P::kBlue, TextAlignment::Right),
                                               {kTop, {470, -430}, {220, 90}});
    // The slider's value is used as a level index, hence the maximum of LevelCount() - 1: with
    // four levels it would run from 0 to 3.
    settings.m_QualitySlider = &UiKit::Landscape(
        UiKit::Slider(card, "QualitySlider", kTop, {0, -930}, {640, 44}, 0.0f,
                      static_cast<float>(QualityManager::LevelCount() - 1), true, P::kOrange),
        {kTop, {330, -510}, {500, 44}});
    settings.m_Button = &UiKit::Landscape(
        UiKit::Button(card, "DoneButton", kBottom, {0, 100}, {460, 150}, "DONE", P::kGreen, 72),
        {kBottom, {0, 90}, {420, 140}});
    return settings;
}

// Like BuildLevelButton, expects a bare root and adds the transform, image, button and item
// component itself. Texts that depend on the offer are left empty and reached through the item's
// fields.
void MenuScreenBuilder::BuildShopItem(SceneObject& root)
{
    root.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {250, 280});
    engine::Image& frame = UiKit::AddImage(root, "Button", P::kTrack);
    auto& button = root.AddComponent<engine::Button>();
    auto& item = root.AddComponent<ShopItemButton>();
    item.m_Button = &button;
    item.m_Frame = &frame;
    // The inset of 10 leaves a rim of the root image visible around the white inside. That rim is
    // the frame held in m_Frame, so tinting it leaves the inside as it is.
    SceneObject& inside = UiKit::Fill(root, "Inside", 10.0f);
    // The inside covers most of the card. It and the two preview images are no raycast targets,
    // which leaves the root's image to receive the pointer for the button.
    UiKit::AddImage(inside, "Button", P::kWhite).SetRaycastTarget(false);
    SceneObject& body = UiKit::At(inside, "Body", kTop, {0, -65}, {100, 100});
    item.m_Body = &UiKit::AddImage(body, "Circle", P::kBlue);
    item.m_Body->SetRaycastTarget(false);
    SceneObject& trim = UiKit::At(inside, "Trim", kTop, {0, -132}, {130, 22});
    item.m_Trim = &UiKit::AddImage(trim, "Pill", P::kWhite);
    item.m_Trim->SetRaycastTarget(false);
    item.m_Name = &UiKit::Text(inside, "Name", kBottom, {0, 95}, {226, 50}, "", 40, P::kInk);
    item.m_Extra = &UiKit::Text(inside, "Extra", kBottom, {0, 58}, {226, 34}, "", 28, P::kOrange);
    item.m_Price = &UiKit::Text(inside, "Price", kBottom, {0, 24}, {226, 44}, "", 38, P::kInk);
}

// Upright three cards a row in a tall card; on its side four a row in a wide one.
ShopView& MenuScreenBuilder::BuildShop(SceneObject& layer)
{
    auto& shop = UiKit::Screen<ShopView>(layer, "ShopView");
    SceneObject& card = UiKit::Popup(shop.GetSceneObject(), {960, 1340});
    UiKit::Landscape(card, {kMiddle, {0, 0}, {1500, 980}});
    UiKit::Landscape(UiKit::Text(card, "Title", kTop, {0, -80}, {360, 110}, "SHOP", 84, P::kOrange),
                     {kTop, {0, -70}, {600, 110}});
    shop.m_GoldText = &UiKit::GoldPill(card, kTopRight, {-180, -80});
    // m_GoldText is the label, so the landscape placing has to go to its parent, the pill; placed
    // on the label, it would move the text out of its pill. This relies on the label being a
    // direct child.
    UiKit::Landscape(shop.m_GoldText->GetTransform().GetParent()->GetSceneObject(),
                     {kTopRight, {-200, -70}, {300, 100}});
    SceneObject& items =
        UiKit::At(card, "Skins", {kTop, {0, -610}, {900, 880}}, {kTop, {0, -455}, {1400, 580}});
    auto& grid = items.AddComponent<engine::GridLayoutGroup>();
    engine::GridSettings upright;
    // Upright, three rows fill the height exactly: 3 * 280 + 2 * 20 = 880, which is nine cards at
    // full size.
    upright.columns = 3;
    upright.cellSize = {250, 280};
    upright.spacing = {25, 20};
    upright.alignment = engine::GridAlignment::Center;
    upright.shrinkToFit = true;
    grid.SetSettings(UiForm::Portrait, upright);
    // Only the column count differs on its side. Two rows fill the height of 580 (2 * 280 + 20),
    // so eight cards fit at full size, one fewer than upright.
    engine::GridSettings wide = upright;
    wide.columns = 4;
    grid.SetSettings(UiForm::Landscape, wide);
    shop.m_ItemsRoot = &items;
    shop.m_ItemTemplate = engine::PrefabRef("ShopItemButton");
    shop.m_MessageText = &UiKit::Landscape(UiKit::Text(card, "Message", kBottom, {0, 225}, {880, 64}, "", 44, P::kInk),
                                           {kBottom, {0, 205}, {1200, 64}});
    shop.m_Button = &UiKit::Landscape(
        UiKit::Button(card, "BackButton", kBottom, {0, 100}, {420, 140}, "BACK", P::kBlue, 70),
        {kBottom, {0, 90}, {420, 130}});
    return shop;
}

// Uses one placing per widget for both forms, as the card is small: the two buttons, 320 wide at
// -180 and 180, leave 40 between them.
QuitConfirm& MenuScreenBuilder::BuildQuitConfirm(SceneObject& layer)
{
    auto& confirm = UiKit::Screen<QuitConfirm>(layer, "QuitConfirm");
    SceneObject& card = UiKit::Popup(confirm.GetSceneObject(), {760, 560});
    UiKit::Text(card, "Title", kTop, {0, -120}, {700, 120}, "QUIT THE GAME?", 64, P::kRed);
    // Only a starting text: QuitConfirm::OnEnable rewrites the note at each showing.
    confirm.m_Note =
        &UiKit::Text(card, "Note", kMiddle, {0, 10}, {700, 80}, "Your progress is saved.", 44, P::kInk);
    confirm.m_QuitButton =
        &UiKit::Button(card, "QuitButton", kBottom, {-180, 110}, {320, 140}, "QUIT", P::kRed, 64);
    confirm.m_CancelButton =
        &UiKit::Button(card, "CancelButton", kBottom, {180, 110}, {320, 140}, "CANCEL", P::kGreen, 60);
    return confirm;
}

} // namespace GameFlow
