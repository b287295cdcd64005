#pragma once

#include "engine/scene/WorldService.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine
{

/// What one graphics quality level asks of the renderer.
struct QualityLevel
{
    std::string_view name;       ///< shown on the settings screen
    int shadowMapSize = 1024;    ///< shadow map edge in texels; 0 turns shadows off
    int msaaSamples = 0;         ///< multisampling of the 3D view (0 or 1 = none)
    float resolutionScale = 1.0f; ///< 3D view resolution relative to the window, (0, 1]
};

/// The platform's graphics quality level, read by the renderer every frame. Present in every
/// world the app sets up (headless too), so game code can apply and save a level the same way
/// everywhere. Ownership: a world service.
class QualitySettings : public WorldService
{
public:
    /// The level a fresh install starts with.
    static constexpr int kDefaultLevel = 2;

    /// The current level index.
    int GetQualityLevel() const { return m_Level; }
    /// Switches to `level` (clamped to the valid range). Without `applyExpensiveChanges` the
    /// multisampling of the previous level is kept until an expensive switch.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    /// What the renderer should use now.
    QualityLevel Effective() const;
    /// Counter bumped whenever Effective() changes, so backends rebuild targets only then.
    std::uint32_t GetVersion() const { return m_Version; }

    /// Every level, lowest first.
    static std::span<const QualityLevel> Levels();
    /// Number of levels.
    static int LevelCount() { return static_cast<int>(Levels().size()); }

private:
    int m_Level = kDefaultLevel;
    int m_AppliedMsaa = -1; // samples kept by a cheap switch, -1 when the level's own apply
    std::uint32_t m_Version = 1;
};

} // namespace engine
