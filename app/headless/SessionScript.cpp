/*
 * Turns script text into a list of steps, one line at a time. The comment is cut off, the rest is
 * split into words, the first word picks a row of the step table, and that row's parse function
 * fills in the step. The first line that fails ends the parse, so a caller gets a complete script
 * or one message that names the place. Loading a file only puts a size-limited read in front of
 * the same parse.
 */
#include "app/headless/SessionScript.h"

#include "app/headless/ScriptSteps.h"
#include "engine/core/RegularFile.h"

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
        // A quote flips the mode wherever it stands and is itself dropped: press "Blast Radius"
        // gives two words, and "" gives one empty word. An unclosed quote runs to the end of the
        // line.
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
    // Set before the first step is read, because Where() puts it into each message.
    script.source = source;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        // Counted before blank lines are skipped, so the number matches the line in the file.
        ++number;
        StripComment(line);
        const std::vector<std::string> words = Words(line);
        // Also guards words[0] below.
        if (words.empty())
        {
            continue;
        }
        ScriptStep step;
        // Line and text are filled in before the step can fail, since both messages below read
        // them through Where().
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
    // Only a regular file, its size checked on the open file before a byte is read.
    engine::Result<std::string> text = engine::RegularFile::Read(file, kMaxFileBytes, "script");
    if (!text)
    {
        return engine::Result<SessionScript>::Fail(text.Error());
    }
    return Parse(text.Value(), file.string());
}
