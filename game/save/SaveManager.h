#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/store/StoreBatch.h"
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
/// error.
///
/// One game event, one store transaction: a won match is saved by two owners at two moments
/// (the wallet banks the gold on the game-won notice, the flow saves the progress and the
/// level number when the win screen opens). While a win saver is registered (the flow), the
/// wallet stages its part here (Stage) and the flow's Commit stores both in one batch; every
/// read through the save manager sees staged values meanwhile. Commit always takes what is
/// staged, so nothing staged is ever overtaken by a later write. A run that ends between the
/// two moments stores neither part: the next start is where the match began. Ownership: a
/// component of the boot scene; the static instance is the last one created (no duplicate
/// check) and reads as none once it is destroyed.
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
    /// True when the window is to fill the screen ("Fullscreen"; false when absent).
    bool Fullscreen() const;
    /// Saves whether the window fills the screen and tells FullscreenChanged.
    void SetFullscreen(bool fullscreen);
    /// Raised with the new setting by SetFullscreen (the window follows it).
    engine::Signal<bool> FullscreenChanged;
    /// True once the player has dismissed the movement hint ("JoystickHintDismissed").
    bool JoystickHintDismissed() const;
    /// Saves that the movement hint was dismissed.
    void SetJoystickHintDismissed();

    /// Marks that someone (the flow's win state) will Commit each won match, so its first
    /// parts may be staged.
    void SetWinSaver(bool present) { m_WinSaver = present; }
    /// True while a win saver is registered.
    bool HasWinSaver() const { return m_WinSaver; }
    /// Holds `writes` until the next Commit (they are read back as stored meanwhile).
    void Stage(const engine::StoreBatch& writes);
    /// Stores what is staged and then `writes`, in one batch; a refusal is logged as an error
    /// naming `what` (and nothing of the batch is stored). Returns the store's answer.
    engine::Status Commit(const engine::StoreBatch& writes, std::string_view what);
    /// True while writes are staged.
    bool HasStaged() const { return !m_Staged.Empty(); }

    static constexpr std::string_view kLevelProgress = "LevelProgress";       ///< key of LevelProgress
    static constexpr std::string_view kDummyLevelNumber = "DummyLevelNumber"; ///< key of DummyLevelNumber
    static constexpr std::string_view kCurrency = "Currency";                 ///< key of Currency
    static constexpr std::string_view kQualityLevel = "QualityLevel";         ///< key of QualityLevel
    static constexpr std::string_view kAudioSettings = "AudioSettings";       ///< key of the audio settings
    static constexpr std::string_view kFullscreen = "Fullscreen";             ///< key of Fullscreen (0 or 1)
    static constexpr std::string_view kJoystickHintDismissed =
        "JoystickHintDismissed"; ///< key of JoystickHintDismissed (1 once dismissed)

private:
    engine::KeyValueStore& Store() const;
    const engine::StoreValue* StagedValue(std::string_view key, bool& deleted) const;
    std::int32_t ReadInt(std::string_view key, std::int32_t absent) const;
    void WriteInt(std::string_view key, std::int32_t value);

    engine::StoreBatch m_Staged;
    bool m_WinSaver = false;
};

} // namespace GameFlow
