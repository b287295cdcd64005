#pragma once

#include "engine/scene/Component.h"
#include "game/save/AudioSettings.h"

#include <cstdint>
#include <string_view>

namespace engine
{
class KeyValueStore;
class World;
} // namespace engine

namespace GameFlow
{

/// The one accessor of the flow's and menus' saved values. Every read goes to the world's
/// key-value store (engine::StoreService) and every write goes there at once; nothing is
/// cached. An absent key is never an error: each value has its default. A key holding the
/// wrong type reads as its default with a warning; a write the store refuses is logged as an
/// error. Ownership: a component of the boot scene; the static instance is the last one
/// created (no duplicate check) and reads as none once it is destroyed.
class SaveManager : public engine::Component
{
public:
    /// The last SaveManager created in `world`, or null.
    static SaveManager* Instance(const engine::World& world);

    /// Registers this component as the instance.
    void Awake() override;

    /// The level index reached ("LevelProgress"; 0 when absent).
    std::int32_t LevelProgress() const;
    /// Saves the level index reached.
    void SetLevelProgress(std::int32_t value);
    /// The level number shown to the player ("DummyLevelNumber"; 1 when absent).
    std::int32_t DummyLevelNumber() const;
    /// Saves the level number shown.
    void SetDummyLevelNumber(std::int32_t value);
    /// The gold total ("Currency"; 0 when absent).
    std::int32_t Currency() const;
    /// Saves the gold total.
    void SetCurrency(std::int32_t value);
    /// The graphics quality level ("QualityLevel"; 0 when absent, see IsQualityLevelSaved).
    std::int32_t QualityLevel() const;
    /// Saves the graphics quality level.
    void SetQualityLevel(std::int32_t value);
    /// True when a quality level was ever saved.
    bool IsQualityLevelSaved() const;
    /// The audio settings ("AudioSettings"; construction defaults when absent or unreadable).
    AudioSettings LoadAudioSettings() const;
    /// Saves the audio settings.
    void SaveAudioSettings(const AudioSettings& settings);

    static constexpr std::string_view kLevelProgress = "LevelProgress";       ///< key of LevelProgress
    static constexpr std::string_view kDummyLevelNumber = "DummyLevelNumber"; ///< key of DummyLevelNumber
    static constexpr std::string_view kCurrency = "Currency";                 ///< key of Currency
    static constexpr std::string_view kQualityLevel = "QualityLevel";         ///< key of QualityLevel
    static constexpr std::string_view kAudioSettings = "AudioSettings";       ///< key of the audio settings

private:
    engine::KeyValueStore& Store() const;
    std::int32_t ReadInt(std::string_view key, std::int32_t absent) const;
    void WriteInt(std::string_view key, std::int32_t value);
};

} // namespace GameFlow
