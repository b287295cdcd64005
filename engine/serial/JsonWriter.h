#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/serial/BasicJsonReader.h"
#include "engine/serial/JsonDocument.h"
#include "engine/serial/JsonEnum.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

/// The writing side of the Serialize protocol: members come out in the order Serialize names
/// them, floats in the shortest text that reads back as the same 32-bit float (0.3f → 0.3),
/// named enumerations by name. Write gives one line with no spaces:
///
///     JsonWriter::Write(settings) == R"({"EnableMusic":true,"EnableSfx":true,"MasterVolume":0.5})"
///
/// Non-finite floats have no JSON form and are written as null.
class JsonWriter
{
public:
    /// One-line JSON of `value` (written from a copy: Serialize is shared with the readers).
    template <typename T>
    static std::string Write(const T& value)
    {
        T copy = value;
        JsonWriter writer;
        return Dump(writer.ToJson(copy));
    }
    /// One-line JSON text of `json`; invalid UTF-8 in strings is replaced, never thrown on.
    static std::string Dump(const Json& json);

    /// Writes member `key`.
    template <typename T>
    void Field(std::string_view key, T& value)
    {
        (*m_Object)[std::string(key)] = ToJson(value);
    }
    /// Writes member `key` (optional members are always written).
    template <typename T>
    void OptionalField(std::string_view key, T& value)
    {
        Field(key, value);
    }
    /// Members the readers skip are not written.
    void Skip(std::string_view) {}

    /// The JSON form of a value (objects through their Serialize member).
    Json ToJson(bool v) const { return Json(v); }
    Json ToJson(std::int32_t v) const { return Json(v); }
    Json ToJson(std::int64_t v) const { return Json(v); }
    Json ToJson(float v) const;
    Json ToJson(double v) const { return Json(v); }
    Json ToJson(const std::string& v) const { return Json(v); }
    Json ToJson(Vector2 v) const;
    Json ToJson(Vector3 v) const;
    Json ToJson(Color v) const;

    template <typename T>
    requires JsonSerializable<T, JsonWriter> Json ToJson(T& value)
    {
        Json object = Json::object();
        Json* outer = m_Object;
        m_Object = &object;
        value.Serialize(*this);
        m_Object = outer;
        return object;
    }

    template <typename T>
    Json ToJson(std::vector<T>& values)
    {
        Json list = Json::array();
        for (T& v : values)
        {
            list.push_back(ToJson(v));
        }
        return list;
    }

    template <typename E>
    requires std::is_enum_v<E> Json ToJson(E value)
    const
    {
        if constexpr (NamedJsonEnum<E>)
        {
            for (const auto& [name, v] : JsonEnum<E>::kValues)
            {
                if (v == value)
                {
                    return Json(std::string(name));
                }
            }
        }
        return Json(static_cast<std::int64_t>(value));
    }

private:
    Json Members(std::initializer_list<std::pair<const char*, float>> members) const;

    Json* m_Object = nullptr;
};

} // namespace engine
