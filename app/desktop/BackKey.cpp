/*
 * Turns an Escape press into a finger press on the current screen's button, spread over two calls.
 * The finger goes down at the end of one frame and up at the end of the next, so the frame between
 * them sees it held. The finger is the only state kept from call to call.
 */
#include "app/desktop/BackKey.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "game/ui/GameoverScreen.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelCompleteScreen.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/ShopView.h"
#include "game/ui/UIManager.h"

namespace app
{

// Tries the view types one by one; a type with no branch here, such as the main menu, gives null
// and Escape then presses nothing.
const GameFlow::MenuButton* BackKey::BackButtonOf(const GameFlow::View& view)
{
    using namespace GameFlow;
    if (const auto* hud = dynamic_cast<const Hud*>(&view))
    {
        return hud->m_PauseButton.Get();
    }
    if (const auto* pause = dynamic_cast<const PauseMenu*>(&view))
    {
        return pause->m_ContinueButton.Get();
    }
    if (const auto* select = dynamic_cast<const LevelSelectionScreen*>(&view))
    {
        return select->m_BackButton.Get();
    }
    if (const auto* settings = dynamic_cast<const SettingsMenu*>(&view))
    {
        return settings->m_Button.Get();
    }
    if (const auto* shop = dynamic_cast<const ShopView*>(&view))
    {
        return shop->m_Button.Get();
    }
    if (const auto* gameover = dynamic_cast<const GameoverScreen*>(&view))
    {
        return gameover->m_GoToMainMenuButton.Get();
    }
    if (const auto* complete = dynamic_cast<const LevelCompleteScreen*>(&view))
    {
        return complete->m_NextButton.Get();
    }
    return nullptr;
}

void BackKey::AfterFrame(engine::World& world)
{
    // The release comes first and ends the step, so an Escape arriving in that same frame starts
    // no second press.
    if (m_Finger.IsDown())
    {
        m_Finger.Up(world);
        return;
    }
    if (!engine::InputSystem::Of(world).WasKeyPressed(engine::Key::Escape))
    {
        return;
    }
    const GameFlow::UIManager* ui = GameFlow::UIManager::Registered(world);
    if (const GameFlow::View* view = ui ? ui->CurrentView() : nullptr)
    {
        if (const GameFlow::MenuButton* button = BackButtonOf(*view))
        {
            m_Finger.DownOn(world, *button);
        }
    }
}

} // namespace app
