// Any bytes as a replay file give a log or a message that names the file and a line; never a
// crash or a hang, and a log that reads is one the game can run: frames in order, one hash per
// frame, and its text reads back as the same log.
#include "engine/replay/InputLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<engine::InputLog> log = engine::InputLog::Parse(text, "fuzz.rec");
    if (!log)
    {
        if (log.Error().rfind("fuzz.rec", 0) != 0)
        {
            std::abort();
        }
        return 0;
    }
    const engine::InputLog& l = log.Value();
    if (static_cast<std::int64_t>(l.hashes.size()) != l.frames)
    {
        std::abort();
    }
    for (std::size_t i = 1; i < l.events.size(); ++i)
    {
        if (l.events[i].frame < l.events[i - 1].frame || l.events[i].frame < 1 ||
            l.events[i].frame > l.frames)
        {
            std::abort();
        }
    }
    const engine::Result<engine::InputLog> again = engine::InputLog::Parse(l.ToText(), "again.rec");
    if (!again || !(again.Value() == l))
    {
        std::abort();
    }
    return 0;
}
