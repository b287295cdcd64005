/*
 * Checks the authored flow settings and reports the first mistake found as a failed status, so
 * later fields go unchecked until earlier ones are right. The checks run from the level list to
 * the loop index that points into it, then to the delay and the required references.
 */
#include "game/flow/SequenceDataSO.h"

#include "game/data/VoidEventChannelSO.h"
#include "game/events/AbstractGameEvent.h"
#include "game/flow/SceneRef.h"

#include <cmath>

namespace GameFlow
{

engine::Status SequenceDataSO::Validate(const std::string& source) const
{
    const auto fail = [&](const std::string& field, const std::string& what)
    { return engine::Status::Fail(source + ": field \"" + field + "\": " + what); };
    // Must come first: the loop index message below computes size() - 1, which would wrap around
    // on an empty list.
    if (m_Levels.empty())
    {
        return fail("m_Levels", "lists no level; the game needs at least one");
    }
    for (std::size_t i = 0; i < m_Levels.size(); ++i)
    {
        const std::string field = "m_Levels[" + std::to_string(i) + "]";
        // The cast gives null both for a null entry and for another level type; the message below
        // tells them apart.
        const auto* scene = dynamic_cast<const SceneRef*>(m_Levels[i].get());
        if (!scene)
        {
            return fail(field, m_Levels[i] ? "is not a SceneRef; only scene levels can be played"
                                           : "is null; every level must name its scene");
        }
        if (scene->m_ScenePath.empty())
        {
            return fail(field, "\"" + scene->GetAssetName() + "\" has an empty m_ScenePath");
        }
    }
    // With 3 levels, 0 to 2 pass while -1 and 3 fail.
    if (m_LoopLevelIndex < 0 || static_cast<std::size_t>(m_LoopLevelIndex) >= m_Levels.size())
    {
        return fail("m_LoopLevelIndex", std::to_string(m_LoopLevelIndex) +
                                            " is outside the level list (0 to " +
                                            std::to_string(m_Levels.size() - 1) + ")");
    }
    // NaN is not below 0, so it takes the finite check to refuse it.
    if (!std::isfinite(m_SplashDelay) || m_SplashDelay < 0.0f)
    {
        return fail("m_SplashDelay", "must be 0 or more seconds");
    }
    // m_SeasonCompleteEventSO is absent because it is optional.
    const std::pair<const char*, bool> required[] = {
        {"m_ContinueEvent", m_ContinueEvent != nullptr},
        {"m_BackEvent", m_BackEvent != nullptr},
        {"m_WinEvent", m_WinEvent != nullptr},
        {"m_LoseEvent", m_LoseEvent != nullptr},
        {"m_PauseEvent", m_PauseEvent != nullptr},
        {"m_MainMenuDisplayedEventSO", m_MainMenuDisplayedEventSO != nullptr},
    };
    for (const auto& [field, set] : required)
    {
        if (!set)
        {
            return fail(field, "is null; the flow needs it");
        }
    }
    return engine::Status::Ok();
}

} // namespace GameFlow
