/*
 * Pairs command-line arguments with the refusal text expected for them, as plain data that a test
 * can loop over without a case of its own per row. The rows cover an unknown option, missing or
 * out-of-range values, options that need a partner and options that exclude each other. Where two
 * rules could apply, a row also fixes which one is reported: --frames 9 alone is told that it
 * needs --screenshot, but with --headless added the clash with --headless is named instead. The
 * table is an inline variable, so all source files that include it share one object.
 */
#pragma once

#include <string>
#include <vector>

namespace gbtest
{

// A command line the game refuses, and the message that says why.
struct RefusedCommandLine
{
    // The arguments without the program name, one element per argument: an option and its value
    // are separate strings, and "" is an argument that is present but empty, unlike the lone
    // --level, whose value is missing. Rows fill the fields by position, so this one must stay
    // first. Keep a single pair of braces around the list; with a second pair, two literals could
    // be taken as the begin and end pointers of one string.
    std::vector<std::string> args;
    // Points at a string literal, so nothing has to free it. Bad values are quoted as typed, such
    // as 'x' or '-1', so changing one in the arguments means changing it here too. Long texts are
    // split into adjacent literals that the compiler joins, so the space at the break must be
    // kept.
    const char* message;
};

// Every refused option and pair of options, for the parser's test and the executable's.
inline const RefusedCommandLine kRefusedCommandLines[] = {
    {{"--fly"}, "unknown option '--fly'"},
    {{"--level"}, "option --level needs a value (N)"},
    {{"--level", "x"}, "option --level needs a level number of 0 or more, got 'x'"},
    {{"--level", "-1"}, "option --level needs a level number of 0 or more, got '-1'"},
    {{"--seed", "-5"}, "option --seed needs a whole number of 0 or more, got '-5'"},
    {{"--frames", "0"}, "option --frames needs a frame count of 1 or more, got '0'"},
    {{"--skill", "2", "--autoplay"}, "option --skill needs a number from 0 to 1, got '2'"},
    {{"--matches", "0"}, "option --matches needs a count of 1 or more, got '0'"},
    {{"--data-dir", ""}, "option --data-dir needs a folder"},
    {{"--headless", "--screenshot", "a.png"}, "option --screenshot cannot be combined with --headless"},
    {{"--headless", "--frames", "9"}, "option --frames cannot be combined with --headless"},
    {{"--frames", "9"}, "option --frames needs --screenshot (it counts the frames before the picture)"},
    {{"--headless", "--skill", "0.5"},
     "option --skill goes with --autoplay or --script (it sets the bot's skill)"},
    {{"--demo", "--headless"}, "option --demo cannot be combined with --headless"},
    {{"--demo", "--autoplay"},
     "option --autoplay cannot be combined with --demo (the renderer's test field has no menus or battles)"},
    {{"--demo", "--level", "1"},
     "option --level cannot be combined with --demo (the renderer's test field has no menus or battles)"},
    {{"--headless", "--autoplay", "--jobs", "4"},
     "option --jobs needs --matches above 1 (one match runs on one thread)"},
    {{"--headless", "--matches", "3"}, "option --matches goes with --autoplay"},
    {{"--headless", "--report", "r.json"}, "option --report goes with --autoplay"},
    {{"--autoplay", "--matches", "3"},
     "option --matches is not used in the window; it goes with --headless or a mode without a window"},
    {{"--record", "m.rec"},
     "option --record is not used in the window; it goes with --headless or a mode without a window"},
    {{"--headless", "--autoplay", "--matches", "3", "--record", "m.rec"},
     "option --record cannot be combined with --matches above 1"},
    {{"--script", "s.txt", "--screenshot", "a.png"}, "option --screenshot cannot be combined with --script"},
    {{"--script", "s.txt", "--level", "2"}, "option --level cannot be combined with --script"},
    {{"--script", "s.txt", "--autoplay"}, "option --autoplay cannot be combined with --script"},
    {{"--script", "s.txt", "--matches", "2"}, "option --matches cannot be combined with --script"},
    {{"--replay", "m.rec", "--seed", "3"}, "option --seed cannot be combined with --replay"},
    {{"--replay", "m.rec", "--data-dir", "/tmp/x"}, "option --data-dir cannot be combined with --replay"},
    {{"--replay", "m.rec", "--record", "n.rec"}, "option --record cannot be combined with --replay"},
    {{"--replay", "m.rec", "--script", "s.txt"}, "option --replay cannot be combined with --script"},
    {{"--script", "s.txt", "--dump-save"}, "option --script cannot be combined with --dump-save"},
    {{"--dump-save", "--level", "1"}, "option --level cannot be combined with --dump-save"},
    {{"--pilot", "p.txt", "--level", "1"},
     "option --pilot cannot be combined with --level or --autoplay (each takes the game through the menus "
     "itself)"},
    {{"--pilot", "p.txt", "--headless"}, "option --pilot cannot be combined with --headless"},
    {{"--sound-log", ""}, "option --sound-log needs a file name"},
    {{"--sound-log", "s.log"},
     "option --sound-log is not used in the window; it goes with --headless or a mode without a window"},
    {{"--replay", "m.rec", "--sound-log", "s.log"}, "option --sound-log cannot be combined with --replay"},
    {{"--headless", "--autoplay", "--matches", "3", "--sound-log", "s.log"},
     "option --sound-log cannot be combined with --matches above 1"},
};

} // namespace gbtest
