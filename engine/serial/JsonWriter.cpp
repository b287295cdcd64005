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
    const auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = static_cast<double>(v);
    std::from_chars(text, written.ptr, shortest);
    return Json(shortest);
}

Json JsonWriter::ToJson(Vector2 v) const
{
    Json o = Json::object();
    o["x"] = ToJson(v.x);
    o["y"] = ToJson(v.y);
    return o;
}

Json JsonWriter::ToJson(Vector3 v) const
{
    Json o = Json::object();
    o["x"] = ToJson(v.x);
    o["y"] = ToJson(v.y);
    o["z"] = ToJson(v.z);
    return o;
}

Json JsonWriter::ToJson(Color v) const
{
    Json o = Json::object();
    o["r"] = ToJson(v.r);
    o["g"] = ToJson(v.g);
    o["b"] = ToJson(v.b);
    o["a"] = ToJson(v.a);
    return o;
}

} // namespace engine
