#include "game/save/SaveManager.h"

#include "engine/scene/World.h"
#include "engine/store/StoreService.h"
#include "game/data/StaticInstance.h"
#include "game/save/KeyValueStoreUtils.h"

namespace GameFlow
{

SaveManager* SaveManager::Instance(const engine::World& world)
{
    return StaticInstance<SaveManager>::Get(world);
}

void SaveManager::Awake()
{
    StaticInstance<SaveManager>::Set(GetWorld(), this);
}

engine::KeyValueStore& SaveManager::Store() const
{
    return engine::StoreService::Of(GetWorld()).Store();
}

std::int32_t SaveManager::ReadInt(std::string_view key, std::int32_t absent) const
{
    const engine::KeyValueStore& store = Store();
    const std::optional<engine::StoreValue> value = store.Find(key);
    if (!value)
    {
        return absent;
    }
    if (const auto* i = std::get_if<std::int32_t>(&*value))
    {
        return *i;
    }
    GetWorld().GetLog().Warning(store.Describe() + " key \"" + std::string(key) + "\": holds " +
                                (std::holds_alternative<float>(*value) ? "a float" : "text") +
                                ", not an integer; using " + std::to_string(absent));
    return absent;
}

void SaveManager::WriteInt(std::string_view key, std::int32_t value)
{
    if (const engine::Status s = Store().SetInt(key, value); !s)
    {
        GetWorld().GetLog().Error(s.Error());
    }
}

std::int32_t SaveManager::LevelProgress() const
{
    return ReadInt(kLevelProgress, 0);
}

void SaveManager::SetLevelProgress(std::int32_t value)
{
    WriteInt(kLevelProgress, value);
}

std::int32_t SaveManager::DummyLevelNumber() const
{
    return ReadInt(kDummyLevelNumber, 1);
}

void SaveManager::SetDummyLevelNumber(std::int32_t value)
{
    WriteInt(kDummyLevelNumber, value);
}

std::int32_t SaveManager::Currency() const
{
    return ReadInt(kCurrency, 0);
}

void SaveManager::SetCurrency(std::int32_t value)
{
    WriteInt(kCurrency, value);
}

std::int32_t SaveManager::QualityLevel() const
{
    return ReadInt(kQualityLevel, 0);
}

void SaveManager::SetQualityLevel(std::int32_t value)
{
    WriteInt(kQualityLevel, value);
}

bool SaveManager::IsQualityLevelSaved() const
{
    return Store().HasKey(kQualityLevel);
}

AudioSettings SaveManager::LoadAudioSettings() const
{
    return KeyValueStoreUtils::Read<AudioSettings>(Store(), kAudioSettings, GetWorld().GetLog());
}

void SaveManager::SaveAudioSettings(const AudioSettings& settings)
{
    if (const engine::Status s = KeyValueStoreUtils::Write(Store(), kAudioSettings, settings); !s)
    {
        GetWorld().GetLog().Error(s.Error());
    }
}

} // namespace GameFlow
