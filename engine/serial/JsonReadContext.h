#pragma once

#include "engine/core/Color.h"
#include "engine/core/Result.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/serial/JsonDocument.h"
#include "engine/serial/JsonPath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// How a reader treats members that are absent or unknown.
enum class JsonStrictness : std::uint8_t
{
    /// Authored content: every field must be present (unless read as optional) and a member
    /// that is no field is an error, so a misspelt name cannot pass as a default.
    Strict,
    /// Saved settings: absent fields keep their current value and unknown members are ignored,
    /// so text written by an older or newer build still reads. Wrong types stay errors.
    Lenient,
};

/// The non-template state of a JSON reader: the document, where in it the reader is, and
/// the first error. The first error stops all further reading; Finish reports it. Every
/// message starts with "source:line:column: field "path": ". Ownership: borrows the document.
class JsonReadContext
{
public:
    /// A reader over `document`.
    JsonReadContext(const JsonDocument& document, JsonStrictness strictness);

    /// True once an error was recorded.
    bool Failed() const { return m_Failed; }
    /// The first error (empty while none).
    const std::string& Error() const { return m_Error; }
    /// Records an error about the value at the current path (kept only when it is the first).
    void Fail(std::string_view message);
    /// The status so far.
    Status GetStatus() const { return m_Failed ? Status::Fail(m_Error) : Status::Ok(); }
    /// The document read.
    const JsonDocument& Document() const { return m_Document; }
    /// The policy for absent and unknown members.
    JsonStrictness Strictness() const { return m_Strictness; }

    /// Marks a member of the current object as read without reading it (a type tag).
    void Skip(std::string_view key);

    /// Reads a boolean (true or false) into `value` (out).
    void ReadValue(const Json& json, bool& value);
    /// Reads an integer within the 32-bit range into `value` (out).
    void ReadValue(const Json& json, std::int32_t& value);
    /// Reads an integer within the 64-bit range into `value` (out).
    void ReadValue(const Json& json, std::int64_t& value);
    /// Reads a number within the 32-bit float range into `value` (out).
    void ReadValue(const Json& json, float& value);
    /// Reads a number into `value` (out).
    void ReadValue(const Json& json, double& value);
    /// Reads a string into `value` (out).
    void ReadValue(const Json& json, std::string& value);
    /// Reads an object {"x", "y"} into `value` (out).
    void ReadValue(const Json& json, Vector2& value);
    /// Reads an object {"x", "y", "z"} into `value` (out).
    void ReadValue(const Json& json, Vector3& value);
    /// Reads an object {"r", "g", "b", "a"} into `value` (out).
    void ReadValue(const Json& json, Color& value);

protected:
    /// The member `key` of the current object, or null when absent (an error when `required`
    /// and the reader is strict). Marks it as read.
    const Json* Member(std::string_view key, bool required);
    /// Enters `json` as the current object; false (with an error) when it is no object.
    /// `typeName` names the C++ type in messages about unknown members.
    bool BeginObject(const Json& json, std::string_view typeName);
    /// Leaves the current object; a strict reader fails on members nobody read.
    void EndObject();
    /// Fails with "expected <what>, found <kind of json>".
    void FailType(std::string_view expected, const Json& json);

    /// Pushes a path step for the lifetime of the scope.
    class PathScope
    {
    public:
        PathScope(JsonReadContext& reader, std::string_view key) : m_Reader(reader)
        {
            reader.m_Path.PushKey(key);
        }
        PathScope(JsonReadContext& reader, std::size_t index) : m_Reader(reader)
        {
            reader.m_Path.PushIndex(index);
        }
        ~PathScope() { m_Reader.m_Path.Pop(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        JsonReadContext& m_Reader;
    };

private:
    struct Frame
    {
        const Json* object;
        std::string_view typeName;
        std::vector<std::string> read; // members taken so far
    };

    void FailAt(const JsonPath& path, std::string_view message);
    template <typename Fn>
    void ReadMembers(const Json& json, std::string_view typeName, Fn&& fn);

    const JsonDocument& m_Document;
    JsonPath m_Path;
    std::vector<Frame> m_Frames;
    std::string m_Error;
    JsonStrictness m_Strictness;
    bool m_Failed = false;
};

} // namespace engine
