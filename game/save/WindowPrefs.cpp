/*
 * Moves the window's geometry and fullscreen flag between a key-value store and a plain value,
 * treating width with height and x with y as pairs that count only when both halves are present.
 */
#include "game/save/WindowPrefs.h"

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreBatch.h"
#include "game/save/SaveManager.h"

#include <variant>

namespace GameFlow
{

namespace
{
// A missing key, a value that is not an integer and one outside lo to hi all give nullopt. Both
// bounds are allowed, so a width of 200 passes and 199 does not.
std::optional<int> ReadBounded(const engine::KeyValueStore& store, std::string_view key, int lo, int hi)
{
    const std::optional<engine::StoreValue> value = store.Find(key);
    const auto* i = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    if (!i || *i < lo || *i > hi)
    {
        return std::nullopt;
    }
    return *i;
}
} // namespace

WindowPrefs WindowPrefs::Read(const engine::KeyValueStore& store)
{
    WindowPrefs prefs;
    prefs.width = ReadBounded(store, kWidth, kMinimumSide, kMaximumSide);
    prefs.height = ReadBounded(store, kHeight, kMinimumSide, kMaximumSide);
    if (!prefs.width || !prefs.height)
    {
        prefs.width.reset();
        prefs.height.reset();
    }
    prefs.x = ReadBounded(store, kX, -kMaximumPosition, kMaximumPosition);
    prefs.y = ReadBounded(store, kY, -kMaximumPosition, kMaximumPosition);
    if (!prefs.x || !prefs.y)
    {
        prefs.x.reset();
        prefs.y.reset();
    }
    prefs.fullscreen = store.GetInt(SaveManager::kFullscreen, 0) != 0;
    return prefs;
}

engine::Status WindowPrefs::Write(engine::KeyValueStore& store) const
{
    engine::StoreBatch batch;
    // An incomplete pair is left out of the batch, so this call writes nothing under its keys.
    if (width && height)
    {
        batch.SetInt(kWidth, *width);
        batch.SetInt(kHeight, *height);
    }
    if (x && y)
    {
        batch.SetInt(kX, *x);
        batch.SetInt(kY, *y);
    }
    batch.SetInt(SaveManager::kFullscreen, fullscreen ? 1 : 0);
    return store.Apply(batch);
}

} // namespace GameFlow
