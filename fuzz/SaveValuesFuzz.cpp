// Whatever a save holds under the game's keys — integers, floats or text of any content,
// JSON or not — reading it back gives a value (its default when unreadable) and a warning,
// never a crash; and writing the values read puts back something that reads the same.
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreService.h"
#include "game/save/KeyValueStoreUtils.h"
#include "game/save/SaveManager.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace
{

using GameFlow::SaveManager;

constexpr std::array<std::string_view, 5> kKeys = {SaveManager::kLevelProgress, SaveManager::kDummyLevelNumber,
                                                   SaveManager::kCurrency, SaveManager::kQualityLevel,
                                                   SaveManager::kAudioSettings};

struct Fixture
{
    Fixture() : world(Quiet())
    {
        save = &world.CreateObject("Save").AddComponent<SaveManager>();
    }
    static engine::WorldSettings Quiet()
    {
        engine::WorldSettings s;
        s.echoLog = false;
        return s;
    }
    engine::World world;
    SaveManager* save = nullptr;
};

bool Same(const GameFlow::AudioSettings& a, const GameFlow::AudioSettings& b)
{
    // Compared as bits so that a NaN read back still counts as the same value.
    return a.EnableMusic == b.EnableMusic && a.EnableSfx == b.EnableSfx &&
           std::memcmp(&a.MasterVolume, &b.MasterVolume, sizeof(float)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture f;
    auto owned = std::make_unique<engine::MemoryStore>();
    engine::MemoryStore& store = *owned;
    engine::StoreService::Of(f.world).SetStore(std::move(owned));

    FuzzedDataProvider in(data, size);
    while (in.remaining_bytes() > 0)
    {
        const std::string_view key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, kKeys.size() - 1)];
        switch (in.ConsumeIntegralInRange<int>(0, 2))
        {
        case 0:
            (void)store.SetInt(key, in.ConsumeIntegral<std::int32_t>());
            break;
        case 1:
            (void)store.SetFloat(key, in.ConsumeFloatingPoint<float>());
            break;
        default:
            (void)store.SetString(key, in.ConsumeRandomLengthString(64 * 1024));
            break;
        }
    }

    SaveManager& save = *f.save;
    const std::int32_t progress = save.LevelProgress();
    const std::int32_t shown = save.DummyLevelNumber();
    const std::int32_t gold = save.Currency();
    const std::int32_t quality = save.QualityLevel();
    (void)save.IsQualityLevelSaved();
    const GameFlow::AudioSettings audio = save.LoadAudioSettings();

    save.SetLevelProgress(progress);
    save.SetDummyLevelNumber(shown);
    save.SetCurrency(gold);
    save.SetQualityLevel(quality);
    save.SaveAudioSettings(audio);
    if (save.LevelProgress() != progress || save.DummyLevelNumber() != shown || save.Currency() != gold ||
        save.QualityLevel() != quality || !Same(save.LoadAudioSettings(), audio))
    {
        std::abort();
    }
    return 0;
}
