// Any bytes as a session script give a script or a message that names the file, a line and the
// step; never a crash or a hang, and a script that reads asks for nothing the runner cannot
// bound: no wait, hold or patience past an hour of game time, no wait past 10^9 frames, no
// negative or non-finite time.
#include "app/headless/ScriptSteps.h"
#include "app/headless/SessionScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Result<SessionScript> script = SessionScript::Parse(text, "fuzz.script");
    if (!script)
    {
        if (script.Error().rfind("fuzz.script", 0) != 0)
        {
            std::abort();
        }
        return 0;
    }
    for (const ScriptStep& step : script.Value().steps)
    {
        if (!step.type || !std::isfinite(step.seconds) || step.seconds < 0.0f ||
            step.seconds > ScriptSteps::kMaxSeconds || step.frames < 0 ||
            step.frames > ScriptSteps::kMaxFrames || script.Value().Where(step).rfind("fuzz.script:", 0) != 0)
        {
            std::abort();
        }
    }
    return 0;
}
