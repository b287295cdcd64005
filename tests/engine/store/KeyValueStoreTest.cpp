/*
 * Runs one set of behaviour checks against two KeyValueStore implementations, one in memory and
 * one on SQLite. The test parameter supplies a factory; SetUp calls it with the fixture's
 * temporary directory and log, and the test bodies then work through the KeyValueStore interface
 * alone. A failure's test name therefore tells which implementation broke the contract. A further
 * implementation joins by adding a StoreKind to the Values list at the end.
 */
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/testing/TempDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using engine::KeyValueStore;
using engine::StoreBatch;

// The same contract holds for every implementation.
struct StoreKind
{
    const char* name;
    // A factory rather than a ready store, so that each test starts with a new one. The memory
    // store ignores both arguments; the SQLite store needs the directory for its file and the log
    // for opening.
    std::function<std::unique_ptr<KeyValueStore>(const engine::testing::TempDirectory&, engine::Log&)> make;
};

class StoreContract : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override { m_Store = GetParam().make(m_Dir, m_Log); }
    // The order of these members matters: they are destroyed in reverse, so the store goes first,
    // then the log it was given, then the directory that holds its file.
    engine::testing::TempDirectory m_Dir{"gb-store"};
    engine::Log m_Log{false};
    std::unique_ptr<KeyValueStore> m_Store;
};

TEST_P(StoreContract, TypedValuesReadBackAndOtherTypesFallBack)
{
    KeyValueStore& s = *m_Store;
    EXPECT_FALSE(s.HasKey("Gold"));
    EXPECT_EQ(s.GetInt("Gold", 7), 7);
    // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int and
    // its negation would have a wider type.
    ASSERT_TRUE(s.SetInt("Gold", -2147483647 - 1));
    ASSERT_TRUE(s.SetFloat("Volume", 0.3f));
    // The length is given because the text holds a NUL: t, NUL, x and two bytes of UTF-8 make 5.
    // Without it the string would end after the t.
    ASSERT_TRUE(s.SetString("Name", std::string("t\0x\xC3\xA9", 5)));
    EXPECT_EQ(s.GetInt("Gold"), -2147483647 - 1);
    EXPECT_EQ(s.GetFloat("Volume"), 0.3f) << "a float comes back bit for bit";
    EXPECT_EQ(s.GetString("Name"), std::string("t\0x\xC3\xA9", 5)) << "text is kept byte for byte";
    EXPECT_EQ(s.GetFloat("Gold", 1.5f), 1.5f) << "an integer is not a float";
    EXPECT_EQ(s.GetInt("Name", 4), 4);
    EXPECT_EQ(s.GetString("Volume", "none"), "none");
    ASSERT_TRUE(s.SetString("Gold", "12")) << "a key may change type";
    // Text that looks like a number is not parsed: the fallback -1 comes back, not 12.
    EXPECT_EQ(s.GetInt("Gold", -1), -1);
    EXPECT_EQ(s.GetString("Gold"), "12");
}

TEST_P(StoreContract, DeleteRemovesAndIgnoresAbsentKeys)
{
    KeyValueStore& s = *m_Store;
    ASSERT_TRUE(s.SetInt("a", 1));
    ASSERT_TRUE(s.Delete("a"));
    EXPECT_FALSE(s.HasKey("a"));
    // Deleting an absent key counts as success, so a true result does not say that the key
    // existed.
    EXPECT_TRUE(s.Delete("never-there"));
}

TEST_P(StoreContract, EntriesListEveryValueInKeyOrder)
{
    KeyValueStore& s = *m_Store;
    // Stored as b, a, c, so that insertion order cannot pass for key order.
    ASSERT_TRUE(s.SetString("b", "text"));
    ASSERT_TRUE(s.SetInt("a", 3));
    ASSERT_TRUE(s.SetFloat("c", 0.5f));
    ASSERT_TRUE(s.SetInt("gone", 1));
    ASSERT_TRUE(s.Delete("gone"));
    const auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, engine::StoreValue>{"a", engine::StoreValue(3)}));
    EXPECT_EQ(entries[1], (std::pair<std::string, engine::StoreValue>{"b", engine::StoreValue(std::string("text"))}));
    EXPECT_EQ(entries[2], (std::pair<std::string, engine::StoreValue>{"c", engine::StoreValue(0.5f)}));
}

TEST_P(StoreContract, BatchAppliesInOrder)
{
    KeyValueStore& s = *m_Store;
    ASSERT_TRUE(s.SetInt("gone", 1));
    StoreBatch b;
    // Traced in order: x is 1 and then 2, the stored "gone" is removed, y is written and deleted
    // again, z stays 2.5. With the last Delete run too early, y would survive.
    b.SetInt("x", 1).SetInt("x", 2).Delete("gone").SetString("y", "v").SetFloat("z", 2.5f).Delete("y");
    ASSERT_TRUE(s.Apply(b));
    EXPECT_EQ(s.GetInt("x"), 2) << "the later write to a key wins";
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_FALSE(s.HasKey("y"));
    EXPECT_EQ(s.GetFloat("z"), 2.5f);
    EXPECT_TRUE(s.Apply(StoreBatch()));
}

INSTANTIATE_TEST_SUITE_P(Store, StoreContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const auto&,
                                                        engine::Log&) -> std::unique_ptr<KeyValueStore>
                                                     { return std::make_unique<engine::MemoryStore>(); }},
                                           StoreKind{"Sqlite",
                                                     [](const engine::testing::TempDirectory& dir,
                                                        engine::Log& log) -> std::unique_ptr<KeyValueStore>
                                                     {
                                                         auto s =
                                                             engine::SqliteStore::Open(dir / "save.db", log);
                                                         // EXPECT, because ASSERT_TRUE returns without a
                                                         // value and cannot stand in a lambda that returns a
                                                         // pointer.
                                                         EXPECT_TRUE(s) << s.Error();
                                                         return s ? std::move(s.Value()) : nullptr;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
