#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <array>

namespace engine
{

namespace
{
// Software rasterisers and small laptops sit at the low end; Medium is what a fresh install
// uses. On Mesa's llvmpipe with four threads it draws the game mid-match at 540×960 inside a
// 60 Hz frame: about 15 ms at best of five even while other work loads the machine (load ≈ 30
// on 15 cores), longer when that work holds the four cores outright; bench_render_match
// measures it (1080×1920 takes a little over twice as long).
constexpr std::array<QualityLevel, 6> kLevels{{
    {"Very Low", 0, 0, 0.5f},
    {"Low", 512, 0, 0.75f},
    {"Medium", 1024, 0, 1.0f},
    {"High", 2048, 2, 1.0f},
    {"Very High", 2048, 4, 1.0f},
    {"Ultra", 4096, 8, 1.0f},
}};
} // namespace

std::span<const QualityLevel> QualitySettings::Levels() { return kLevels; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges)
{
    const QualityLevel before = Effective();
    level = std::clamp(level, 0, LevelCount() - 1);
    if (applyExpensiveChanges)
    {
        m_AppliedMsaa = -1;
    }
    else if (m_AppliedMsaa < 0)
    {
        m_AppliedMsaa = before.msaaSamples;
    }
    m_Level = level;
    const QualityLevel after = Effective();
    if (after.shadowMapSize != before.shadowMapSize || after.msaaSamples != before.msaaSamples ||
        after.resolutionScale != before.resolutionScale)
    {
        ++m_Version;
    }
}

QualityLevel QualitySettings::Effective() const
{
    QualityLevel q = kLevels[static_cast<std::size_t>(m_Level)];
    if (m_AppliedMsaa >= 0)
    {
        q.msaaSamples = m_AppliedMsaa;
    }
    return q;
}

} // namespace engine
