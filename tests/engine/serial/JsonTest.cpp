/*
 * Checks reading and writing of typed values as JSON, down to the wording and position of error
 * messages. Row and Sample describe their members once in Serialize, and both JsonReader and
 * JsonWriter go through that. Reading takes two stages: JsonDocument::Parse turns text into a
 * document or reports bad syntax, repeated keys and too much nesting; JsonReader::Read then fills
 * a value and reports missing, unknown or unfit fields. Most tests use ReadSample, which joins the
 * two stages into one status. The error cases edit a single good text, so their line and column
 * numbers depend on its exact layout.
 */
#include "engine/serial/JsonReader.h"
#include "engine/serial/JsonWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{

using engine::JsonDocument;
using engine::JsonReader;
using engine::JsonStrictness;
using engine::JsonWriter;

// The numbers are spelled out because JSON may give a value by its integer as well as by its name;
// kGood uses 0 for Plain.
enum class Kind
{
    Plain = 0,
    Fancy = 1,
};

} // namespace

// A specialization has to be declared in a namespace enclosing the template, so the unnamed
// namespace is closed above and opened again below. The table drives both directions, and its
// order is the order of names in the error "expected one of Plain, Fancy".
template <>
struct engine::JsonEnum<Kind>
{
    static constexpr std::array<std::pair<std::string_view, Kind>, 2> kValues{
        {{"Plain", Kind::Plain}, {"Fancy", Kind::Fancy}}};
};

namespace
{

struct Row
{
    std::int32_t level = 0;
    float weight = 0.3f;
    Kind kind = Kind::Plain;

    // The same template serves reading and writing. The order of the calls is the member order of
    // the written text, and when reading it decides which of several missing fields is reported.
    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("level", level);
        a.Field("weight", weight);
        a.Field("kind", kind);
    }
};

struct Sample
{
    std::string name;
    bool on = false;
    std::vector<std::int32_t> times;
    std::vector<Row> rows;
    engine::Color tint;
    // The default has to differ from an empty string, so a test can tell an untouched field from
    // one that was cleared.
    std::string note = "none";

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("name", name);
        a.Field("on", on);
        a.Field("times", times);
        a.Field("rows", rows);
        a.Field("tint", tint);
        // May be absent even in strict reading, yet the writer still puts it out when it holds its
        // default.
        a.OptionalField("note", note);
    }
};

const char* const kGood = R"({
  "name": "left",
  "on": true,
  "times": [60, 90],
  "rows": [
    {"level": 1, "weight": 0.5, "kind": "Fancy"},
    {"level": 2, "weight": 1, "kind": 0}
  ],
  "tint": {"r": 1, "g": 0.5, "b": 0, "a": 1}
})";

// Returns the first error of either stage. When parsing fails, out is left as it was, since the
// reader hasn't run.
engine::Status ReadSample(const std::string& text, Sample& out, JsonStrictness s = JsonStrictness::Strict)
{
    auto doc = JsonDocument::Parse(text, "sample.json");
    if (!doc)
    {
        return engine::Status::Fail(doc.Error());
    }
    return JsonReader::Read(doc.Value(), out, s);
}

TEST(SerialJson, ReadsEveryKindOfField)
{
    Sample s;
    const engine::Status status = ReadSample(kGood, s);
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(s.name, "left");
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.times, (std::vector<std::int32_t>{60, 90}));
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].kind, Kind::Fancy);
    EXPECT_EQ(s.rows[1].kind, Kind::Plain) << "a listed integer names the value too";
    EXPECT_EQ(s.rows[1].weight, 1.0f);
    EXPECT_EQ(s.tint, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(s.note, "none") << "an absent optional field keeps its default";
}

struct ErrorCase
{
    const char* what;
    std::string text;
    std::string expected; // the whole message
};

// Found by GoogleTest through the argument's namespace; it shows a parameter by its short
// description instead of its raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.what;
}

class SerialJsonErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(SerialJsonErrors, NameFileLineAndField)
{
    Sample s;
    const engine::Status status = ReadSample(GetParam().text, s);
    ASSERT_FALSE(status) << GetParam().what;
    EXPECT_EQ(status.Error(), GetParam().expected) << GetParam().what;
}

// Changes the first match only. The searched text must occur: otherwise find returns npos and
// replace throws std::out_of_range, so an edit of kGood that breaks a case doesn't go unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Serial, SerialJsonErrors,
    ::testing::Values(
        ErrorCase{
            "missing comma", Replace(kGood, "\"on\": true,", "\"on\": true"),
            "sample.json:4:9: malformed JSON: syntax error while parsing object - unexpected string literal; "
            "expected '}'"},
        ErrorCase{"truncated", "{\n  \"name\": \"x\",\n",
                  "sample.json:3:1: malformed JSON: syntax error while parsing object key - unexpected end "
                  "of input; "
                  "expected string literal"},
        ErrorCase{
            "empty text", "",
            "sample.json:1:1: malformed JSON: syntax error while parsing value - unexpected end of input; "
            "expected '[', '{', or a literal"},
        ErrorCase{"missing field", Replace(kGood, "  \"on\": true,\n", ""),
                  "sample.json:1:1: field \"on\": missing"},
        ErrorCase{"missing nested field", Replace(kGood, "\"level\": 2, ", ""),
                  "sample.json:7:5: field \"rows[1].level\": missing"},
        ErrorCase{"wrong type", Replace(kGood, "\"on\": true", "\"on\": \"yes\""),
                  "sample.json:3:9: field \"on\": expected true or false, found a string"},
        ErrorCase{
            "wrong type in a list", Replace(kGood, "[60, 90]", "[60, 9.5]"),
            "sample.json:4:17: field \"times[1]\": expected an integer, found a number with a fraction"},
        ErrorCase{"integer out of range", Replace(kGood, "[60, 90]", "[60, 4294967296]"),
                  "sample.json:4:17: field \"times[1]\": out of range for a 32-bit integer"},
        ErrorCase{"unknown enum name", Replace(kGood, "\"Fancy\"", "\"Shiny\""),
                  "sample.json:6:41: field \"rows[0].kind\": expected one of Plain, Fancy (Kind)"},
        ErrorCase{"misspelt field", Replace(kGood, "\"name\"", "\"nmae\""),
                  "sample.json:1:1: field \"name\": missing"},
        ErrorCase{"unknown field", Replace(kGood, "\"on\": true,", "\"on\": true, \"extra\": 1,"),
                  "sample.json:3:24: field \"extra\": not a field of Sample"},
        ErrorCase{"not an object", "[1, 2]", "sample.json:1:1: expected an object (Sample), found a list"},
        ErrorCase{"nested not an object", Replace(kGood, "{\"r\": 1, \"g\": 0.5, \"b\": 0, \"a\": 1}", "7"),
                  "sample.json:9:11: field \"tint\": expected an object (Color), found an integer"},
        ErrorCase{"repeated key", Replace(kGood, "\"on\": true,", "\"on\": true, \"on\": false,"),
                  "sample.json:3:15: duplicate key \"on\" (first given at line 3, column 3)"},
        ErrorCase{"repeated escaped key",
                  Replace(kGood, "\"level\": 2,", "\"level\": 2, \"lev\\u0065l\": 3,"),
                  "sample.json:7:18: duplicate key \"level\" (first given at line 7, column 6)"},
        ErrorCase{"repeated key in a text that does not parse",
                  Replace(kGood, "\"on\": true,", "\"on\": 1, \"on\": ,"),
                  "sample.json:3:18: malformed JSON: syntax error while parsing value - unexpected ','; "
                  "expected '[', "
                  "'{', or a literal"},
        ErrorCase{"nested too deep", std::string(65, '[') + std::string(65, ']'),
                  "sample.json:1:65: nested deeper than 64 levels"},
        ErrorCase{"brackets inside strings do not nest", "{\"name\": \"" + std::string(100, '[') + "\"}",
                  "sample.json:1:1: field \"on\": missing"}),
    [](const auto& info)
    {
        // GoogleTest allows only letters, digits and underscores in these names, so "missing
        // comma" becomes "missing_comma". The descriptions must also stay distinct after this
        // change, as names have to be unique.
        std::string name = info.param.what;
        for (char& c : name)
        {
            // The cast is needed because isalnum is undefined for negative values, which a plain
            // char can hold.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(SerialJson, LenientReadingKeepsDefaultsAndIgnoresUnknownMembers)
{
    Sample s;
    // Set beforehand to something other than the empty default, so the check shows that reading
    // leaves an absent field alone instead of resetting it.
    s.name = "kept";
    const engine::Status status =
        ReadSample(R"({"on": true, "later": {"x": 1}, "rows": [{"level": 4}]})", s, JsonStrictness::Lenient);
    ASSERT_TRUE(status) << status.Error();
    EXPECT_EQ(s.name, "kept");
    EXPECT_TRUE(s.on);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].level, 4);
    // The row was created by the reader, so its absent weight comes from the member initializer in
    // Row.
    EXPECT_EQ(s.rows[0].weight, 0.3f);
    // Wrong types are errors even when lenient.
    EXPECT_FALSE(ReadSample(R"({"on": 1})", s, JsonStrictness::Lenient));
}

TEST(SerialJson, WriterKeepsFieldOrderAndShortestFloats)
{
    Sample s;
    s.name = "a\"b";
    s.on = true;
    s.times = {1, 2};
    s.rows = {Row{3, 0.3f, Kind::Fancy}};
    s.tint = engine::Color(0.1f, 0.2f, 1, 1);
    // Shows the number format: 0.3f is written as 0.3 and not with the digits of its exact binary
    // value, and a whole float keeps a decimal part, as in 1.0.
    const std::string text = JsonWriter::Write(s);
    EXPECT_EQ(text,
              R"({"name":"a\"b","on":true,"times":[1,2],"rows":[{"level":3,"weight":0.3,"kind":"Fancy"}],)"
              R"("tint":{"r":0.1,"g":0.2,"b":1.0,"a":1.0},"note":"none"})");
    Sample back;
    ASSERT_TRUE(ReadSample(text, back));
    // Sample has no equality operator, so the two values are compared through their written text.
    EXPECT_EQ(JsonWriter::Write(back), text) << "what is written reads back to the same text";
}

// Every finite float written must read back as itself, the largest ones included (their
// shortest text rounds to a double just above the largest float); numbers beyond the point
// where rounding to a float overflows are errors.
TEST(SerialJson, FloatsAtTheEdgeOfTheRangeReadBack)
{
    // The extremes in both directions: largest, most negative, smallest subnormal and smallest
    // normal value, plus negative zero.
    for (const float v : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), -0.0f})
    {
        Row row;
        row.weight = v;
        Row back;
        auto doc = JsonDocument::Parse(JsonWriter::Write(row), "row.json");
        ASSERT_TRUE(doc);
        const engine::Status read = JsonReader::Read(doc.Value(), back);
        ASSERT_TRUE(read) << read.Error();
        // Compared as bytes because -0.0f == 0.0f holds, so an ordinary comparison would miss a
        // lost sign.
        EXPECT_EQ(std::memcmp(&back.weight, &v, sizeof v), 0) << JsonWriter::Write(row);
    }
    // The first number lies just past the point where rounding to float overflows, about
    // 3.40282357e38, while the largest float is written as 3.4028235e38, just below it. They are
    // all valid doubles, so parsing succeeds and the error comes from reading the field.
    for (const char* text : {"3.4028236e38", "-3.5e38", "1e300"})
    {
        Row back;
        auto doc = JsonDocument::Parse(std::string(R"({"level":1,"kind":"Plain","weight":)") + text + "}",
                                       "row.json");
        ASSERT_TRUE(doc) << text;
        const engine::Status read = JsonReader::Read(doc.Value(), back);
        ASSERT_FALSE(read) << text;
        EXPECT_NE(read.Error().find("field \"weight\": out of range for a 32-bit float"), std::string::npos)
            << read.Error();
    }
}

TEST(SerialJson, LocatesValuesBehindEscapedKeysAndNestedLists)
{
    auto doc = JsonDocument::Parse("{\"a\\\"b\": [1, {\"c\": [true, \"x\"]}],\n \"d\": 2}", "t");
    ASSERT_TRUE(doc);
    engine::JsonPath p;
    // Path keys are given unescaped, though the text spells this one with a backslash. The path
    // leads through element 1 of the outer list to element 1 of the inner one, the "x" whose
    // opening quote is at column 27.
    p.PushKey("a\"b");
    p.PushIndex(1);
    p.PushKey("c");
    p.PushIndex(1);
    EXPECT_EQ(doc.Value().Where(p), "t:1:27");
    engine::JsonPath d;
    d.PushKey("d");
    EXPECT_EQ(doc.Value().Where(d), "t:2:7");
    // A path that leads nowhere gives the document name alone, with no line or column.
    engine::JsonPath absent;
    absent.PushKey("zz");
    EXPECT_EQ(doc.Value().Where(absent), "t");
}

// Tests both sides of the limit: 64 open brackets pass, and the 65th is refused where it stands.
// The far longer text therefore gives the same column, 65, as one with a single level too many.
TEST(SerialJson, SixtyFourLevelsReadAndAHundredThousandAreRefusedAtOnce)
{
    EXPECT_TRUE(JsonDocument::Parse(std::string(64, '[') + std::string(64, ']'), "deep"));
    // Deep enough to overflow any recursive walk of the parsed value.
    const auto doc = JsonDocument::Parse(std::string(100000, '[') + std::string(100000, ']'), "deeper");
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.Error(), "deeper:1:65: nested deeper than 64 levels");
}

TEST(SerialJson, UnreadableFileNamesThePath)
{
    auto doc = JsonDocument::LoadFile("/nonexistent/dir/file.json");
    ASSERT_FALSE(doc);
    // The last part is the system's own text for a missing file, so a reader of the message learns
    // the cause as well as the path.
    EXPECT_EQ(doc.Error(), "/nonexistent/dir/file.json: cannot read: No such file or directory");
}

} // namespace
