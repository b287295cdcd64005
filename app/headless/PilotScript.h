#pragma once

#include "app/headless/SessionScript.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>

class GameSession;

/// The scripts that play the game through its real menus when nobody else drives it: every
/// press a finger on the screen, the battles played by the autoplay bot. Ownership: stateless.
class PilotScript
{
public:
    /// Main menu → level select → level `level` → the battle (played by the bot when
    /// `autoplay`, else the player stands still) → its result → back to the main menu. With
    /// `pressLevelButton` the level's own button is pressed (it must be open); otherwise the
    /// level select starts it as a locked button would not (`level N`).
    static SessionScript Match(std::int32_t level, bool pressLevelButton, bool autoplay = true);
    /// One round of the window's autoplay, the same way: level `level` (else the one the saved
    /// progress is at, through the level select's play button), the result left up a few
    /// seconds to be seen.
    static SessionScript WindowRound(std::optional<std::int32_t> level);

    /// Main menu → level select → level `level` started (as `level N` does), then nothing more:
    /// the player takes over.
    static SessionScript ToLevel(std::int32_t level);
    /// Fails, naming the levels there are, when `level` is not one of `session`'s.
    static engine::Status CheckLevel(GameSession& session, std::optional<std::int32_t> level);

private:
    static SessionScript Round(const std::string& choose, bool autoplay, const std::string& onResult,
                               const char* source);
};
