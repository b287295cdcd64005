/*
 * Turns parsed JSON into typed values and the first problem into one message with position and
 * field path. BeginObject and EndObject push and pop a frame per object; Member looks names up in
 * the top frame and notes them as read, so that EndObject can reject the leftovers in strict mode.
 * The current path must mirror the value being read, because Fail takes both position and field
 * name from it. After a failure Member and BeginObject refuse further work.
 */
#include "engine/serial/JsonReadContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine
{

namespace
{

// The phrases carry their own article because FailType puts them straight after "found".
const char* KindOf(const Json& json)
{
    switch (json.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number with a fraction";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

} // namespace

JsonReadContext::JsonReadContext(const JsonDocument& document, JsonStrictness strictness)
    : m_Document(document), m_Strictness(strictness)
{
}

void JsonReadContext::Fail(std::string_view message)
{
    FailAt(m_Path, message);
}

void JsonReadContext::FailAt(const JsonPath& where, std::string_view message)
{
    if (m_Failed)
    {
        return;
    }
    m_Failed = true;
    // The position comes from `where` but the field name from m_Path; they differ only for a
    // missing member, which has no place in the text.
    m_Error = m_Document.Where(where) + ": ";
    if (!m_Path.Empty())
    {
        m_Error += "field \"" + m_Path.ToString() + "\": ";
    }
    m_Error += message;
}

void JsonReadContext::FailType(std::string_view expected, const Json& json)
{
    Fail(std::string("expected ") + std::string(expected) + ", found " + KindOf(json));
}

void JsonReadContext::Skip(std::string_view key)
{
    // Outside an object there is no frame to mark. A name the object lacks does no harm, since
    // EndObject checks only members that are present.
    if (!m_Frames.empty())
    {
        m_Frames.back().read.emplace_back(key);
    }
}

const Json* JsonReadContext::Member(std::string_view key, bool required)
{
    // Null can mean failed, outside an object or absent; in each case the caller leaves its value
    // alone.
    if (m_Failed || m_Frames.empty())
    {
        return nullptr;
    }
    Frame& frame = m_Frames.back();
    const auto it = frame.object->find(key);
    if (it == frame.object->end())
    {
        if (required && m_Strictness == JsonStrictness::Strict)
        {
            // Point at the object that lacks the member; name the member in the path.
            const JsonPath owner = m_Path;
            // If `a.b` lacks `c`, the message gives the position of `a.b` and the field "a.b.c".
            m_Path.PushKey(key);
            FailAt(owner, "missing");
            m_Path.Pop();
        }
        return nullptr;
    }
    frame.read.emplace_back(key);
    return &*it;
}

bool JsonReadContext::BeginObject(const Json& json, std::string_view typeName)
{
    if (m_Failed)
    {
        return false;
    }
    if (!json.is_object())
    {
        FailType(typeName.empty() ? std::string("an object") : "an object (" + std::string(typeName) + ")",
                 json);
        return false;
    }
    // The frame borrows both the object and the type name, so they must outlive the matching
    // EndObject.
    m_Frames.push_back(Frame{&json, typeName, {}});
    return true;
}

void JsonReadContext::EndObject()
{
    // Popping happens even after a failure, so every successful BeginObject needs exactly one
    // EndObject; the stack must not be empty here.
    const Frame frame = std::move(m_Frames.back());
    m_Frames.pop_back();
    if (m_Failed || m_Strictness != JsonStrictness::Strict)
    {
        return;
    }
    for (const auto& [key, value] : frame.object->items())
    {
        // With members x, y and w of which x and y were read, w is the one reported.
        if (std::find(frame.read.begin(), frame.read.end(), key) == frame.read.end())
        {
            // The unread member joins the path so that the message points at its value, not at the
            // object.
            const PathScope scope(*this, key);
            Fail("not a field of " +
                 (frame.typeName.empty() ? std::string("this object") : std::string(frame.typeName)));
            return;
        }
    }
}

template <typename Fn>
void JsonReadContext::ReadMembers(const Json& json, std::string_view typeName, Fn&& fn)
{
    if (!BeginObject(json, typeName))
    {
        return;
    }
    fn();
    EndObject();
}

void JsonReadContext::ReadValue(const Json& json, bool& value)
{
    if (!json.is_boolean())
    {
        FailType("true or false", json);
        return;
    }
    value = json.get<bool>();
}

void JsonReadContext::ReadValue(const Json& json, std::int64_t& value)
{
    // The unsigned check comes first because is_number_integer also accepts unsigned values:
    // 9223372036854775808 would otherwise turn negative in the conversion.
    if (json.is_number_unsigned() &&
        json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
    {
        Fail("out of range for a 64-bit integer");
        return;
    }
    if (!json.is_number_integer())
    {
        FailType("an integer", json);
        return;
    }
    value = json.get<std::int64_t>();
}

void JsonReadContext::ReadValue(const Json& json, std::int32_t& value)
{
    // Going through 64 bits lets 2147483648 be rejected instead of wrapping; `value` stays
    // untouched on failure.
    std::int64_t wide = 0;
    ReadValue(json, wide);
    if (m_Failed)
    {
        return;
    }
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
    {
        Fail("out of range for a 32-bit integer");
        return;
    }
    value = static_cast<std::int32_t>(wide);
}

void JsonReadContext::ReadValue(const Json& json, double& value)
{
    // Integers pass too, so 3 reads as 3.0.
    if (!json.is_number())
    {
        FailType("a number", json);
        return;
    }
    value = json.get<double>();
}

void JsonReadContext::ReadValue(const Json& json, float& value)
{
    double wide = 0.0;
    ReadValue(json, wide);
    if (m_Failed)
    {
        return;
    }
    // A number rounds to the nearest float; only one past the point where that rounding
    // overflows is out of range. The largest float's shortest text (3.4028235e38) lies a little
    // above it and must read back as that float, as every written float does.
    constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
    constexpr double kOverflow = kLargest + 0x1p103; // half a unit in the last place of the largest float
    // The negated comparison also rejects NaN. A value exactly at the bound fails, as the tie
    // would round up to infinity.
    if (!(std::fabs(wide) < kOverflow))
    {
        Fail("out of range for a 32-bit float");
        return;
    }
    // 3.4028235e38 lands here and becomes the largest float by assignment, without relying on a
    // cast from beyond the float range.
    if (std::fabs(wide) > kLargest)
    {
        value = wide > 0.0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
        return;
    }
    // Tiny values such as 1e-60 become zero without an error.
    value = static_cast<float>(wide);
}

void JsonReadContext::ReadValue(const Json& json, std::string& value)
{
    if (!json.is_string())
    {
        FailType("a string", json);
        return;
    }
    value = json.get<std::string>();
}

void JsonReadContext::ReadValue(const Json& json, Vector2& value)
{
    ReadMembers(json, "Vector2",
                [&]
                {
                    // Components are stored one by one, so a bad y leaves x already changed. A
                    // lenient reader keeps the current value of an absent one.
                    for (auto [key, field] : {std::pair{"x", &value.x}, std::pair{"y", &value.y}})
                    {
                        if (const Json* member = Member(key, true))
                        {
                            const PathScope scope(*this, key);
                            ReadValue(*member, *field);
                        }
                    }
                });
}

void JsonReadContext::ReadValue(const Json& json, Vector3& value)
{
    ReadMembers(json, "Vector3",
                [&]
                {
                    for (auto [key, field] :
                         {std::pair{"x", &value.x}, std::pair{"y", &value.y}, std::pair{"z", &value.z}})
                    {
                        if (const Json* member = Member(key, true))
                        {
                            // The scope makes a wrong type name the component, such as `pos.x`,
                            // rather than the whole vector.
                            const PathScope scope(*this, key);
                            ReadValue(*member, *field);
                        }
                    }
                });
}

void JsonReadContext::ReadValue(const Json& json, Color& value)
{
    ReadMembers(json, "Color",
                [&]
                {
                    // Alpha is as mandatory as the other three for a strict reader; after the
                    // first failure Member returns null for the rest.
                    for (auto [key, field] : {std::pair{"r", &value.r}, std::pair{"g", &value.g},
                                              std::pair{"b", &value.b}, std::pair{"a", &value.a}})
                    {
                        if (const Json* member = Member(key, true))
                        {
                            const PathScope scope(*this, key);
                            ReadValue(*member, *field);
                        }
                    }
                });
}

} // namespace engine
