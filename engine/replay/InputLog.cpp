/*
 * Turns a recorded input session into line-based text and back. ToText writes a header and
 * settings, then each frame's delta, input calls and state hash. Parse gives each line its own
 * LineReader and passes it to ReadHeader or ReadItem; the first error ends the read, and
 * CheckComplete judges the log once the lines are done. Writing and reading share the name tables
 * but not the layout, so a change to a Put function needs its match in the Read function.
 */
#include "engine/replay/InputLog.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/RegularFile.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace engine
{

namespace
{

// Indexed by the value of Key, so the order must follow the enum; ReadRecord turns a name's
// position back into a Key. Saved logs hold these names, so renaming one makes existing logs fail
// with an unknown key.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "W",        "A",     "S",       "D",       "Up",       "Down",  "Left", "Right",
    "Space",    "Enter", "Escape",  "Backspace", "P",      "I",     "J",    "K",
    "L",        "F11",   "PadA",    "PadB",    "PadX",     "PadY",  "PadStart", "PadBack",
    "PadUp",    "PadDown", "PadLeft", "PadRight"};

// Searched by kind when writing and by word when reading, so the order here does not matter,
// unlike that of the key names.
constexpr std::array<std::pair<InputRecordKind, std::string_view>, 8> kKindNames = {{
    {InputRecordKind::KeyDown, "key-down"},
    {InputRecordKind::KeyUp, "key-up"},
    {InputRecordKind::GamepadStick, "stick"},
    {InputRecordKind::PointerDown, "pointer-down"},
    {InputRecordKind::PointerMove, "pointer-move"},
    {InputRecordKind::PointerUp, "pointer-up"},
    {InputRecordKind::CancelAll, "cancel-all"},
    {InputRecordKind::GamepadAimStick, "aim-stick"},
}};

constexpr std::string_view kMagic = "groundbreak-replay";

std::string_view KindName(InputRecordKind kind)
{
    for (const auto& [k, name] : kKindNames)
    {
        if (k == kind)
        {
            return name;
        }
    }
    return "?";
}

void PutFloat(std::string& out, float v)
{
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // a replay gets the recorded value exactly.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out.append(text, end);
}

void PutInt(std::string& out, std::int64_t v)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out.append(text, end);
}

void PutHex(std::string& out, std::uint64_t v)
{
    char text[17];
    const auto end = std::to_chars(text, text + sizeof text, v, 16).ptr;
    // Pads to 16 digits: 0x2a has two, so 14 zeros go first. A 64-bit value has at most 16
    // hexadecimal digits, so the subtraction cannot wrap.
    out.append(16 - static_cast<std::size_t>(end - text), '0');
    out.append(text, end);
}

// Writes the words in the order ReadRecord takes them; ToText adds the frame prefix and the
// newline. For key calls, r.key must be a valid index into kKeyNames.
void PutRecord(std::string& out, const InputRecord& r)
{
    out += KindName(r.kind);
    switch (r.kind)
    {
    case InputRecordKind::KeyDown:
    case InputRecordKind::KeyUp:
        out += ' ';
        out += kKeyNames[static_cast<std::size_t>(r.key)];
        break;
    case InputRecordKind::GamepadStick:
    case InputRecordKind::GamepadAimStick:
        out += ' ';
        PutFloat(out, r.value.x);
        out += ' ';
        PutFloat(out, r.value.y);
        break;
    case InputRecordKind::PointerDown:
    case InputRecordKind::PointerMove:
    case InputRecordKind::PointerUp:
        out += ' ';
        PutInt(out, r.pointer);
        out += ' ';
        PutFloat(out, r.value.x);
        out += ' ';
        PutFloat(out, r.value.y);
        break;
    case InputRecordKind::CancelAll:
        break;
    }
}

// The words of one line, read left to right; every read names what it expected on failure.
class LineReader
{
public:
    // The words are views into the line, so its text must outlive the reader. A run of spaces and
    // tabs separates like a single one, and a blank line gives no words.
    LineReader(std::string_view line, std::string where) : m_Where(std::move(where))
    {
        std::size_t i = 0;
        while (i < line.size())
        {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            {
                ++i;
            }
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            {
                ++i;
            }
            if (i > start)
            {
                m_Words.push_back(line.substr(start, i - start));
            }
        }
    }

    bool Empty() const { return m_Words.empty(); }
    bool Failed() const { return !m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

    std::string_view Word(const char* what)
    {
        if (m_Next >= m_Words.size())
        {
            // Running out of words is recorded rather than thrown, so callers can read several
            // values in a row and test Failed once afterwards.
            Fail(std::string("expected ") + what + " after the last word");
            return {};
        }
        return m_Words[m_Next++];
    }
    // The rest of the line after the words read so far, as one text (settings values).
    std::string Rest(std::string_view line) const
    {
        if (m_Next >= m_Words.size())
        {
            return {};
        }
        // Finds the next word by its address, so the argument must be the same line the reader was
        // built from. Inner spacing survives: after 'set title', the text 'two  words ' comes back
        // as 'two  words'.
        const std::size_t at = static_cast<std::size_t>(m_Words[m_Next].data() - line.data());
        std::string_view rest = line.substr(at);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        {
            rest.remove_suffix(1);
        }
        return std::string(rest);
    }
    template <typename T>
    T Number(const char* what, int base = 10)
    {
        const std::string_view w = Word(what);
        T value{};
        // An earlier error is sticky: the word is still taken, but zero is returned.
        if (Failed())
        {
            return value;
        }
        std::from_chars_result r;
        if constexpr (std::is_floating_point_v<T>)
        {
            r = std::from_chars(w.data(), w.data() + w.size(), value);
        }
        else
        {
            r = std::from_chars(w.data(), w.data() + w.size(), value, base);
        }
        // The number must use up the whole word. '12x' parses as 12 but stops at the x, so it is
        // refused; a value too large for T fails through r.ec.
        if (r.ec != std::errc() || r.ptr != w.data() + w.size())
        {
            Fail(std::string("expected ") + what + ", found '" + std::string(w) + "'");
        }
        return value;
    }
    void End()
    {
        if (!Failed() && m_Next < m_Words.size())
        {
            Fail("unexpected '" + std::string(m_Words[m_Next]) + "' at the end of the line");
        }
    }
    void Fail(const std::string& message)
    {
        // Keeps the first error, since later ones may only follow from it.
        if (m_Error.empty())
        {
            m_Error = m_Where + ": " + message;
        }
    }

private:
    std::vector<std::string_view> m_Words;
    std::size_t m_Next = 0;
    std::string m_Where;
    std::string m_Error;
};

bool ReadRecord(LineReader& in, InputRecord& r)
{
    const std::string_view kind = in.Word("an input call (key-down, stick, pointer-down, ...)");
    const auto found = std::find_if(kKindNames.begin(), kKindNames.end(),
                                    [&](const auto& entry) { return entry.second == kind; });
    if (in.Failed())
    {
        return false;
    }
    if (found == kKindNames.end())
    {
        in.Fail("unknown input call '" + std::string(kind) + "'");
        return false;
    }
    r.kind = found->first;
    switch (r.kind)
    {
    case InputRecordKind::KeyDown:
    case InputRecordKind::KeyUp:
    {
        const std::string_view name = in.Word("a key name");
        const auto key = std::find(kKeyNames.begin(), kKeyNames.end(), name);
        if (!in.Failed() && key == kKeyNames.end())
        {
            in.Fail("unknown key '" + std::string(name) + "'");
        }
        // For an unknown name this is the position past the last key, not a real one; the false
        // return tells the caller to drop the record.
        r.key = static_cast<Key>(key - kKeyNames.begin());
        break;
    }
    case InputRecordKind::GamepadStick:
    case InputRecordKind::GamepadAimStick:
        r.value.x = in.Number<float>("the stick's x");
        r.value.y = in.Number<float>("the stick's y");
        break;
    case InputRecordKind::PointerDown:
    case InputRecordKind::PointerMove:
    case InputRecordKind::PointerUp:
        r.pointer = in.Number<std::int32_t>("a pointer id");
        r.value.x = in.Number<float>("the pointer's x (pixels)");
        r.value.y = in.Number<float>("the pointer's y (pixels)");
        break;
    case InputRecordKind::CancelAll:
        break;
    }
    return !in.Failed();
}

} // namespace

// The result points into the settings list itself, so do not hold it across a change to that list.
// Null means the key is absent.
const std::string* InputLog::Setting(std::string_view key) const
{
    for (const auto& [k, v] : settings)
    {
        if (k == key)
        {
            return &v;
        }
    }
    return nullptr;
}

// A known key keeps its place and takes the new value, so when a log sets a key twice the later
// line wins.
void InputLog::SetSetting(std::string_view key, std::string value)
{
    for (auto& [k, v] : settings)
    {
        if (k == key)
        {
            v = std::move(value);
            return;
        }
    }
    settings.emplace_back(std::string(key), std::move(value));
}

float InputLog::DeltaOf(std::int64_t frame) const
{
    // The binary search needs deltas in ascending frame order, which ReadFrame enforces for parsed
    // logs. With entries for frames 3 and 7, asking for 5 lands on 7, does not match and gives the
    // common frameDelta.
    const auto it = std::lower_bound(deltas.begin(), deltas.end(), frame,
                                     [](const InputLogDelta& d, std::int64_t f) { return d.frame < f; });
    return it != deltas.end() && it->frame == frame ? it->delta : frameDelta;
}

std::string InputLog::ToText() const
{
    std::string out;
    out.reserve(64 + events.size() * 32 + hashes.size() * 30);
    out += kMagic;
    out += ' ';
    PutInt(out, kVersion);
    out += "\nseed ";
    PutInt(out, static_cast<std::int64_t>(seed));
    out += "\nframe-delta ";
    PutFloat(out, frameDelta);
    out += "\nfixed-delta ";
    PutFloat(out, fixedDelta);
    out += '\n';
    for (const auto& [key, value] : settings)
    {
        out += "set " + key + ' ' + value + '\n';
    }
    // The count precedes the frames, so a file that ends early can still show how many it should
    // have held.
    out += "frames ";
    PutInt(out, frames);
    out += '\n';
    // One frame after the other: its delta, its calls, then the state it ended in.
    std::size_t e = 0;
    std::size_t d = 0;
    // Both cursors only move forward, so events and deltas must be sorted by frame. The loop runs
    // past the frame count while events remain, so late calls are written too, though
    // CheckComplete refuses them on reading.
    for (std::int64_t frame = 1; frame <= frames || e < events.size(); ++frame)
    {
        if (d < deltas.size() && deltas[d].frame == frame)
        {
            out += "frame ";
            PutInt(out, frame);
            out += " delta ";
            PutFloat(out, deltas[d++].delta);
            out += '\n';
        }
        for (; e < events.size() && events[e].frame == frame; ++e)
        {
            out += "frame ";
            PutInt(out, frame);
            out += ' ';
            PutRecord(out, events[e].record);
            out += '\n';
        }
        // Frame 1 has index 0. A frame with no stored hash gets no hash line.
        if (frame >= 1 && static_cast<std::size_t>(frame) <= hashes.size())
        {
            out += "hash ";
            PutInt(out, frame);
            out += ' ';
            PutHex(out, hashes[static_cast<std::size_t>(frame - 1)]);
            out += '\n';
        }
    }
    return out;
}

namespace
{

// The state of one read of a log's text, line by line.
struct LogParse
{
    InputLog log;
    std::int64_t lastFrame = 0;
    bool sawHeader = false;
};

Status ReadHeader(LineReader& in, const std::string& where)
{
    const std::string_view magic = in.Word("the format name");
    if (magic != kMagic)
    {
        return Status::Fail(where + ": not a replay file (it should begin with '" + std::string(kMagic) +
                            " " + std::to_string(InputLog::kVersion) + "')");
    }
    const int version = in.Number<int>("the format version");
    // Only an exact match passes, so raising kVersion makes logs with the previous number
    // unreadable.
    if (!in.Failed() && version != InputLog::kVersion)
    {
        in.Fail("format version " + std::to_string(version) + " is not supported (this build reads " +
                std::to_string(InputLog::kVersion) + ")");
    }
    in.End();
    return in.Failed() ? Status::Fail(in.Error()) : Status::Ok();
}

void ReadDelta(LineReader& in, std::string_view word, InputLog& log)
{
    const float v = in.Number<float>("seconds");
    // The negated range also refuses NaN, which from_chars can read and which fails both
    // comparisons.
    if (!in.Failed() && !(v > 0.0f && v < 1.0f))
    {
        in.Fail(std::string(word) + " must be above 0 and below 1 second");
    }
    (word == "frame-delta" ? log.frameDelta : log.fixedDelta) = v;
}

// "frame N delta S" or "frame N <input call>".
void ReadFrame(LineReader& in, LogParse& parse)
{
    const std::int64_t frame = in.Number<std::int64_t>("a frame number");
    // Equal numbers pass because one frame can have a delta and several calls: 5 after 5 is fine,
    // 4 after 5 is not.
    if (!in.Failed() && (frame < 1 || frame < parse.lastFrame))
    {
        in.Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(parse.lastFrame) +
                " (frames count from 1 and never go back)");
    }
    parse.lastFrame = frame;
    // Looks one word ahead on a copy. If it is 'delta', the copy replaces the reader; otherwise
    // the original still has the word for ReadRecord. An error from a missing word stays in the
    // copy, and ReadRecord reports its own.
    LineReader peek = in;
    if (peek.Word("") == "delta")
    {
        in = peek;
        const float v = in.Number<float>("seconds");
        // Zero is accepted here, unlike for frame-delta, so a single frame can pass no time.
        if (!in.Failed() && !(v >= 0.0f && v < 1.0f))
        {
            in.Fail("a frame delta must be from 0 to below 1 second");
        }
        parse.log.deltas.push_back({frame, v});
        return;
    }
    InputLogEvent event;
    event.frame = frame;
    if (ReadRecord(in, event.record))
    {
        parse.log.events.push_back(event);
    }
}

void ReadHash(LineReader& in, InputLog& log)
{
    const std::int64_t frame = in.Number<std::int64_t>("a frame number");
    const std::uint64_t hash = in.Number<std::uint64_t>("a hexadecimal hash", 16);
    // Hashes must arrive for frames 1, 2, 3 and on without gaps, because position alone ties a
    // hash to its frame. With two stored, only frame 3 is accepted.
    if (!in.Failed() && frame != static_cast<std::int64_t>(log.hashes.size()) + 1)
    {
        in.Fail("hash of frame " + std::to_string(frame) + " where frame " +
                std::to_string(log.hashes.size() + 1) + " was due");
    }
    log.hashes.push_back(hash);
}

// One line after the header; failures are left in `in`.
void ReadItem(LineReader& in, std::string_view line, LogParse& parse)
{
    InputLog& log = parse.log;
    const std::string_view word = in.Word("an item");
    if (word == "seed")
    {
        log.seed = in.Number<std::uint64_t>("a seed");
    }
    else if (word == "frame-delta" || word == "fixed-delta")
    {
        ReadDelta(in, word, log);
    }
    else if (word == "set")
    {
        const std::string key(in.Word("a setting name"));
        // Rest does not advance the reader, so End would report the value as surplus words; the
        // early return avoids that.
        log.SetSetting(key, in.Rest(line));
        return; // the value is the rest of the line, whatever it holds
    }
    else if (word == "frames")
    {
        log.frames = in.Number<std::int64_t>("a frame count");
        if (!in.Failed() && log.frames < 0)
        {
            in.Fail("the frame count cannot be negative");
        }
    }
    else if (word == "frame")
    {
        ReadFrame(in, parse);
    }
    else if (word == "hash")
    {
        ReadHash(in, log);
    }
    else if (!in.Failed())
    {
        in.Fail("unknown item '" + std::string(word) + "'");
    }
    in.End();
}

// What the whole log must hold once every line is read.
Status CheckComplete(const LogParse& parse, const std::string& source)
{
    const InputLog& log = parse.log;
    if (!parse.sawHeader)
    {
        return Status::Fail(source + ": empty; a replay file begins with '" + std::string(kMagic) + " " +
                            std::to_string(InputLog::kVersion) + "'");
    }
    // Parse starts the count at -1 and ReadItem refuses negative numbers, so a negative here means
    // no count was read.
    if (log.frames < 0)
    {
        return Status::Fail(source + ": the 'frames' line is missing (the file may be cut short)");
    }
    // Too many is tested before too few, so the next mismatch can only mean missing hashes. With a
    // count of 100, a call in frame 101 fails here, while 60 hashes fail below.
    if (static_cast<std::int64_t>(log.hashes.size()) > log.frames || parse.lastFrame > log.frames)
    {
        return Status::Fail(source + ": holds frames past the " + std::to_string(log.frames) +
                            " it says it ran");
    }
    if (static_cast<std::int64_t>(log.hashes.size()) != log.frames)
    {
        return Status::Fail(source + ": holds the state of " + std::to_string(log.hashes.size()) +
                            " of its " + std::to_string(log.frames) + " frames (the file is cut short)");
    }
    return Status::Ok();
}

} // namespace

Result<InputLog> InputLog::Parse(std::string_view text, const std::string& source)
{
    using R = Result<InputLog>;
    LogParse parse;
    parse.log.frames = -1;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();)
    {
        // With no final newline, find gives npos and min turns it into the text's end; start then
        // lies past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Skipped lines are counted too, so error messages give the line's true place in the file.
        const std::string where = source + ":" + std::to_string(++lineNumber);
        LineReader in(line, where);
        // Empty is tested first because front() needs at least one character. A '#' marks a
        // comment only in the first column.
        if (in.Empty() || line.front() == '#')
        {
            continue;
        }
        if (!parse.sawHeader)
        {
            if (Status header = ReadHeader(in, where); !header)
            {
                return R::Fail(header.Error());
            }
            parse.sawHeader = true;
            continue;
        }
        ReadItem(in, line, parse);
        // The read functions may store a value even after an error, so the log must be given up
        // here and not returned.
        if (in.Failed())
        {
            // A last line without its end is what a write cut off midway leaves.
            if (end == text.size() && text.back() != '\n')
            {
                return R::Fail(where + ": the file is cut short in the middle of a line");
            }
            return R::Fail(in.Error());
        }
    }
    if (Status complete = CheckComplete(parse, source); !complete)
    {
        return R::Fail(complete.Error());
    }
    return R::Ok(std::move(parse.log));
}

Status InputLog::Save(const std::filesystem::path& file) const
{
    return AtomicFile::Write(file, ToText(), "replay file");
}

Result<InputLog> InputLog::Load(const std::filesystem::path& file)
{
    Result<std::string> text = RegularFile::Read(file, kMaxFileBytes, "replay file");
    if (!text)
    {
        return Result<InputLog>::Fail(text.Error());
    }
    // The text may go away once Parse returns, since the log holds its own copies of the settings.
    // The path serves as the source name in messages.
    return Parse(text.Value(), file.string());
}

} // namespace engine
