/*
 * Walks a four-stage machine, at most one stage per call: the finger goes down on the start
 * button, comes up on the next call, then the level screen is waited for and clicked directly. The
 * stage and its frame counter carry over between calls, while the screens are looked up afresh
 * from the world.
 */
#include "app/LevelShortcut.h"

#include "app/CurrentScreen.h"
#include "engine/scene/World.h"
#include "game/ui/ILevelSequence.h"
#include "game/ui/LevelSelectionScreen.h"
#include "game/ui/MainMenu.h"

#include <string>

namespace app
{

namespace
{
// A press that did not take (the menu was still arriving) is tried again after this long.
constexpr std::int32_t kRetryFrames = 90;
} // namespace

engine::Status LevelShortcut::BeforeFrame(engine::World& world)
{
    ++m_FramesInStage;
    auto moveTo = [this](Stage next)
    {
        m_Stage = next;
        // Restarted with each change of stage, so the retry wait counts calls spent in Select
        // alone.
        m_FramesInStage = 0;
    };
    switch (m_Stage)
    {
    case Stage::Menu:
        if (const GameFlow::MainMenu* menu = CurrentScreen<GameFlow::MainMenu>(world);
            menu && menu->m_StartButton && m_Finger.Down(world, *menu->m_StartButton))
        {
            moveTo(Stage::Lift);
        }
        break;
    case Stage::Lift:
        m_Finger.Up(world);
        moveTo(Stage::Select);
        break;
    case Stage::Select:
        if (GameFlow::LevelSelectionScreen* select = CurrentScreen<GameFlow::LevelSelectionScreen>(world);
            select && !select->Buttons().empty())
        {
            // Done is entered before the range check, so a refused level is reported once and
            // later calls return Ok.
            moveTo(Stage::Done);
            const GameFlow::ILevelSequence* sequence = GameFlow::ILevelSequence::Find(world);
            const std::int32_t count = sequence ? sequence->LevelCount() : 0;
            if (m_Level >= count)
            {
                return engine::Status::Fail("option --level: there is no level " + std::to_string(m_Level) +
                                            "; the game has levels 0 to " + std::to_string(count - 1));
            }
            select->OnClick(m_Level);
        }
        else if (m_FramesInStage > kRetryFrames && CurrentScreen<GameFlow::MainMenu>(world))
        {
            // Reached from the 91st call in Select, if the main menu is still the current screen.
            moveTo(Stage::Menu);
        }
        break;
    case Stage::Done:
        break;
    }
    return engine::Status::Ok();
}

} // namespace app
