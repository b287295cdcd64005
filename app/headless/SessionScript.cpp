#include "app/headless/SessionScript.h"

#include "app/headless/ScriptSteps.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Words split at spaces; "double quotes" keep a name with spaces in it together.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && IsBlank(line[i]))
        {
            ++i;
        }
        if (i >= line.size())
        {
            break;
        }
        std::string word;
        bool quoted = false;
        for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i)
        {
            if (line[i] == '"')
            {
                quoted = !quoted;
            }
            else
            {
                word += line[i];
            }
        }
        words.push_back(word);
    }
    return words;
}

// A '#' at the start of a line or after a blank starts a comment ("#3" in a name does not).
void StripComment(std::string& line)
{
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos && (hash == 0 || IsBlank(line[hash - 1])))
    {
        line.erase(hash);
    }
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
    {
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

} // namespace

std::string SessionScript::Where(const ScriptStep& step) const
{
    return source + ":" + std::to_string(step.line) + ": step '" + step.text + "'";
}

engine::Result<SessionScript> SessionScript::Parse(const std::string& text, const std::string& source)
{
    using R = engine::Result<SessionScript>;
    SessionScript script;
    script.source = source;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        StripComment(line);
        const std::vector<std::string> words = Words(line);
        if (words.empty())
        {
            continue;
        }
        ScriptStep step;
        step.line = number;
        step.text = Joined(words);
        step.type = ScriptSteps::Find(words[0]);
        if (!step.type)
        {
            return R::Fail(script.Where(step) + ": unknown step '" + words[0] +
                           "' (steps: " + ScriptSteps::Names() + ")");
        }
        if (const engine::Status parsed = step.type->parse(words, step); !parsed)
        {
            return R::Fail(script.Where(step) + ": " + parsed.Error());
        }
        script.steps.push_back(std::move(step));
    }
    return R::Ok(std::move(script));
}

engine::Result<SessionScript> SessionScript::Load(const std::filesystem::path& file)
{
    using R = engine::Result<SessionScript>;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status))
    {
        return R::Fail(file.string() + ": cannot read the script (" +
                       (error ? error.message() : std::string("not a regular file")) + ")");
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes)
    {
        return R::Fail(file.string() + ": the script is larger than " + std::to_string(kMaxFileBytes) +
                       " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return R::Fail(file.string() + ": cannot read the script");
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}
