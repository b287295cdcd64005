/*
 * Builds the typed getters on Find: one lookup, then a check of the type the variant holds.
 */
#include "engine/store/KeyValueStore.h"

namespace engine
{

namespace
{

// T comes from the fallback alone and must match exactly: a stored integer 1 read as float gives
// the fallback.
template <typename T>
T Typed(const std::optional<StoreValue>& v, T fallback)
{
    if (v && std::holds_alternative<T>(*v))
    {
        return std::get<T>(*v);
    }
    return fallback;
}

} // namespace

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const
{
    return Typed(Find(key), fallback);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const
{
    return Typed(Find(key), fallback);
}

std::string KeyValueStore::GetString(std::string_view key, std::string fallback) const
{
    return Typed(Find(key), std::move(fallback));
}

} // namespace engine
