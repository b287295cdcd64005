/*
 * Tests how JSON files become shared, typed asset objects. The fixture writes files into a
 * temporary content directory and loads them by name through a registry, so a test usually writes
 * first, loads next, then checks the object or the exact error text. Two asset types, one of plain
 * values and one holding references to it, cover sharing, null references and prefab names looked
 * up later in a world. A table of broken inputs fixes the wording and position of load errors. The
 * last tests leave the fixture aside and check how the content directory is found and what a
 * registry without one reports.
 */
#include "engine/assets/AssetRegistry.h"

#include "engine/assets/ContentDirectory.h"
#include "engine/assets/DocumentCache.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDirectory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using engine::AssetRegistry;
using engine::testing::TempDirectory;

// Registration passes no name, so the class name itself is what a file must put in its "type"
// field; renaming the class breaks the JSON texts below.
class TuningAsset : public engine::Asset
{
public:
    std::int32_t count = 0;
    float speed = 0.0f;
    std::vector<std::int32_t> table;

    // The strings are the JSON keys. The error cases rely on this list being strict both ways: a
    // key listed here but absent from the file fails the load, and so does a key in the file that
    // is not listed.
    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("count", count);
        a.Field("speed", speed);
        a.Field("table", table);
    }
};

class LinkAsset : public engine::Asset
{
public:
    // Written in JSON as an asset name or null. The named asset is loaded along with its holder,
    // so a broken one fails the holder too.
    std::shared_ptr<TuningAsset> tuning;
    std::vector<std::shared_ptr<TuningAsset>> more;
    // Unlike the references above, this is not followed during the load: the prefab is looked up
    // in a world passed at the time of use.
    engine::PrefabRef prefab;

    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("tuning", tuning);
        a.Field("more", more);
        a.Field("prefab", prefab);
    }
};

class ContentFixture : public ::testing::Test
{
protected:
    // Takes an asset name, not a file name: "data/fast" becomes data/fast.json, so the same string
    // can be given to Load.
    void Write(const std::string& name, const std::string& text)
    {
        const fs::path file = m_Dir / (name + ".json");
        // Names may contain folders, and opening an output stream does not create them.
        fs::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so a Load that follows
        // sees the whole text. Truncating lets a test replace a file it wrote earlier.
        std::ofstream(file, std::ios::trunc) << text;
    }
    std::string File(const std::string& name) const { return (m_Dir / (name + ".json")).string(); }

    void SetUp() override
    {
        m_Registry.RegisterType<TuningAsset>();
        m_Registry.RegisterType<LinkAsset>();
    }

    // Must stay declared above the registry, whose initializer reads this path: members are built
    // in declaration order.
    TempDirectory m_Dir{"gb-content"};
    AssetRegistry m_Registry{engine::Result<fs::path>::Ok(m_Dir.Path())};
};

// 2.5 is exact in binary floating point, so tests can compare speed with plain equality.
const char* const kTuning =
    "{\n  \"type\": \"TuningAsset\",\n  \"count\": 3,\n  \"speed\": 2.5,\n  \"table\": [1, 2]\n}";

TEST_F(ContentFixture, LoadsOnceAndSharesTheObject)
{
    Write("data/fast", kTuning);
    Write("data/link",
          R"({"type": "LinkAsset", "tuning": "data/fast", "more": ["data/fast", null], "prefab": "Brick"})");
    auto tuning = m_Registry.Load<TuningAsset>("data/fast");
    ASSERT_TRUE(tuning) << tuning.Error();
    EXPECT_EQ(tuning.Value()->count, 3);
    EXPECT_EQ(tuning.Value()->speed, 2.5f);
    EXPECT_EQ(tuning.Value()->table, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(tuning.Value()->GetAssetName(), "data/fast");

    auto link = m_Registry.Load<LinkAsset>("data/link");
    ASSERT_TRUE(link) << link.Error();
    // Shared pointers compare by address, so a second object with equal values would fail here.
    EXPECT_EQ(link.Value()->tuning, tuning.Value()) << "a reference resolves to the same shared object";
    ASSERT_EQ(link.Value()->more.size(), 2u);
    EXPECT_EQ(link.Value()->more[0], tuning.Value());
    EXPECT_EQ(link.Value()->more[1], nullptr);
    EXPECT_EQ(m_Registry.Load<TuningAsset>("data/fast").Value(), tuning.Value());
    // One entry per name: data/fast counts once although it was loaded directly twice and
    // referenced twice.
    EXPECT_EQ(m_Registry.LoadedCount(), 2u);

    // A change made at run time is seen by every holder.
    tuning.Value()->speed = 9.0f;
    EXPECT_EQ(m_Registry.Load<LinkAsset>("data/link").Value()->tuning->speed, 9.0f);
}

// Worlds that share parsed files still own their assets: a change one world makes at run time
// (an upgrade) is not seen by the next world, which reads nothing from the disk again.
TEST_F(ContentFixture, WorldsSharingParsedFilesKeepTheirOwnAssets)
{
    Write("data/fast", kTuning);
    auto documents = std::make_shared<engine::DocumentCache>();
    // Comes before the first Load so that the parse goes through the shared cache, whose Reads()
    // is checked at the end.
    m_Registry.ShareDocuments(documents);
    auto first = m_Registry.Load<TuningAsset>("data/fast");
    ASSERT_TRUE(first) << first.Error();
    first.Value()->speed = 9.0f;

    AssetRegistry next{engine::Result<fs::path>::Ok(m_Dir.Path())};
    next.RegisterType<TuningAsset>();
    next.ShareDocuments(documents);
    auto second = next.Load<TuningAsset>("data/fast");
    ASSERT_TRUE(second) << second.Error();
    EXPECT_NE(second.Value(), first.Value());
    EXPECT_EQ(second.Value()->speed, 2.5f) << "read from the file as written";
    EXPECT_EQ(documents->Reads(), 1u) << "the file was parsed once";
}

TEST_F(ContentFixture, PrefabNamesResolveWhenUsed)
{
    Write("link", R"({"type": "LinkAsset", "tuning": null, "more": [], "prefab": "Brick"})");
    auto link = m_Registry.Load<LinkAsset>("link");
    ASSERT_TRUE(link) << link.Error();
    engine::testing::Harness h;
    engine::World& world = h.GetWorld();
    // The reference stays valid because link keeps the asset alive.
    const engine::PrefabRef& ref = link.Value()->prefab;
    // Find answers an unregistered name with null, while Resolve gives an error naming it.
    EXPECT_EQ(ref.Find(world), nullptr);
    EXPECT_EQ(ref.Resolve(world).Error(), "no prefab named \"Brick\" is registered");
    const engine::Prefab& brick =
        engine::PrefabLibrary::Of(world).Register("Brick", [](engine::SceneObject&) {});
    EXPECT_EQ(ref.Find(world), &brick) << "registered after the asset was loaded";
}

TEST_F(ContentFixture, AFailedLoadIsNotKept)
{
    Write("t", R"({"type": "TuningAsset", "count": 1})");
    // speed and table are absent, so the load fails although count is valid.
    EXPECT_FALSE(m_Registry.Load<TuningAsset>("t"));
    EXPECT_EQ(m_Registry.LoadedCount(), 0u);
    Write("t", kTuning);
    // Same name, new text: had the failure or a half-filled object been kept, this load would not
    // give count 3.
    auto fixed = m_Registry.Load<TuningAsset>("t");
    ASSERT_TRUE(fixed) << fixed.Error();
    EXPECT_EQ(fixed.Value()->count, 3);
}

struct LoadErrorCase
{
    // Also becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // asset name, text
    std::string load;                                       // the name loaded
    bool asLink;                                            // load as LinkAsset (else TuningAsset)
    std::string expected;                                   // message with {dir} for the content path
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the struct's namespace.
void PrintTo(const LoadErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AssetsLoadErrors : public ContentFixture, public ::testing::WithParamInterface<LoadErrorCase>
{
};

TEST_P(AssetsLoadErrors, NameTheFileAndField)
{
    const LoadErrorCase& c = GetParam();
    for (const auto& [name, text] : c.files)
    {
        Write(name, text);
    }
    const std::string error =
        c.asLink ? m_Registry.Load<LinkAsset>(c.load).Error() : m_Registry.Load<TuningAsset>(c.load).Error();
    std::string expected = c.expected;
    // Replaces each placeholder, since a message may hold several: BrokenReference names both the
    // referring file and the missing one. The 5 below is the length of "{dir}".
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;)
    {
        expected.replace(at, 5, m_Dir.Path().string());
    }
    EXPECT_EQ(error, expected);
}

// Positions are line:column, counted from 1, and mostly point at the offending value: in WrongType
// the second line is a space, "count", a colon and a space, so "3" starts at 2:11. A missing field
// or type has no value to point at and gives the object's opening brace, 1:1. The malformed case
// points at the end of the unexpected token, 4:9 being the closing quote of "speed". An unreadable
// file or a wrong requested type gives the path alone, and a rejected name gives no path at all.
INSTANTIATE_TEST_SUITE_P(
    Assets, AssetsLoadErrors,
    ::testing::Values(
        LoadErrorCase{"MissingFile",
                      {},
                      "data/none",
                      false,
                      "{dir}/data/none.json: cannot read: No such file or directory"},
        LoadErrorCase{
            "MalformedJson",
            {{"t", "{\n  \"type\": \"TuningAsset\",\n  \"count\": 3\n  \"speed\": 1\n}"}},
            "t",
            false,
            "{dir}/t.json:4:9: malformed JSON: syntax error while parsing object - unexpected string "
            "literal; expected '}'"},
        LoadErrorCase{"MissingField",
                      {{"t", "{\n  \"type\": \"TuningAsset\",\n  \"count\": 3,\n  \"table\": []\n}"}},
                      "t",
                      false,
                      "{dir}/t.json:1:1: field \"speed\": missing"},
        LoadErrorCase{"WrongType",
                      {{"t", "{\"type\": \"TuningAsset\",\n \"count\": \"3\", \"speed\": 1, \"table\": []}"}},
                      "t",
                      false,
                      "{dir}/t.json:2:11: field \"count\": expected an integer, found a string"},
        LoadErrorCase{
            "UnknownField",
            {{"t", "{\"type\": \"TuningAsset\", \"count\": 3, \"sped\": 1, \"speed\": 1, \"table\": []}"}},
            "t",
            false,
            "{dir}/t.json:1:45: field \"sped\": not a field of TuningAsset"},
        LoadErrorCase{"NoType",
                      {{"t", R"({"count": 3})"}},
                      "t",
                      false,
                      "{dir}/t.json:1:1: field \"type\": expected the name of the asset's class"},
        LoadErrorCase{"UnknownType",
                      {{"t", R"({"type": "Mystery"})"}},
                      "t",
                      false,
                      "{dir}/t.json:1:10: field \"type\": unknown asset type \"Mystery\""},
        LoadErrorCase{"NotTheTypeAsked",
                      {{"t", kTuning}},
                      "t",
                      true,
                      "{dir}/t.json: field \"type\": TuningAsset is not a LinkAsset"},
        LoadErrorCase{
            "BrokenReference",
            {{"l", "{\"type\": \"LinkAsset\",\n \"tuning\": \"gone\", \"more\": [], \"prefab\": null}"}},
            "l",
            true,
            "{dir}/l.json:2:12: field \"tuning\": {dir}/gone.json: cannot read: No such file or directory"},
        LoadErrorCase{"ReferenceToAnotherType",
                      {{"l", R"({"type": "LinkAsset", "tuning": null, "more": ["l"], "prefab": null})"},
                       {"x", R"({"type": "LinkAsset", "tuning": null, "more": [], "prefab": null})"},
                       {"m", R"({"type": "LinkAsset", "tuning": "x", "more": [], "prefab": null})"}},
                      "m",
                      true,
                      "{dir}/m.json:1:33: field \"tuning\": \"x\" is a LinkAsset, not a TuningAsset"},
        LoadErrorCase{"UnsafeName",
                      {},
                      "../secret",
                      false,
                      "asset name \"../secret\" is not a relative path inside the content directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// SetUp does not register this type; the cycle test expects Load<CycleAsset> to be enough for its
// files to be recognised.
class CycleAsset : public engine::Asset
{
public:
    std::shared_ptr<CycleAsset> next;
    template <typename Archive>
    void Serialize(Archive& a)
    {
        a.Field("next", next);
    }
};

TEST_F(ContentFixture, ACycleOfReferencesIsAnError)
{
    Write("a", R"({"type": "CycleAsset", "next": "b"})");
    Write("b", R"({"type": "CycleAsset", "next": "a"})");
    auto a = m_Registry.Load<CycleAsset>("a");
    ASSERT_FALSE(a);
    // Each level puts its own file and position in front of the inner error, so the text reads
    // from a to b and back to a, where the cycle is noticed. Column 32 is where the value of
    // "next" starts in both files.
    EXPECT_EQ(a.Error(), File("a") + ":1:32: field \"next\": " + File("b") + ":1:32: field \"next\": " +
                             File("a") + ": assets refer to each other in a cycle: a -> b -> a");
}

TEST(AssetsContentDirectory, ExplicitThenEnvironmentThenBesideTheExecutable)
{
    TempDirectory dir("gb-content");
    EXPECT_EQ(engine::ContentDirectory::Resolve(dir.Path()).Value(), dir.Path());
    // An explicit path that does not exist is an error; the lookup does not move on to the other
    // places.
    EXPECT_FALSE(engine::ContentDirectory::Resolve(dir / "absent"));

    const char* saved = std::getenv("GB_CONTENT_DIR");
    // Copied because the pointer from getenv may no longer hold the old value once setenv changes
    // the variable.
    const std::string restore = saved ? saved : "";
    setenv("GB_CONTENT_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(engine::ContentDirectory::Resolve().Value(), dir.Path());
    // The variable outranks the executable's location, so it must be gone before the last lookup
    // can be tested.
    unsetenv("GB_CONTENT_DIR");
    // The test runs from the build tree, below the repository's content directory.
    auto found = engine::ContentDirectory::Resolve();
    ASSERT_TRUE(found) << found.Error();
    EXPECT_EQ(found.Value().filename(), "content");
    EXPECT_TRUE(fs::exists(found.Value() / "data"));
    // Here saved only tells whether the variable was set; if it was not, the unsetenv above has
    // already left things as they were.
    if (saved)
    {
        setenv("GB_CONTENT_DIR", restore.c_str(), 1);
    }
}

TEST(AssetsRegistry, AWorldWithoutContentReportsItOnLoad)
{
    // The failed lookup is handed in as a value: construction accepts it, and the error appears
    // only at Load, prefixed with the asset's name.
    AssetRegistry registry(
        engine::Result<fs::path>::Fail("content directory /x (from GB_CONTENT_DIR) is not a directory"));
    auto loaded = registry.Load<TuningAsset>("data/fast");
    EXPECT_EQ(
        loaded.Error(),
        "cannot load asset \"data/fast\": content directory /x (from GB_CONTENT_DIR) is not a directory");
}

} // namespace
