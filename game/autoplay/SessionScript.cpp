#include "game/autoplay/SessionScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace
{

// Words split at spaces; "double quotes" keep a name with spaces in it together.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
        {
            ++i;
        }
        if (i >= line.size())
        {
            break;
        }
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r')))
        {
            if (line[i] == '"')
            {
                quoted = !quoted;
            }
            else
            {
                word += line[i];
            }
            ++i;
        }
        words.push_back(word);
    }
    return words;
}

bool Number(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

// "2.5s", "2.5 s" read as seconds; "30f"/"30 frames" as frames. Consumes the words it used.
bool Duration(const std::vector<std::string>& words, std::size_t& at, float& seconds, std::int64_t& frames)
{
    if (at >= words.size())
    {
        return false;
    }
    std::string word = words[at];
    std::string unit;
    const std::size_t digits = word.find_first_not_of("0123456789.+-e");
    if (digits != std::string::npos)
    {
        unit = word.substr(digits);
        word = word.substr(0, digits);
    }
    else if (at + 1 < words.size())
    {
        unit = words[at + 1];
        ++at;
    }
    float value = 0.0f;
    if (!Number(word, value) || !(value >= 0.0f))
    {
        return false;
    }
    ++at;
    if (unit == "s" || unit == "sec" || unit == "seconds" || unit == "second")
    {
        seconds = value;
        return true;
    }
    if ((unit == "f" || unit == "frames" || unit == "frame") && value == static_cast<float>(static_cast<std::int64_t>(value)))
    {
        frames = static_cast<std::int64_t>(value);
        return frames > 0;
    }
    return false;
}

std::vector<std::string> Alternatives(const std::string& word)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= word.size())
    {
        const std::size_t bar = word.find('|', start);
        const std::string name = word.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!name.empty())
        {
            names.push_back(name);
        }
        if (bar == std::string::npos)
        {
            break;
        }
        start = bar + 1;
    }
    return names;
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
        if (const std::size_t hash = line.find('#'); hash != std::string::npos &&
                                                     (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t'))
        {
            line.erase(hash);
        }
        const std::vector<std::string> words = Words(line);
        if (words.empty())
        {
            continue;
        }
        ScriptStep step;
        step.line = number;
        for (const std::string& w : words)
        {
            step.text += (step.text.empty() ? "" : " ") + w;
        }
        auto fail = [&](const std::string& what) { return R::Fail(script.Where(step) + ": " + what); };
        const std::string& verb = words[0];
        std::size_t at = 1;
        if (verb == "wait")
        {
            step.kind = ScriptStepKind::Wait;
            if (!Duration(words, at, step.seconds, step.frames))
            {
                return fail("expected a time such as '2.5s' or '30 frames'");
            }
        }
        else if (verb == "expect" || verb == "press")
        {
            step.kind = verb == "expect" ? ScriptStepKind::Expect : ScriptStepKind::Press;
            step.seconds = verb == "expect" ? 10.0f : 5.0f;
            if (at >= words.size())
            {
                return fail(verb == "expect" ? "expected a screen name, such as MainMenu"
                                             : "expected a button name, such as PlayButton");
            }
            step.names = Alternatives(words[at++]);
            if (at < words.size())
            {
                std::int64_t frames = 0;
                if (words[at] != "within" || (++at, !Duration(words, at, step.seconds, frames)) || frames > 0)
                {
                    return fail("expected 'within' and a time in seconds after the name");
                }
            }
        }
        else if (verb == "tap")
        {
            step.kind = ScriptStepKind::Tap;
            if (words.size() == 3)
            {
                if (!Number(words[1], step.point.x) || !Number(words[2], step.point.y))
                {
                    return fail("expected the tap's x and y in pixels");
                }
                step.hasPoint = true;
                at = 3;
            }
            else if (words.size() != 1)
            {
                return fail("expected nothing or the tap's x and y in pixels");
            }
        }
        else if (verb == "hold")
        {
            step.kind = ScriptStepKind::Hold;
            std::int64_t frames = 0;
            if (words.size() < 4 || !Number(words[1], step.point.x) || !Number(words[2], step.point.y) ||
                step.point.x < -1.0f || step.point.x > 1.0f || step.point.y < -1.0f || step.point.y > 1.0f)
            {
                return fail("expected the stick's x and y (each from -1 to 1) and a time, such as 'hold 0 1 2s'");
            }
            at = 3;
            if (!Duration(words, at, step.seconds, frames) || frames > 0)
            {
                return fail("expected how long to hold, in seconds, such as '2s'");
            }
        }
        else if (verb == "autoplay")
        {
            step.kind = ScriptStepKind::Autoplay;
            if (words.size() != 2 || (words[1] != "on" && words[1] != "off"))
            {
                return fail("expected 'on' or 'off'");
            }
            step.on = words[1] == "on";
            at = 2;
        }
        else if (verb == "dump" || verb == "quit")
        {
            step.kind = verb == "dump" ? ScriptStepKind::Dump : ScriptStepKind::Quit;
        }
        else if (verb == "print")
        {
            step.kind = ScriptStepKind::Print;
            step.names.push_back(step.text.size() > 6 ? step.text.substr(6) : std::string());
            at = words.size();
        }
        else
        {
            return fail("unknown step '" + verb + "' (steps: wait, expect, press, tap, hold, autoplay, dump, print, quit)");
        }
        if (at < words.size())
        {
            return fail("unexpected '" + words[at] + "'");
        }
        script.steps.push_back(std::move(step));
    }
    return R::Ok(std::move(script));
}

engine::Result<SessionScript> SessionScript::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        return engine::Result<SessionScript>::Fail(file.string() + ": cannot read the script");
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}
