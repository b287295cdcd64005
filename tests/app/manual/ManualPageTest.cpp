/*
 * Checks the roff source of the manual page. A table of cases covers the escaping of plain text
 * alone; the other tests render one sample input and look at its entries, the order of its
 * sections and its title line. Finally groff itself reads the rendered page and must have nothing
 * to report.
 */
#include "app/manual/ManualPage.h"

#include "engine/testing/TempDirectory.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace
{

using app::ManualPage;
using engine::testing::TempDirectory;

struct EscapeCase
{
    const char* name;
    const char* text;
    const char* roff;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

// A dot or a quote at the start of a line would make it a roff request, so the zero-width \& goes
// in front; inside a line the dot is harmless and stays. \- prints a minus sign and \e a
// backslash. The doubled backslashes are C++ spelling: the page gets one.
const EscapeCase kEscapes[] = {
    {"Plain", "play without a window", "play without a window"},
    {"HyphensStayMinusSigns", "--level N", "\\-\\-level N"},
    {"Backslash", "a\\b", "a\\eb"},
    {"LeadingDotIsNoRequest", ".SH NAME", "\\&.SH NAME"},
    {"LeadingQuoteIsNoRequest", "'br", "\\&'br"},
    {"InnerDotKept", "ends. here", "ends. here"},
};

class ManualEscape : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(ManualEscape, PrintsAsWritten)
{
    EXPECT_EQ(ManualPage::Escape(GetParam().text), GetParam().roff);
}

INSTANTIATE_TEST_SUITE_P(Text, ManualEscape, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The second help line begins with .so, roff's request to read in another file, so the tests can
// tell whether help text is ever taken for a request. An empty second field means the entry takes
// no value.
ManualPage::Input Sample()
{
    return {"0.2.0",
            "2026-12-26",
            "/usr/share/groundbreak/content",
            {{"--headless", "", "play without a window"},
             {"--level", "N", "go to level N\n.so /etc/passwd (a help line that looks like a request)"}},
            {{"quit", "", "end the session"}}};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        out.push_back(line);
    }
    return out;
}

TEST(ManualPageText, ListsEveryOptionOfTheTableWithItsValue)
{
    const std::string page = ManualPage::Render(Sample());
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-headless\\fR\nplay without a window\n"), std::string::npos) << page;
    // The value is set in italics after the bold option. The line break in the help becomes .br,
    // without which roff would run both lines together.
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-level\\fR \\fIN\\fR\ngo to level N\n.br\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\\&.so /etc/passwd"), std::string::npos) << "a help line never becomes a request";
    EXPECT_NE(page.find(".TP\n\\fBquit\\fR\nend the session\n"), std::string::npos) << page;
}

TEST(ManualPageText, HasTheSectionsInManOrder)
{
    const std::vector<std::string> expected{".SH NAME",     ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS",
                                            ".SH CONTROLS", ".SH SESSION SCRIPTS", ".SH FILES",  ".SH ENVIRONMENT",
                                            ".SH EXIT STATUS", ".SH SEE ALSO"};
    std::vector<std::string> sections;
    for (const std::string& line : Lines(ManualPage::Render(Sample())))
    {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind(".SH ", 0) == 0)
        {
            sections.push_back(line);
        }
    }
    // Comparing whole lists fails on a missing, an extra and a misplaced section alike.
    EXPECT_EQ(sections, expected);
}

TEST(ManualPageText, TitleNamesSectionSixTheVersionAndTheDate)
{
    EXPECT_EQ(Lines(ManualPage::Render(Sample())).front(),
              ".TH GROUNDBREAK 6 \"2026-12-26\" \"groundbreak 0.2.0\" \"Games\"");
}

// groff itself judges the page: every warning category on, nothing may be reported.
TEST(ManualPageText, GroffRendersItWithoutAWarning)
{
    TempDirectory dir("gb-manual");
    const std::string file = (dir / "groundbreak.6").string();
    // The temporary stream closes the file at the end of the statement, so groff finds it
    // complete.
    std::ofstream(file) << ManualPage::Render(Sample());
    // -ww turns all warnings on and -z drops the formatted page. The pipe carries only standard
    // output, so the error stream, where groff reports, is sent there too.
    const std::string command = "groff -man -Tutf8 -ww -z '" + file + "' 2>&1";
    // pclose as the deleter closes the pipe on every way out of the test.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string warnings;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
    {
        warnings += buffer;
    }
    EXPECT_EQ(warnings, "");
}

} // namespace
