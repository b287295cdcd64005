#pragma once

#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"
#include "engine/scene/Component.h"

namespace engine
{
class TextLabel;
} // namespace engine

/// The level number on the battle screen: 0.1 s after each enabling it writes "Level " and
/// the saved shown level number ("DummyLevelNumber"). Without a save manager nothing is
/// written. Ownership: a HUD component; the label is a weak reference.
class LevelNumberUI : public engine::Component
{
public:
    engine::Handle<engine::TextLabel> m_LevelNumberTextMesh; ///< where the number is written (authored)

    /// Schedules UpdateLevelNumber 0.1 s later.
    void OnEnable() override;
    /// Writes "Level <n>".
    void UpdateLevelNumber();

    static constexpr engine::StringHash kUpdateLevelNumber{"UpdateLevelNumber"}; ///< name of the delayed call
    static constexpr float kDelay = 0.1f; ///< seconds from enabling to writing
};
