#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

/// Severity of a log line.
enum class LogLevel : std::uint8_t
{
    Info,
    Warning,
    Error,
};

/// One line of the log.
struct LogEntry
{
    LogLevel level = LogLevel::Info; ///< severity
    std::string message;             ///< the text, without a trailing newline
};

/// The error log of a world: every line goes to standard error and to the in-memory history,
/// unless a LogCapture is active, which takes the lines instead so that tests can expect them
/// without printing them.
class Log
{
public:
    /// Creates a log; `echo` writes lines to standard error.
    explicit Log(bool echo = true) : m_Echo(echo) {}

    /// Logs an informational line.
    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    /// Logs a warning.
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    /// Logs an error.
    void Error(std::string_view message) { Write(LogLevel::Error, message); }
    /// Logs a line at `level`.
    void Write(LogLevel level, std::string_view message);

    /// Turns the standard-error echo on or off.
    void SetEcho(bool echo) { m_Echo = echo; }
    /// The last lines written (at most kHistory), oldest first.
    const std::vector<LogEntry>& History() const { return m_History; }
    /// Number of error lines written since construction.
    std::int64_t ErrorCount() const { return m_ErrorCount; }

    static constexpr std::size_t kHistory = 256; ///< lines kept in History()

private:
    friend class LogCapture;

    std::vector<LogEntry> m_History;
    std::vector<class LogCapture*> m_Captures;
    std::int64_t m_ErrorCount = 0;
    bool m_Echo = true;
};

/// While alive, takes every line of a log instead of printing it (innermost capture wins).
/// Tests use it to expect an error line explicitly rather than letting it scroll by.
class LogCapture
{
public:
    /// Starts capturing the lines of `log`.
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines captured so far.
    const std::vector<LogEntry>& Entries() const { return m_Entries; }
    /// True when some captured line at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;

private:
    friend class Log;
    Log& m_Log;
    std::vector<LogEntry> m_Entries;
};

} // namespace engine
