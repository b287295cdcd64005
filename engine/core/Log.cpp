/*
 * Routes each line to the innermost capture or, with none active, to standard error if echo is on.
 * The history and the error count are updated in either case.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine
{

namespace
{
const char* LevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message)
{
    if (level == LogLevel::Error)
    {
        ++m_ErrorCount;
    }
    LogEntry entry{level, std::string(message)};
    if (!m_Captures.empty())
    {
        // Captures register in order of construction, so the last one is the innermost.
        m_Captures.back()->m_Entries.push_back(entry);
    }
    else if (m_Echo)
    {
        // The precision bounds the print, because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    }
    // Drops the oldest line before adding, so the history never exceeds kHistory.
    if (m_History.size() >= kHistory)
    {
        m_History.erase(m_History.begin());
    }
    m_History.push_back(std::move(entry));
}

LogCapture::LogCapture(Log& log) : m_Log(log)
{
    m_Log.m_Captures.push_back(this);
}

LogCapture::~LogCapture()
{
    auto& caps = m_Log.m_Captures;
    // Removed by pointer rather than popped, so captures may end in any order.
    caps.erase(std::remove(caps.begin(), caps.end(), this), caps.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

} // namespace engine
