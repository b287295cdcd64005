/*
 * Turns typed settings into reads and writes of one key-value store, with a batch of staged writes
 * in between. Integer reads ask that batch first and the store second, so a staged total counts
 * before it is stored. The setters that save build a one-write batch and pass it to Commit, which
 * puts the staged writes ahead of it and applies both together. Awake must have run before
 * Instance can find the component.
 */
#include "game/save/SaveManager.h"

#include "engine/scene/World.h"
#include "engine/serial/JsonWriter.h"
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

// Searches from the newest write back, since a later write to a key overrides an earlier one. Null
// has two meanings that `deleted` tells apart: a staged deletion sets it, while a key with no
// staged write leaves it false and sends the caller on to the store. The pointer looks into
// m_Staged, so use it before the next Stage or Commit.
const engine::StoreValue* SaveManager::StagedValue(std::string_view key, bool& deleted) const
{
    deleted = false;
    const std::vector<engine::StoreBatch::Write>& writes = m_Staged.Writes();
    for (auto it = writes.rbegin(); it != writes.rend(); ++it)
    {
        if (it->key == key)
        {
            deleted = !it->value;
            return it->value ? &*it->value : nullptr;
        }
    }
    return nullptr;
}

void SaveManager::Stage(const engine::StoreBatch& writes)
{
    for (const engine::StoreBatch::Write& w : writes.Writes())
    {
        if (w.value)
        {
            m_Staged.Set(w.key, *w.value);
        }
        else
        {
            m_Staged.Delete(w.key);
        }
    }
}

engine::Status SaveManager::Commit(const engine::StoreBatch& writes, std::string_view what)
{
    // Emptied before the store answers, so a refused batch is dropped, staged part included, and
    // reads return to what the store holds. The assignment below gives the moved-from member a
    // known empty state.
    engine::StoreBatch all = std::move(m_Staged);
    m_Staged = engine::StoreBatch();
    for (const engine::StoreBatch::Write& w : writes.Writes())
    {
        if (w.value)
        {
            all.Set(w.key, *w.value);
        }
        else
        {
            all.Delete(w.key);
        }
    }
    engine::Status stored = Store().Apply(all);
    if (!stored)
    {
        GetWorld().GetLog().Error(std::string(what) + " not stored: " + stored.Error());
    }
    return stored;
}

// A staged value decides first, then a staged deletion, then the store. With 100 stored under a
// key and 150 staged, the result is 150; with a deletion staged it is `absent`, though the store
// still holds 100.
std::int32_t SaveManager::ReadInt(std::string_view key, std::int32_t absent) const
{
    const engine::KeyValueStore& store = Store();
    bool deleted = false;
    const engine::StoreValue* staged = StagedValue(key, deleted);
    const std::optional<engine::StoreValue> value = staged    ? std::optional<engine::StoreValue>(*staged)
                                                    : deleted ? std::nullopt
                                                              : store.Find(key);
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
    engine::StoreBatch write;
    write.SetInt(key, value);
    // Appended piece by piece: GCC 12's -Wrestrict misreads `"\"" + key + …` at -O3.
    std::string what = "\"";
    what += key;
    what += "\" = ";
    what += std::to_string(value);
    (void)Commit(write, what);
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
    bool deleted = false;
    // A staged deletion counts as not saved even while the store still has the key.
    return StagedValue(kQualityLevel, deleted) || (!deleted && Store().HasKey(kQualityLevel));
}

AudioSettings SaveManager::LoadAudioSettings() const
{
    return KeyValueStoreUtils::Read<AudioSettings>(Store(), kAudioSettings, GetWorld().GetLog());
}

void SaveManager::SaveAudioSettings(const AudioSettings& settings)
{
    engine::StoreBatch write;
    write.SetString(kAudioSettings, engine::JsonWriter::Write(settings));
    (void)Commit(write, "the audio settings");
}

bool SaveManager::Fullscreen() const
{
    return ReadInt(kFullscreen, 0) != 0;
}

void SaveManager::SetFullscreen(bool fullscreen)
{
    WriteInt(kFullscreen, fullscreen ? 1 : 0);
    // Raised after the write and whatever the store answered, so listeners hear of the choice even
    // when it could not be saved.
    FullscreenChanged.Raise(fullscreen);
}

bool SaveManager::JoystickHintDismissed() const
{
    return ReadInt(kJoystickHintDismissed, 0) != 0;
}

void SaveManager::SetJoystickHintDismissed()
{
    WriteInt(kJoystickHintDismissed, 1);
}

} // namespace GameFlow
