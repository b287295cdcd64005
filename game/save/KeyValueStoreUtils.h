#pragma once

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonWriter.h"
#include "engine/store/KeyValueStore.h"

#include <string>
#include <string_view>

namespace GameFlow
{

/// Whole settings objects in the key-value store, as JSON text. T is a plain object with a
/// parameterless construction and a Serialize member naming its fields.
class KeyValueStoreUtils
{
public:
    /// The object stored under `key`, or a new T when the key is absent. Text that is not a
    /// JSON form of T (not JSON, not text at all, or a field of the wrong type) gives a new T as
    /// well, with a warning in `log` naming the store, the key and what is wrong; members
    /// missing from the text keep their construction values.
    template <typename T>
    static T Read(const engine::KeyValueStore& store, std::string_view key, engine::Log& log)
    {
        const std::optional<engine::StoreValue> stored = store.Find(key);
        if (!stored)
        {
            return T{};
        }
        const std::string source = store.Describe() + " key \"" + std::string(key) + "\"";
        const std::string* text = std::get_if<std::string>(&*stored);
        if (!text)
        {
            log.Warning(source + ": holds a number, not JSON text; using the defaults");
            return T{};
        }
        engine::Result<engine::JsonDocument> document = engine::JsonDocument::Parse(*text, source);
        if (!document)
        {
            log.Warning(document.Error() + "; using the defaults");
            return T{};
        }
        T value{};
        const engine::Status read =
            engine::JsonReader::Read(document.Value(), value, engine::JsonStrictness::Lenient);
        if (!read)
        {
            log.Warning(read.Error() + "; using the defaults");
            return T{};
        }
        return value;
    }

    /// Stores `data` as one line of JSON text under `key`.
    template <typename T>
    static engine::Status Write(engine::KeyValueStore& store, std::string_view key, const T& data)
    {
        return store.SetString(key, engine::JsonWriter::Write(data));
    }

    /// Deletes `key`.
    static engine::Status Clear(engine::KeyValueStore& store, std::string_view key)
    {
        return store.Delete(key);
    }
};

} // namespace GameFlow
