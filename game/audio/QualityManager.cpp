/*
 * Keeps the chosen quality level within the platform's range, applies it to the settings service
 * and stores it through the save manager. SetQualityLevel ends in Save, which writes only while
 * m_Loaded is true, so OnEnable keeps that flag down until the level has been applied.
 */
#include "game/audio/QualityManager.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/World.h"
#include "game/data/StaticInstance.h"
#include "game/save/SaveManager.h"

#include <algorithm>
#include <string>

namespace GameFlow
{

QualityManager* QualityManager::Find(engine::World& world)
{
    return StaticInstance<QualityManager>::FindOrRegister(world);
}

std::int32_t QualityManager::LevelCount()
{
    return engine::QualitySettings::LevelCount();
}

engine::QualitySettings& QualityManager::Platform()
{
    engine::World& world = GetWorld();
    if (auto* settings = world.FindService<engine::QualitySettings>())
    {
        return *settings;
    }
    return world.EmplaceService<engine::QualitySettings>();
}

void QualityManager::OnEnable()
{
    const SaveManager* save = SaveManager::Instance(GetWorld());
    m_Loaded = false;
    if (!save)
    {
        GetWorld().GetLog().Error(
            "QualityManager \"" + GetSceneObject().GetName() + "\": no save manager; quality level " +
            std::to_string(kDefaultQualityLevel) + " is used for this run and nothing is saved");
        SetQualityLevel(kDefaultQualityLevel);
        return;
    }
    const std::int32_t stored = save->IsQualityLevelSaved() ? save->QualityLevel() : kDefaultQualityLevel;
    if (stored < 0 || stored >= LevelCount())
    {
        GetWorld().GetLog().Warning("QualityManager: stored quality level " + std::to_string(stored) +
                                    " is not one of the " + std::to_string(LevelCount()) +
                                    " levels; using the nearest");
    }
    SetQualityLevel(stored);
    // Raised last, so loading never writes: with three levels, a stored 7 is applied as 2 but
    // stays 7 in the store until the next change or disable.
    m_Loaded = true;
}

void QualityManager::OnDisable()
{
    Save();
    m_Loaded = false;
}

void QualityManager::SetQualityLevel(std::int32_t level)
{
    // Needs at least one level, since clamp requires its upper bound not to be below 0. With three
    // levels, 7 becomes 2 and -1 becomes 0.
    m_QualityLevel = std::clamp(level, 0, LevelCount() - 1);
    engine::QualitySettings& platform = Platform();
    if (platform.GetQualityLevel() != m_QualityLevel)
    {
        platform.SetQualityLevel(m_QualityLevel, true);
    }
    Save();
}

void QualityManager::Save()
{
    if (!m_Loaded)
    {
        return;
    }
    if (SaveManager* save = SaveManager::Instance(GetWorld()))
    {
        save->SetQualityLevel(m_QualityLevel);
    }
}

} // namespace GameFlow
