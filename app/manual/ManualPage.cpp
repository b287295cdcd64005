/*
 * Render joins seven sections, each built by a helper as a string of roff lines. Table entries and
 * tags reach the page through ManualPage::Escape, by way of Entry and Font, while macros and font
 * switches are added raw, since escaping would print them. Head, Options, Scripts and Files draw
 * on the Input; the other sections are fixed text. Roff sees a request only at the start of a
 * line, so each section has to end in a newline.
 */
#include "app/manual/ManualPage.h"

#include <sstream>

namespace app
{

namespace
{

// A tagged paragraph: `tag` in bold (already escaped roff), then the body's lines.
std::string Entry(const std::string& tag, const std::string& body)
{
    // The man macro .TP takes the one input line after it as the tag, so `tag` must not hold a
    // line break.
    std::string out = ".TP\n" + tag + "\n";
    std::istringstream lines(body);
    std::string line;
    bool first = true;
    // An empty body runs no round and leaves the tag alone; "a\nb" gives a, .br, b.
    while (std::getline(lines, line))
    {
        if (!first)
        {
            // Without the break roff would fill both lines into one running paragraph.
            out += ".br\n";
        }
        // Escaped line by line, because Escape guards only the first character of what it is
        // given.
        out += ManualPage::Escape(line);
        out += '\n';
        first = false;
    }
    return out;
}

// GCC 12 misreads "literal" + temporary string under -Wrestrict, so these append in order.
std::string Font(const char* font, const std::string& text)
{
    // The font switches stay outside Escape, which would turn their backslash into a printed one.
    // Ending in roman keeps the font from running on into the text that follows.
    std::string out = font;
    out += ManualPage::Escape(text);
    out += "\\fR";
    return out;
}

std::string Bold(const std::string& text)
{
    return Font("\\fB", text);
}
std::string Italic(const std::string& text)
{
    return Font("\\fI", text);
}

std::string Head(const ManualPage::Input& in)
{
    // Date and version go into the quoted .TH arguments as they are; a double quote in either
    // would end its argument early.
    return ".TH GROUNDBREAK 6 \"" + in.date + "\" \"groundbreak " + in.version +
           "\" \"Games\"\n"
           ".SH NAME\n"
           "groundbreak \\- 3D arcade battle over a field of ground tiles\n"
           ".SH SYNOPSIS\n"
           ".B groundbreak\n"
           "[\\fIoptions\\fR]\n"
           ".SH DESCRIPTION\n" +
           ManualPage::Escape(
               "You and a computer opponent fight over a field of ground tiles, half of them yours at "
               "the start. Collect bricks and bombs, bomb the other side's tiles and throw bricks "
               "into the holes to make them yours; when the countdown ends, the side that owns more "
               "tiles wins gold, spent between matches on upgrades.") +
           "\n.PP\n" +
           ManualPage::Escape(
               "Without options the game opens its window. With --headless, --script, --replay or "
               "--dump-save it runs without one, for tests and automation; options that the chosen "
               "way of running does not use are refused (exit status 2).") +
           "\n";
}

std::string Options(const ManualPage::Input& in)
{
    std::string out = ".SH OPTIONS\n";
    for (const ManualPage::Option& o : in.options)
    {
        // The option --level with the value N becomes \fB\-\-level\fR \fIN\fR; a switch stops
        // after the bold name.
        std::string tag = Bold(o.name);
        if (!o.value.empty())
        {
            tag += ' ';
            tag += Italic(o.value);
        }
        out += Entry(tag, o.help);
    }
    return out;
}

std::string Controls()
{
    // Keys that do the same share one tag; each is bold on its own, so the commas between them
    // print in roman.
    return ".SH CONTROLS\n" +
           Entry(Bold("mouse") + ", " + Bold("touch screen"),
                 "the finger: press and drag to steer with the on-screen joystick, tap to drop a bomb "
                 "and to press the menus' buttons") +
           Entry(Bold("W A S D") + ", " + Bold("arrow keys"), "steer the character") +
           Entry(Bold("Space"), "a tap: drop a bomb") +
           Entry(Bold("Esc"), "back: pause a battle, leave a menu") +
           Entry(Bold("F11"), "switch between the window and full screen") +
           Entry(Bold("gamepad"), "the left stick or the d-pad steers, A taps, B, Back and Start go back");
}

std::string Scripts(const ManualPage::Input& in)
{
    // Without steps the heading goes too, and the empty string adds nothing to the page.
    if (in.steps.empty())
    {
        return {};
    }
    std::string out =
        ".SH SESSION SCRIPTS\n" +
        ManualPage::Escape("A script (--script FILE) is one step a line; '#' starts a comment.") + "\n";
    for (const ManualPage::Option& step : in.steps)
    {
        // A step's name already holds its arguments, so its value is not read here.
        out += Entry(Bold(step.name), step.help);
    }
    return out;
}

std::string Files(const ManualPage::Input& in)
{
    // The content folder gets its closing slash here, so contentDir is expected without one.
    return ".SH FILES\n" +
           Entry(Italic("$XDG_DATA_HOME/groundbreak/"),
                 "the saved progress and settings (groundbreak.db), kept across runs; "
                 "~/.local/share/groundbreak/ when XDG_DATA_HOME is unset; --data-dir names another folder") +
           Entry(Italic("$XDG_CACHE_HOME/groundbreak/"),
                 "files the game can do without, such as the notes of started and finished levels; "
                 "~/.cache/groundbreak/ when XDG_CACHE_HOME is unset") +
           Entry(Italic(in.contentDir + "/"), "the levels and tuning data the game reads") +
           Entry(Italic("/usr/share/fonts/"), "searched for DejaVuSans-Bold.ttf (package fonts-dejavu-core)");
}

std::string Environment()
{
    // Fixed text: nothing here reads these variables, so a change in how the game uses them has to
    // be repeated by hand.
    return ".SH ENVIRONMENT\n" +
           Entry(Bold("GB_CONTENT_DIR"), "the content folder to read instead of the installed one") +
           Entry(Bold("GB_FONT_DIR"), "a folder searched for the font before /usr/share/fonts") +
           Entry(Bold("XDG_DATA_HOME") + ", " + Bold("XDG_CACHE_HOME") + ", " + Bold("HOME"),
                 "where the data and cache folders are (relative paths are ignored)") +
           Entry(Bold("SDL_VIDEO_X11_WMCLASS") + ", " + Bold("SDL_VIDEO_WAYLAND_WMCLASS"),
                 "the window's class (X11) and app id (Wayland) when set; otherwise the desktop entry's id, "
                 "so that docks group the window with its launcher") +
           Entry(Bold("SDL_VIDEODRIVER") + ", " + Bold("SDL_AUDIODRIVER"),
                 "SDL's choice of video and sound system (dummy: none)");
}

std::string Tail()
{
    // The .PP ends the indented entries, so the paragraph on signals starts at the left margin
    // again. .BR sets its arguments in bold and roman by turns, which leaves the section number
    // upright.
    return ".SH EXIT STATUS\n" + Entry(Bold("0"), "done as asked") +
           Entry(Bold("1"), "a match, script step, replay or file failed; the reason is on standard error") +
           Entry(Bold("2"), "the command line was refused; the message names the option") +
           ".PP\nStopped by SIGINT, SIGTERM or SIGHUP, a run without a window closes its session "
           "as a quit would and then ends by that signal; the window takes them as a quit.\n" +
           ".SH SEE ALSO\n"
           ".BR xvfb-run (1)\n"
           "for the window without a display\n";
}

} // namespace

std::string ManualPage::Escape(const std::string& text)
{
    std::string out;
    // Eight spare bytes cover a few escapes; with more the string simply grows.
    out.reserve(text.size() + 8);
    for (const char c : text)
    {
        if (c == '\\')
        {
            out += "\\e";
        }
        else if (c == '-')
        {
            out += "\\-";
        }
        else
        {
            out += c;
        }
    }
    // Done after the loop, which would otherwise escape the guard's own backslash. The guard
    // prints nothing but moves the character off the line start: ".bashrc" becomes "\&.bashrc".
    // Only the first character is checked, so text of several lines must be split beforehand. The
    // empty test comes first because front() needs a character.
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
    {
        out.insert(0, "\\&");
    }
    return out;
}

std::string ManualPage::Render(const Input& input)
{
    // The .TH line in Head has to open the page, since it sets the title the man macros work with.
    return Head(input) + Options(input) + Controls() + Scripts(input) + Files(input) + Environment() + Tail();
}

} // namespace app
