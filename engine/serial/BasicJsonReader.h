#pragma once

#include "engine/core/TypeName.h"
#include "engine/serial/JsonEnum.h"
#include "engine/serial/JsonReadContext.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

/// True when T reads and writes itself through `Serialize(Archive&)`.
template <typename T, typename Archive>
concept JsonSerializable = std::is_class_v<T> && requires(T& t, Archive& a)
{
    t.Serialize(a);
};

/// The reading side of the Serialize protocol: `Field("name", m_Field)` for each field, in any
/// order. Derived (CRTP) readers add ReadValue overloads for their own field types (asset
/// references, say); nested objects and lists call back into the derived reader so those
/// overloads work at any depth. Supported out of the box: bool, 32/64-bit integers, float,
/// double, text, Vector2, Vector3, Color, enumerations (JsonEnum), std::vector of any
/// supported type, and classes with a Serialize member.
template <typename Derived>
class BasicJsonReader : public JsonReadContext
{
public:
    using JsonReadContext::JsonReadContext;
    using JsonReadContext::ReadValue;

    /// Reads member `key` into `value`; absent: an error when strict, unchanged when lenient.
    template <typename T>
    void Field(std::string_view key, T& value)
    {
        Read(key, value, true);
    }
    /// Reads member `key` into `value` when present; absent leaves it unchanged.
    template <typename T>
    void OptionalField(std::string_view key, T& value)
    {
        Read(key, value, false);
    }

    /// Reads an object with a Serialize member.
    template <typename T>
    requires JsonSerializable<T, Derived>
    void ReadValue(const Json& json, T& value)
    {
        if (!BeginObject(json, ShortTypeNameOf<T>()))
        {
            return;
        }
        value.Serialize(Self());
        EndObject();
    }

    /// Reads a list; the vector is replaced.
    template <typename T>
    void ReadValue(const Json& json, std::vector<T>& value)
    {
        if (!json.is_array())
        {
            FailType("a list", json);
            return;
        }
        std::vector<T> items(json.size());
        for (std::size_t i = 0; i < items.size() && !Failed(); ++i)
        {
            const PathScope scope(*this, i);
            Self().ReadValue(json[i], items[i]);
        }
        if (!Failed())
        {
            value = std::move(items);
        }
    }

    /// Reads an enumeration by name (JsonEnum) or by integer.
    template <typename E>
    requires std::is_enum_v<E>
    void ReadValue(const Json& json, E& value)
    {
        if constexpr (NamedJsonEnum<E>)
        {
            for (const auto& [name, v] : JsonEnum<E>::kValues)
            {
                if ((json.is_string() && json.template get_ref<const std::string&>() == name) ||
                    (json.is_number_integer() &&
                     json.template get<std::int64_t>() == static_cast<std::int64_t>(v)))
                {
                    value = v;
                    return;
                }
            }
            std::string names;
            for (const auto& [name, v] : JsonEnum<E>::kValues)
            {
                names += names.empty() ? "" : ", ";
                names += name;
            }
            Fail("expected one of " + names + " (" + ShortTypeNameOf<E>() + ")");
        }
        else
        {
            std::int64_t raw = 0;
            ReadValue(json, raw);
            if (!Failed())
            {
                value = static_cast<E>(raw);
            }
        }
    }

    /// Reads the whole document as the object `value`; then reports the first error.
    template <typename T>
    Status ReadRoot(T& value)
    {
        Self().ReadValue(Document().Root(), value);
        return GetStatus();
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    template <typename T>
    void Read(std::string_view key, T& value, bool required)
    {
        const Json* json = Member(key, required);
        if (!json)
        {
            return;
        }
        const PathScope scope(*this, key);
        Self().ReadValue(*json, value);
    }
};

} // namespace engine
