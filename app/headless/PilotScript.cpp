/*
 * Writes session scripts as text and hands them to SessionScript::Parse, so a piloted run is made
 * of the same steps as any other script. Match and WindowRound differ only in the pieces they give
 * Round, which holds the shared route from the main menu through a battle and back. ToLevel stops
 * once the level is chosen.
 */
#include "app/headless/PilotScript.h"

#include "game/session/GameSession.h"

namespace
{

// Levels count from 0 but their buttons from 1: level 4 becomes press "5", or plain level 4
// without the button.
std::string ChooseLevel(std::int32_t level, bool pressLevelButton)
{
    // By its number: the level select opens on the page of the saved progress, which holds it.
    return pressLevelButton ? "press \"" + std::to_string(level + 1) + "\"\n"
                            : "level " + std::to_string(level) + "\n";
}

} // namespace

// `choose` and `onResult` must be empty or end in a newline, as they are joined between whole
// lines.
SessionScript PilotScript::Round(const std::string& choose, bool autoplay, const std::string& onResult,
                                 const char* source)
{
    // The bot is switched off as soon as the result shows, so it does not stay on into whatever
    // runs next.
    const std::string text = "expect MainMenu within 60s\n"
                             "press PlayButton\n"
                             "expect LevelSelectionScreen\n" +
                             choose + "expect Hud within 60s\n" + (autoplay ? "autoplay on\n" : "") +
                             "expect LevelCompleteScreen|GameoverScreen within 900s\n" +
                             (autoplay ? "autoplay off\n" : "") + onResult +
                             "press SeasonContinueButton|NextButton|MenuButton\n"
                             "expect MainMenu within 60s\n";
    // The text is this class's own: it always reads.
    return SessionScript::Parse(text, source).Value();
}

SessionScript PilotScript::Match(std::int32_t level, bool pressLevelButton, bool autoplay)
{
    return Round(ChooseLevel(level, pressLevelButton), autoplay, "",
                 autoplay ? "autoplay match" : "headless match");
}

SessionScript PilotScript::WindowRound(std::optional<std::int32_t> level)
{
    return Round(level ? ChooseLevel(*level, false) : "press PlayButton\n", true, "wait 8s\n",
                 "autoplay round");
}

SessionScript PilotScript::ToLevel(std::int32_t level)
{
    return SessionScript::Parse("expect MainMenu within 60s\n"
                                "press PlayButton\n"
                                "expect LevelSelectionScreen\n" +
                                    ChooseLevel(level, false),
                                "level shortcut")
        .Value();
}

engine::Status PilotScript::CheckLevel(GameSession& session, std::optional<std::int32_t> level)
{
    // No level is fine: the saved progress picks it. With 10 levels, 9 passes and 10 fails.
    if (!level)
    {
        return engine::Status::Ok();
    }
    const std::int32_t count = session.LevelCount();
    if (*level >= count)
    {
        return engine::Status::Fail("option --level: there is no level " + std::to_string(*level) +
                                    "; the game has levels 0 to " + std::to_string(count - 1));
    }
    return engine::Status::Ok();
}
