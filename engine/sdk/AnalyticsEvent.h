#pragma once

#include <cstdint>
#include <string>

namespace engine
{

/// The publisher's kinds of level; every level of this game is a regular one.
enum class LevelType : std::int32_t
{
    Regular = 0, ///< a normal level
    Bonus = 1,   ///< a bonus level
};

/// Which level notice was sent.
enum class LevelNotice : std::uint8_t
{
    Started,
    Completed,
    Failed,
};

/// One level notice as the SDK stand-in recorded it.
struct AnalyticsEvent
{
    LevelNotice notice = LevelNotice::Started; ///< started, completed or failed
    LevelType type = LevelType::Regular;       ///< the level type sent with it
    std::int64_t level = 0;                    ///< the level index sent with it
    std::string text;                          ///< the free text sent with it (usually empty)
    std::int64_t frame = 0;                    ///< the frame it was sent in
    double gameTime = 0.0;                     ///< game seconds when it was sent

    /// The notice's name in the analytics file: "level_started", "level_completed", "level_failed".
    static const char* NoticeName(LevelNotice notice);
};

} // namespace engine
