#include "engine/serial/JsonDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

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
    return Json::parse(token).get<std::string>();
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

Result<JsonDocument> JsonDocument::LoadFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
    {
        return Result<JsonDocument>::Fail(file.string() + ": cannot read: it is a directory");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return Result<JsonDocument>::Fail(file.string() + ": cannot read: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
    {
        return Result<JsonDocument>::Fail(file.string() + ": cannot read: " + std::strerror(errno));
    }
    return Parse(std::move(text).str(), file.string());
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
