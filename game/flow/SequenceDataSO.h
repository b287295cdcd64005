#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/PrefabRef.h"
#include "engine/core/Result.h"
#include "game/data/IntEventChannelSO.h"
#include "game/data/VoidEventChannelSO.h"
#include "game/events/AbstractGameEvent.h"
#include "game/flow/AbstractLevelData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace GameFlow
{

/// The authored settings of the sequence manager (content/flow/Sequence.json): what is copied
/// into the boot scene, the levels in play order, the level progress falls back to after the
/// last one, the splash delay and the events and channel that drive the flow. Ownership: a
/// data asset; the sequence manager's prefab copies these into its fields.
class SequenceDataSO : public engine::Asset
{
public:
    std::vector<engine::PrefabRef> m_PreloadedAssets;         ///< copied into the boot scene, in order
    std::vector<std::shared_ptr<AbstractLevelData>> m_Levels; ///< the levels, in play order
    std::int32_t m_LoopLevelIndex = 0;                        ///< where progress goes after the last level
    float m_SplashDelay = 2.0f;                               ///< seconds the splash stays
    std::shared_ptr<AbstractGameEvent> m_ContinueEvent;       ///< moves the flow forward
    std::shared_ptr<AbstractGameEvent> m_BackEvent;           ///< moves it back to the menu
    std::shared_ptr<AbstractGameEvent> m_WinEvent;            ///< a match was won
    std::shared_ptr<AbstractGameEvent> m_LoseEvent;           ///< a match was lost
    std::shared_ptr<AbstractGameEvent> m_PauseEvent;          ///< pause a match
    std::shared_ptr<VoidEventChannelSO> m_MainMenuDisplayedEventSO; ///< raised on each return to the menu
    std::shared_ptr<IntEventChannelSO>
        m_SeasonCompleteEventSO; ///< raised with the season's stars on the first win of the last level (optional)

    /// Checks what the flow relies on: at least one level, every level a scene reference with a
    /// path, the loop index inside the level list, a splash delay of 0 or more, every event set.
    /// `source` (the file) starts every message, which names the field.
    engine::Status Validate(const std::string& source) const;

    /// Names the fields for the JSON readers and writers (authored files use these names).
    template <typename Archive>
    void Serialize(Archive& archive)
    {
        archive.Field("m_PreloadedAssets", m_PreloadedAssets);
        archive.Field("m_Levels", m_Levels);
        archive.Field("m_LoopLevelIndex", m_LoopLevelIndex);
        archive.Field("m_SplashDelay", m_SplashDelay);
        archive.Field("m_ContinueEvent", m_ContinueEvent);
        archive.Field("m_BackEvent", m_BackEvent);
        archive.Field("m_WinEvent", m_WinEvent);
        archive.Field("m_LoseEvent", m_LoseEvent);
        archive.Field("m_PauseEvent", m_PauseEvent);
        archive.Field("m_MainMenuDisplayedEventSO", m_MainMenuDisplayedEventSO);
        archive.OptionalField("m_SeasonCompleteEventSO", m_SeasonCompleteEventSO);
    }
};

} // namespace GameFlow
