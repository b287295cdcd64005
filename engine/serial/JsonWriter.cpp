/*
 * Turns floats, and the vectors and colours made of them, into JSON numbers through one scalar
 * conversion, and prints a finished tree as text.
 */
#include "engine/serial/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine
{

std::string JsonWriter::Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonWriter::ToJson(float v) const
{
    if (!std::isfinite(v))
    {
        return Json();
    }
    // The double nearest to the float's shortest decimal prints as that same decimal.
    char text[32];
    // Widened directly, 0.3f would become the double 0.30000001192092896; its shortest text is
    // "0.3", and parsing that gives the double that prints as 0.3.
    const auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = static_cast<double>(v);
    std::from_chars(text, written.ptr, shortest);
    return Json(shortest);
}

Json JsonWriter::Members(std::initializer_list<std::pair<const char*, float>> members) const
{
    Json o = Json::object();
    for (const auto& [key, value] : members)
    {
        o[key] = ToJson(value);
    }
    return o;
}

Json JsonWriter::ToJson(Vector2 v) const
{
    return Members({{"x", v.x}, {"y", v.y}});
}

Json JsonWriter::ToJson(Vector3 v) const
{
    return Members({{"x", v.x}, {"y", v.y}, {"z", v.z}});
}

Json JsonWriter::ToJson(Color v) const
{
    return Members({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
}

} // namespace engine
