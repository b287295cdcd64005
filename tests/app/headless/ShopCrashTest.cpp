// The executable killed right after each fsync of its save database, in turn, during a session
// that wins a match and buys a skin in the shop: whatever the moment, the saves a restart reads
// hold either no purchase or the whole of it — the gold paid, the skin owned and worn.
#include "KilledRun.h"

#include "engine/serial/JsonDocument.h"
#include "engine/testing/TempDirectory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr int kMintPrice = 150; // content/data/skins/Skins.json

const char* const kSession = "expect MainMenu within 30s\n"
                             "press PlayButton\n"
                             "expect LevelSelectionScreen\n"
                             "press LevelSelectButton#1\n"
                             "expect Hud within 30s\n"
                             "autoplay on\n"
                             "expect LevelCompleteScreen within 300s\n"
                             "press NextButton\n"
                             "expect MainMenu within 30s\n"
                             "press ShopButton\n"
                             "expect ShopView\n"
                             "press Mint\n"
                             "wait 5 frames\n"
                             "quit\n";

struct Saved
{
    int exitCode = 0;
    std::string error;
    int gold = 0;
    std::string owned;    // the stored owned set's text
    std::string equipped; // the stored worn skin
};

// One run of the session on fresh saves in `dir`, killed right after sync `killAt` (0: never),
// and what the saves hold afterwards.
Saved RunSession(const fs::path& dir, const fs::path& script, long killAt, int seed)
{
    fs::create_directories(dir);
    const fs::path saves = dir / "saves";
    Saved s;
    s.exitCode = gbtest::RunKilledAfterFsync({"--script", script.string(), "--data-dir", saves.string(),
                                              "--seed", std::to_string(seed)},
                                             dir, saves / "groundbreak.db", killAt)
                     .exitCode;
    const gbtest::GameRun dump = gbtest::RunGame({"--dump-save", "--data-dir", saves.string()}, dir);
    auto values = engine::JsonDocument::Parse(dump.out, "dump");
    if (dump.exitCode != 0 || !values || !values.Value().Root().is_object())
    {
        s.error = "--dump-save: " + dump.err + dump.out;
        return s;
    }
    const auto& root = values.Value().Root();
    s.gold = root.contains("Currency") ? root["Currency"].get<int>() : 0;
    s.owned = root.contains("OwnedSkins") ? root["OwnedSkins"].get<std::string>() : "";
    s.equipped = root.contains("EquippedSkin") ? root["EquippedSkin"].get<std::string>() : "";
    return s;
}

bool OwnsMint(const Saved& s)
{
    return s.owned.find("\"Mint\"") != std::string::npos;
}

TEST(AppShopCrash, AKillAfterEveryFsyncKeepsAPurchaseWholeOrNotAtAll)
{
    engine::testing::TempDirectory dir("gb-shop-crash");
    const fs::path script = dir / "session.script";
    gbtest::WriteFile(script, kSession);
    // A seed whose first match the bot wins (the script expects the win screen).
    int seed = 0;
    Saved whole;
    for (int candidate = 1; candidate <= 6 && seed == 0; ++candidate)
    {
        whole = RunSession(dir / ("whole-" + std::to_string(candidate)), script, 0, candidate);
        seed = whole.exitCode == 0 ? candidate : 0;
    }
    ASSERT_NE(seed, 0) << "the bot lost every seed tried";
    ASSERT_EQ(whole.error, "");
    ASSERT_TRUE(OwnsMint(whole)) << whole.owned;
    ASSERT_EQ(whole.equipped, "Mint");
    const int paid = whole.gold; // after the win's gold and the purchase
    const long syncs = gbtest::LoggedSyncs(dir / ("whole-" + std::to_string(seed)) / "fsyncs.log");
    ASSERT_GE(syncs, 2);

    for (long k = 1; k <= syncs; ++k)
    {
        const Saved s = RunSession(dir / ("killed-" + std::to_string(k)), script, k, seed);
        ASSERT_EQ(s.error, "") << "after sync " << k;
        if (OwnsMint(s))
        {
            EXPECT_EQ(s.equipped, "Mint") << "after sync " << k;
            EXPECT_EQ(s.gold, paid) << "after sync " << k << ": the skin is owned, its price paid";
        }
        else
        {
            EXPECT_TRUE(s.equipped.empty() || s.equipped == "Classic")
                << "after sync " << k << ": " << s.equipped;
            EXPECT_TRUE(s.gold == 0 || s.gold == paid + kMintPrice)
                << "after sync " << k << ": gold " << s.gold << " without the skin";
        }
        if (k == syncs)
        {
            EXPECT_TRUE(OwnsMint(s)) << "a kill right after the purchase's sync keeps the purchase";
        }
    }
}

} // namespace
