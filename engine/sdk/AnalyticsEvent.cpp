/*
 * Maps a level notice to its event name in the analytics file; values outside the enumerators give
 * "level_unknown".
 */
#include "engine/sdk/AnalyticsEvent.h"

namespace engine
{

const char* AnalyticsEvent::NoticeName(LevelNotice notice)
{
    switch (notice)
    {
    case LevelNotice::Started:
        return "level_started";
    case LevelNotice::Completed:
        return "level_completed";
    case LevelNotice::Failed:
        return "level_failed";
    }
    return "level_unknown";
}

} // namespace engine
