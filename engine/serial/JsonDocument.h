#pragma once

#include "engine/core/Result.h"
#include "engine/serial/JsonPath.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine
{

/// The JSON value type of the engine: members keep the order they were written in.
using Json = nlohmann::ordered_json;

/// A 1-based line and column (in bytes) of a text.
struct TextPosition
{
    int line = 1;   ///< line number, from 1
    int column = 1; ///< byte column within the line, from 1
};

/// Parsed JSON together with its text and the name of where it came from, so that later
/// messages about a field can point at the line that holds it. Ownership: owns the text and
/// the parsed value; readers borrow it.
class JsonDocument
{
public:
    static constexpr int kMaxDepth = 64; ///< deepest nesting of lists and objects accepted
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024; ///< largest file LoadFile reads

    /// Parses `text`; `source` names it in messages (a file path, a store key). A malformed text
    /// fails with "source:line:column: malformed JSON: …"; so do nesting deeper than kMaxDepth
    /// and a member name given twice in one object (at the second one).
    static Result<JsonDocument> Parse(std::string text, std::string source);
    /// Reads and parses a file: a regular file of at most `maxBytes` (checked before reading);
    /// the message names the path when it cannot be read.
    static Result<JsonDocument> LoadFile(const std::filesystem::path& file,
                                         std::size_t maxBytes = kMaxFileBytes);

    /// The parsed root value.
    const Json& Root() const { return m_Root; }
    /// Where the text came from.
    const std::string& Source() const { return m_Source; }
    /// The text as parsed.
    const std::string& Text() const { return m_Text; }
    /// Line and column of byte `offset` of the text (clamped to the text).
    TextPosition PositionOf(std::size_t offset) const;
    /// Byte offset where the value at `path` starts, or none when the path is not in the text.
    std::optional<std::size_t> Locate(const JsonPath& path) const;
    /// "source:line:column" of the value at `path`; the source alone when it cannot be found.
    std::string Where(const JsonPath& path) const;

private:
    JsonDocument(std::string text, std::string source, Json root)
        : m_Text(std::move(text)), m_Source(std::move(source)), m_Root(std::move(root))
    {
    }

    std::string m_Text;
    std::string m_Source;
    Json m_Root;
};

} // namespace engine
