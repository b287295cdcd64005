#pragma once

#include <string>
#include <vector>

namespace app
{

/// Writes the manual page groundbreak(6) in roff with the man macros: the options come from the
/// command line's own table (the one `--help` prints), the rest — controls, files, environment,
/// exit codes — is written here beside them. Text is escaped so that no line of it can turn into
/// a roff request.
class ManualPage
{
public:
    /// One command-line option or script step as the page lists it.
    struct Option
    {
        std::string name;  ///< "--level", or how a step is written ("wait 2.5s | wait 30 frames")
        std::string value; ///< the value's placeholder ("N"), empty for a switch or a step
        std::string help;  ///< what it does; "\n" starts a new line of the entry
    };

    /// What the page is built from.
    struct Input
    {
        std::string version;         ///< "0.2.0"
        std::string date;            ///< the release date, "2026-12-26"
        std::string contentDir;      ///< where the installed content lives ("/usr/share/groundbreak/content")
        std::vector<Option> options; ///< in the order `--help` lists them
        std::vector<Option> steps;   ///< the session script steps, in the order `--help` lists them
    };

    /// The page's roff text.
    static std::string Render(const Input& input);
    /// `text` made safe for a roff text line: backslashes and hyphens escaped, a leading `.` or
    /// `'` guarded, so that it prints as written.
    static std::string Escape(const std::string& text);
};

} // namespace app
