#pragma once

#include "game/data/AbstractSingleton.h"

#include <cstdint>

namespace engine
{
class QualitySettings;
} // namespace engine

namespace GameFlow
{

/// Applies the player's graphics quality level to the platform (engine::QualitySettings,
/// added to the world when missing). The level is loaded from the save manager when enabled
/// (level 2 when none is stored; a stored level outside the platform's levels is clamped into
/// them) and saved on every change and when disabled — only when it was loaded, so a manager
/// that woke without a save manager does not write its default over the stored level.
/// Ownership: a component of the boot scene (scene singleton).
class QualityManager : public AbstractSingleton<QualityManager>
{
public:
    /// The level applied when none is stored.
    static constexpr std::int32_t kDefaultQualityLevel = 2;

    /// The registered manager of `world`, else the first active one found, else null (never creates one).
    static QualityManager* Find(engine::World& world);

    /// The current level.
    std::int32_t QualityLevel() const { return m_QualityLevel; }
    /// Sets the level (clamped to the platform's levels), switches the platform to it when it
    /// differs (expensive changes included) and saves it.
    void SetQualityLevel(std::int32_t level);
    /// Number of levels the platform offers.
    static std::int32_t LevelCount();

    /// Loads and applies the stored level.
    void OnEnable() override;
    /// Saves the level when it was loaded.
    void OnDisable() override;

private:
    engine::QualitySettings& Platform();
    void Save();

    std::int32_t m_QualityLevel = 0;
    bool m_Loaded = false;
};

} // namespace GameFlow
