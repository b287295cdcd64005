#include "engine/serial/JsonDocument.h"

#include "engine/core/RegularFile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

namespace
{

// Walks text the parser has already accepted, to find where a value starts: nlohmann keeps no
// positions for values, only for errors.
class TextScanner
{
public:
    explicit TextScanner(std::string_view text) : m_Text(text)
    {
        if (m_Text.substr(0, 3) == "\xEF\xBB\xBF")
        {
            m_Pos = 3;
        }
    }

    std::size_t Pos() const { return m_Pos; }
    char Peek() const { return m_Pos < m_Text.size() ? m_Text[m_Pos] : '\0'; }
    bool Consume(char c)
    {
        SkipSpace();
        if (Peek() != c)
        {
            return false;
        }
        ++m_Pos;
        return true;
    }
    void SkipSpace()
    {
        while (m_Pos < m_Text.size() && (m_Text[m_Pos] == ' ' || m_Text[m_Pos] == '\t' ||
                                         m_Text[m_Pos] == '\n' || m_Text[m_Pos] == '\r'))
        {
            ++m_Pos;
        }
    }
    // A string token at the cursor, returned raw (quotes included).
    std::string_view StringToken()
    {
        const std::size_t start = m_Pos;
        ++m_Pos; // opening quote
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '"')
        {
            m_Pos += (m_Text[m_Pos] == '\\') ? 2 : 1;
        }
        ++m_Pos; // closing quote
        return m_Text.substr(start, m_Pos - start);
    }
    void SkipValue()
    {
        SkipSpace();
        const char c = Peek();
        if (c == '"')
        {
            StringToken();
            return;
        }
        if (c == '{' || c == '[')
        {
            int depth = 0;
            while (m_Pos < m_Text.size())
            {
                const char d = m_Text[m_Pos];
                if (d == '"')
                {
                    StringToken();
                    continue;
                }
                ++m_Pos;
                if (d == '{' || d == '[')
                {
                    ++depth;
                }
                else if ((d == '}' || d == ']') && --depth == 0)
                {
                    return;
                }
            }
            return;
        }
        while (m_Pos < m_Text.size() && std::strchr(",]} \t\r\n", m_Text[m_Pos]) == nullptr)
        {
            ++m_Pos;
        }
    }

private:
    std::string_view m_Text;
    std::size_t m_Pos = 0;
};

std::string KeyOf(std::string_view token)
{
    if (token.find('\\') == std::string_view::npos)
    {
        return std::string(token.substr(1, token.size() >= 2 ? token.size() - 2 : 0));
    }
    // The shape check runs before the parser has seen the text: a broken escape is left for
    // the parser to report.
    const Json key = Json::parse(token, nullptr, false);
    return key.is_string() ? key.get<std::string>() : std::string(token);
}

// The first fault of a text's shape that the parser does not catch: nesting deeper than the
// limit (the parsed value would be walked recursively later) or a member name given twice in
// one object (the parser silently keeps the last). One pass, outside and inside strings; it
// only looks at brackets, commas and strings, so a text the parser would refuse gives no
// false alarm that matters: the parse error is reported first.
struct ShapeFault
{
    std::size_t offset = 0;
    std::string message;
};

struct ShapeCheck
{
    std::optional<ShapeFault> tooDeep;
    std::optional<ShapeFault> duplicate;
};

ShapeCheck CheckShape(std::string_view text, int maxDepth, const JsonDocument& positions)
{
    struct Level
    {
        bool object = false;
        bool expectKey = false;
        std::unordered_map<std::string, std::size_t> keys; // name → offset of its first use
    };
    ShapeCheck result;
    std::vector<Level> open;
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '"')
        {
            const std::size_t start = i++;
            while (i < text.size() && text[i] != '"')
            {
                i += text[i] == '\\' ? 2 : 1;
            }
            i = std::min(i + 1, text.size());
            if (open.empty() || !open.back().object || !open.back().expectKey)
            {
                continue;
            }
            open.back().expectKey = false;
            std::string key = KeyOf(text.substr(start, i - start));
            const auto [first, added] = open.back().keys.emplace(std::move(key), start);
            if (!added && !result.duplicate)
            {
                const TextPosition at = positions.PositionOf(first->second);
                result.duplicate = ShapeFault{
                    start, "duplicate key \"" + first->first + "\" (first given at line " +
                               std::to_string(at.line) + ", column " + std::to_string(at.column) + ")"};
            }
            continue;
        }
        if (c == '{' || c == '[')
        {
            if (static_cast<int>(open.size()) >= maxDepth)
            {
                result.tooDeep = ShapeFault{i, "nested deeper than " + std::to_string(maxDepth) + " levels"};
                return result;
            }
            open.push_back(Level{c == '{', c == '{', {}});
        }
        else if ((c == '}' || c == ']') && !open.empty())
        {
            open.pop_back();
        }
        else if (c == ',' && !open.empty() && open.back().object)
        {
            open.back().expectKey = true;
        }
        ++i;
    }
    return result;
}

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1, column 2:
// what went wrong"; keep what went wrong, the position is reported our way.
std::string Describe(const std::string& what)
{
    const std::size_t start = what.find("parse error");
    if (start != std::string::npos)
    {
        const std::size_t colon = what.find(": ", start);
        if (colon != std::string::npos)
        {
            return what.substr(colon + 2);
        }
    }
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

} // namespace

Result<JsonDocument> JsonDocument::Parse(std::string text, std::string source)
{
    // Positions are reported against the text; the shape check borrows a root-less document
    // for that (it copies nothing but the text).
    ShapeCheck shape;
    {
        const JsonDocument located(text, source, Json());
        shape = CheckShape(located.Text(), kMaxDepth, located);
        auto fail = [&](const ShapeFault& fault)
        {
            const TextPosition at = located.PositionOf(fault.offset);
            return Result<JsonDocument>::Fail(source + ":" + std::to_string(at.line) + ":" +
                                              std::to_string(at.column) + ": " + fault.message);
        };
        if (shape.tooDeep)
        {
            return fail(*shape.tooDeep);
        }
        if (shape.duplicate)
        {
            // A text that does not parse at all reports that instead.
            if (!Json::accept(text))
            {
                shape.duplicate.reset();
            }
            else
            {
                return fail(*shape.duplicate);
            }
        }
    }
    try
    {
        Json root = Json::parse(text);
        return Result<JsonDocument>::Ok(JsonDocument(std::move(text), std::move(source), std::move(root)));
    }
    catch (const Json::parse_error& e)
    {
        // `byte` counts the characters read, the offending one included.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        const JsonDocument located(std::move(text), source, Json());
        const TextPosition at = located.PositionOf(offset);
        return Result<JsonDocument>::Fail(source + ":" + std::to_string(at.line) + ":" +
                                          std::to_string(at.column) +
                                          ": malformed JSON: " + Describe(e.what()));
    }
    catch (const Json::exception& e)
    {
        return Result<JsonDocument>::Fail(source + ": malformed JSON: " + Describe(e.what()));
    }
}

Result<JsonDocument> JsonDocument::LoadFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    Result<std::string> text = RegularFile::Read(file, maxBytes, "JSON file");
    if (!text)
    {
        return Result<JsonDocument>::Fail(text.Error());
    }
    return Parse(std::move(text.Value()), file.string());
}

TextPosition JsonDocument::PositionOf(std::size_t offset) const
{
    if (offset > m_Text.size())
    {
        offset = m_Text.size();
    }
    TextPosition at;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
    {
        if (m_Text[i] == '\n')
        {
            ++at.line;
            lineStart = i + 1;
        }
    }
    at.column = static_cast<int>(offset - lineStart) + 1;
    return at;
}

std::optional<std::size_t> JsonDocument::Locate(const JsonPath& path) const
{
    TextScanner scan(m_Text);
    for (const JsonPath::Segment& seg : path.Segments())
    {
        if (seg.isIndex)
        {
            if (!scan.Consume('['))
            {
                return std::nullopt;
            }
            for (std::size_t n = 0; n < seg.index; ++n)
            {
                scan.SkipValue();
                if (!scan.Consume(','))
                {
                    return std::nullopt;
                }
            }
            scan.SkipSpace();
            if (scan.Peek() == ']')
            {
                return std::nullopt;
            }
            continue;
        }
        if (!scan.Consume('{'))
        {
            return std::nullopt;
        }
        for (;;)
        {
            scan.SkipSpace();
            if (scan.Peek() != '"')
            {
                return std::nullopt;
            }
            const std::string key = KeyOf(scan.StringToken());
            if (!scan.Consume(':'))
            {
                return std::nullopt;
            }
            if (key == seg.key)
            {
                break;
            }
            scan.SkipValue();
            if (!scan.Consume(','))
            {
                return std::nullopt;
            }
        }
    }
    scan.SkipSpace();
    return scan.Pos();
}

std::string JsonDocument::Where(const JsonPath& path) const
{
    const std::optional<std::size_t> offset = Locate(path);
    if (!offset)
    {
        return m_Source;
    }
    const TextPosition at = PositionOf(*offset);
    return m_Source + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

} // namespace engine
