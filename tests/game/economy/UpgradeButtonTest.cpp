/*
 * Checks what an upgrade card charges, shows and stores, from the bare price formula up to presses
 * on a full menu scene. Tests that need an earlier save Put its values first, because Build
 * creates the cards that read them; ShowMenu then displays and announces the menu. After that a
 * press is compared with the wallet, the card's texts, the battle stats and the batches the
 * recording store kept. One rule runs through the stored-level tests: a level counts only while
 * the marker "CurrentGameplayLevel" equals "LevelProgress", otherwise the card starts again at
 * level 1.
 */
#include "EconomyFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/testing/CaseName.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <limits>

namespace
{

using economy_test::EconomyFixture;

// Serves both as the largest possible level and as the price that stands in for any result too big
// for 32 bits.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Pins the price table, so a change to the formula's precision or rounding shows at once. Level 94
// would cost about 2.31 billion, above the 32-bit limit of 2147483647, so from there on the price
// stays at the limit instead of wrapping to a negative number.
TEST(EconomyUpgradeCost, PricesPerLevelAcrossTheRoundingAndThirtyTwoBitBoundaries)
{
    struct Case
    {
        std::int32_t level;
        std::int32_t price;
    };
    // 100 × 1.2^(L−1) in single precision, ties to even: 172.80002 → 173 rounds up, 207.36003 →
    // 207 rounds down, 8114061.5 is an exact tie; 93 is the last level below 2^31.
    const Case cases[] = {
        {1, 100},      {2, 120},         {3, 144},         {4, 173},   {5, 207},     {6, 249},
        {7, 299},      {8, 358},         {9, 430},         {10, 516},  {11, 619},    {20, 3195},
        {63, 8114062}, {92, 1605073664}, {93, 1926088448}, {94, kMax}, {1000, kMax}, {kMax, kMax},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(UpgradeButtonUI::CalculateUpgradeCost(c.level), c.price) << "level " << c.level;
    }
}

class EconomyUpgradeButtons : public EconomyFixture
{
};

TEST_F(EconomyUpgradeButtons, AFirstRunShowsLevelOneAndTheFirstPrice)
{
    Build();
    ShowMenu();
    for (std::string_view name :
         {EconomySetup::kBombUpgradeName, EconomySetup::kBrickUpgradeName, EconomySetup::kSpeedUpgradeName})
    {
        UpgradeButtonUI& card = Card(name);
        EXPECT_EQ(LevelText(card), std::string(name) + " Lvl : 1");
        EXPECT_EQ(CostText(card), "100");
        EXPECT_TRUE(TooDear(card)) << "no gold yet";
    }
    // Level 1 means the unimproved stat: the radius and the speed equal their curve's base value,
    // and the back carries 10 bricks.
    EXPECT_EQ(assets.playerBattleData->DamageRadius(), assets.bombCurve->baseValue);
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 10);
    EXPECT_EQ(assets.playerBattleData->MoveSpeed(), assets.speedCurve->baseValue);
}

TEST_F(EconomyUpgradeButtons, APurchaseStoresTheLevelWithTheGoldInOneBatchAtOnce)
{
    // Enough for one purchase at 100 but not for a second at 120. Marker and progress are both 2,
    // so the stored state counts as current.
    Put("Currency", 150);
    Put("LevelProgress", 2);
    Put("CurrentGameplayLevel", 2);
    Build();
    ShowMenu();
    UpgradeButtonUI& bomb = Card(EconomySetup::kBombUpgradeName);
    ASSERT_FALSE(TooDear(bomb));
    // Drops the batches written while the scene was set up, so that the count below covers the
    // press alone.
    store->batches.clear();

    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 50);
    EXPECT_EQ(bomb.m_Level, 2);
    EXPECT_EQ(CostText(bomb), "120");
    EXPECT_EQ(LevelText(bomb), "Blast Radius Lvl : 2");
    EXPECT_TRUE(TooDear(bomb)) << "50 is less than the price 100 tested during the purchase";
    EXPECT_FLOAT_EQ(assets.playerBattleData->DamageRadius(), assets.bombCurve->GetUpgradeValue(2));

    // Stored before the menu is ever left: a run killed now keeps the level it paid for.
    ASSERT_EQ(store->batches.size(), 1u) << "one batch for the whole purchase";
    EXPECT_EQ(Store().GetInt("Currency"), 50);
    EXPECT_EQ(Store().GetInt("Blast Radius"), 2);
    EXPECT_EQ(Store().GetInt("CurrentGameplayLevel"), 2);
    std::vector<std::string> keys;
    for (const auto& write : store->batches.front().Writes())
    {
        keys.push_back(write.key);
    }
    // Sorted because the test is about which keys share the batch, not about the order they were
    // written in.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Blast Radius", "Brick Capacity", "Currency",
                                              "CurrentGameplayLevel", "Speed"}))
        << "the marker goes with every button's level, not only the bought one";

    // The next level costs 120 and only 50 is left, so this press must change neither wallet,
    // level nor store.
    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 50) << "too little gold buys nothing";
    EXPECT_EQ(bomb.m_Level, 2);
    EXPECT_EQ(store->batches.size(), 1u);
}

TEST_F(EconomyUpgradeButtons, TheOtherButtonsRecheckWhatIsAffordableAfterASpend)
{
    // Pays for exactly two first levels. After the brick card 100 is left and the speed card stays
    // affordable; after the bomb card nothing is left and the speed card must dim, although it was
    // never pressed itself.
    Put("Currency", 200);
    Build();
    ShowMenu();
    UpgradeButtonUI& speed = Card(EconomySetup::kSpeedUpgradeName);
    ASSERT_FALSE(TooDear(speed));
    Card(EconomySetup::kBrickUpgradeName).OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 100);
    EXPECT_FALSE(TooDear(speed)) << "100 still buys a first level";
    Card(EconomySetup::kBombUpgradeName).OnUpgradeButtonClicked();
    EXPECT_TRUE(TooDear(speed));
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 11);
}

// One saved state and what the menu must make of it. The price is a text because a card at its
// limit shows a word instead of a number.
struct StoredCase
{
    std::string name;
    std::int32_t storedLevel;
    std::int32_t savedProgress; ///< "CurrentGameplayLevel"
    std::int32_t progress;      ///< "LevelProgress"
    std::int32_t shownLevel;
    const char* price;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages,
// so it has to stay in the namespace of StoredCase.
void PrintTo(const StoredCase& c, std::ostream* os)
{
    *os << c.name;
}

class EconomyStoredLevels : public EconomyFixture, public ::testing::WithParamInterface<StoredCase>
{
};

// For example, level 4 saved at progress 3 is shown as 4 and priced 173 while the progress is
// still 3. Once the progress is 4, the same save shows level 1 and the price 100.
TEST_P(EconomyStoredLevels, TheMenuShowsTheStoredLevelOnlyWhileTheProgressHasNotMoved)
{
    const StoredCase& c = GetParam();
    Put("Speed", c.storedLevel);
    Put("CurrentGameplayLevel", c.savedProgress);
    Put("LevelProgress", c.progress);
    std::vector<std::int32_t> announced;
    struct Listener
    {
        std::vector<std::int32_t>* out;
        void On(std::int32_t level) { out->push_back(level); }
    } listener{&announced};
    Build();
    // Connected after Build, which loads the assets holding this channel, and before ShowMenu, so
    // the announcements made while the menu opens are recorded.
    assets.speedUpgrade->OnEventRaised.Connect<&Listener::On>(&listener);
    ShowMenu();
    // The listener is a local variable, so it is taken off the channel before it goes out of
    // scope.
    assets.speedUpgrade->OnEventRaised.Disconnect<&Listener::On>(&listener);

    UpgradeButtonUI& speed = Card(EconomySetup::kSpeedUpgradeName);
    EXPECT_EQ(speed.m_Level, c.shownLevel);
    EXPECT_EQ(LevelText(speed), "Speed Lvl : " + std::to_string(c.shownLevel));
    EXPECT_EQ(CostText(speed), c.price);
    // More than one announcement is allowed while the menu opens; only the last one has to match
    // the level shown, since it decides the stat.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), c.shownLevel) << "the stat follows the shown level";
    EXPECT_FLOAT_EQ(assets.playerBattleData->MoveSpeed(), assets.speedCurve->GetUpgradeValue(c.shownLevel));
    EXPECT_GT(UpgradeButtonUI::CalculateUpgradeCost(speed.m_Level), 0);
}

INSTANTIATE_TEST_SUITE_P(Economy, EconomyStoredLevels,
                         ::testing::Values(StoredCase{"level_4_same_progress", 4, 3, 3, 4, "173"},
                                           StoredCase{"level_4_progress_moved_on", 4, 3, 4, 1, "100"},
                                           StoredCase{"nothing_saved_yet_at_progress_0", 4, 0, 0, 4, "173"},
                                           StoredCase{"level_0_reads_as_1", 0, 2, 2, 1, "100"},
                                           StoredCase{"negative_level_reads_as_1", -7, 2, 2, 1, "100"},
                                           // The speed has overflowed to infinity: a level more changes nothing.
                                           StoredCase{"huge_level_is_at_its_most", 2000000000, 1, 1,
                                                      2000000000, "MAX"}),
                         engine::testing::CaseName{});

TEST_F(EconomyUpgradeButtons, AHugeStoredLevelNeverMakesAPriceThatAddsGold)
{
    // No progress or marker is stored here, and the two then count as equal, so the stored level
    // is used as it is.
    Put("Blast Radius", kMax);
    // One gold short of the capped price, the closest a wallet can come without being able to pay.
    Put("Currency", kMax - 1);
    Build();
    ShowMenu();
    UpgradeButtonUI& bomb = Card(EconomySetup::kBombUpgradeName);
    EXPECT_EQ(bomb.m_UpgradeCost, kMax);
    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), kMax - 1);
    EXPECT_EQ(bomb.m_Level, kMax);
    EXPECT_TRUE(TooDear(bomb));

    // Reducing by a negative amount adds gold, here from kMax - 1 to kMax. The price no longer
    // stops the purchase, so the refusal must come from the level itself, which would overflow if
    // raised by one.
    wallet->ReduceGold(-1); // now exactly the price: there is still no level above the largest
    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), kMax);
    EXPECT_EQ(bomb.m_Level, kMax);
}

TEST_F(EconomyUpgradeButtons, BrickCapacityAtTheBackStacksSlotsShowsMaxAndTakesNoGold)
{
    // Level 9 carries 21 bricks, level 10 the 24 the back stack holds; level 11 would be 26.
    Put("Currency", 5000);
    Put("Brick Capacity", 9);
    Build();
    ShowMenu();
    UpgradeButtonUI& brick = Card(EconomySetup::kBrickUpgradeName);
    ASSERT_EQ(CostText(brick), "430");
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 21);

    // Goes from level 9 to 10, the last step that still gives more bricks: 21 becomes 24.
    brick.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 5000 - 430);
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 24);
    EXPECT_EQ(LevelText(brick), "Brick Capacity Lvl : 10");
    EXPECT_EQ(CostText(brick), "MAX");
    EXPECT_TRUE(brick.IsAtMax());
    EXPECT_TRUE(TooDear(brick)) << "the card is dimmed: nothing more to buy";

    // Emptied first, so any batch found afterwards can only come from the refused press.
    store->batches.clear();
    brick.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 5000 - 430) << "no gold taken";
    EXPECT_EQ(brick.m_Level, 10);
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 24);
    EXPECT_TRUE(store->batches.empty()) << "nothing stored for a press that sells nothing";

    // The limit belongs to each card's own stat: bricks being full does not close the speed card.
    UpgradeButtonUI& speed = Card(EconomySetup::kSpeedUpgradeName);
    EXPECT_FALSE(speed.IsAtMax()) << "every speed level still runs faster";
    EXPECT_EQ(CostText(speed), "100");
}

TEST_F(EconomyUpgradeButtons, ALevelStoredPastTheCapIsKeptAndShowsMax)
{
    Put("Currency", 5000);
    Put("Brick Capacity", 14); // bought before the cap was known
    Build();
    ShowMenu();
    UpgradeButtonUI& brick = Card(EconomySetup::kBrickUpgradeName);
    EXPECT_EQ(LevelText(brick), "Brick Capacity Lvl : 14");
    EXPECT_EQ(CostText(brick), "MAX");
    EXPECT_EQ(assets.playerBattleData->MaxCarryInBack(), 24) << "the limit the stack can hold, not 35";
    // 5000 gold would cover the price of level 14, so it is the limit and not the wallet that
    // refuses.
    brick.OnUpgradeButtonClicked();
    EXPECT_EQ(wallet->TotalGold(), 5000);
    // Leaving writes the levels back, which is the moment a stored 14 could be cut down to the cap
    // of 10.
    LeaveMenu();
    EXPECT_EQ(Store().GetInt("Brick Capacity"), 14) << "the stored level is kept";
}

TEST_F(EconomyUpgradeButtons, LeavingTheMenuStoresTheLevelsAndTheProgress)
{
    Put("Currency", 1000);
    Put("LevelProgress", 5);
    Build();
    ShowMenu();
    Card(EconomySetup::kBrickUpgradeName).OnUpgradeButtonClicked();
    // The purchase has already stored the marker as 5. Finding 6 afterwards shows that leaving the
    // menu reads the progress anew and does not reuse the earlier value.
    Put("LevelProgress", 6); // whatever the progress is when the menu is left
    LeaveMenu();
    EXPECT_EQ(Store().GetInt("Brick Capacity"), 2);
    EXPECT_EQ(Store().GetInt("Speed"), 1);
    EXPECT_EQ(Store().GetInt("CurrentGameplayLevel"), 6);
}

TEST_F(EconomyUpgradeButtons, TwoQuickPressesBothBuyButOnlyTheFirstAnimates)
{
    Put("Currency", 1000);
    Build();
    ShowMenu();
    UpgradeButtonUI& bomb = Card(EconomySetup::kBombUpgradeName);
    engine::TweenSystem& tweens = engine::TweenSystem::Of(World());
    // A baseline, because other tweens may be running; the checks below look for exactly one more.
    const std::size_t before = tweens.GetActiveCount();
    bomb.OnUpgradeButtonClicked();
    // Stops partway through the animation, while the card is visibly smaller, so the second press
    // arrives during it.
    m_Harness.StepSeconds(0.1f);
    const engine::Vector3 squeezed = bomb.GetTransform().GetLocalScale();
    EXPECT_LT(squeezed.x, 1.0f) << "the punch shrinks the card";
    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(tweens.GetActiveCount(), before + 1) << "no second animation";
    EXPECT_EQ(bomb.m_Level, 3);
    EXPECT_EQ(wallet->TotalGold(), 1000 - 100 - 120);
    // Together with the first 0.1 seconds this makes 0.35 since the first press. The card is back
    // at full size by then, so the second press did not restart or prolong the animation.
    m_Harness.StepSeconds(0.25f);
    EXPECT_EQ(bomb.GetTransform().GetLocalScale(), engine::Vector3::One()) << "springs back";
    bomb.OnUpgradeButtonClicked();
    EXPECT_EQ(tweens.GetActiveCount(), before + 1) << "a press after the animation ends starts a new one";
}

TEST_F(EconomyUpgradeButtons, APressOnTheCardBuysThroughTheButton)
{
    Put("Currency", 100);
    Build();
    ShowMenu();
    UpgradeButtonUI& speed = Card(EconomySetup::kSpeedUpgradeName);
    // Goes through the button's own click instead of calling the handler, which also proves that
    // the two are connected. The 100 gold is spent to the last coin.
    ASSERT_TRUE(speed.m_UpgradeButton->Click());
    EXPECT_EQ(speed.m_Level, 2);
    EXPECT_EQ(wallet->TotalGold(), 0);
}

// A card sounds once per press: the coins of a purchase, or the plain click of a refusal.
TEST_F(EconomyUpgradeButtons, APurchaseSoundsTheCoinsAndARefusalAPlainClick)
{
    Put("Currency", 100);
    {
        // Holds back waking until the source and the sound list are assigned, so the manager does
        // not wake half set up.
        engine::ConstructionScope scope(World());
        engine::SceneObject& object = m_Harness.GetScene().CreateObject("AudioManager");
        auto& audio = object.AddComponent<GameFlow::AudioManager>();
        audio.m_EffectSource = &object.AddComponent<engine::AudioSource>();
        audio.m_Sounds = {{GameFlow::SoundID::ButtonSound, "ButtonSound"}, {GameFlow::SoundID::CoinSound, "CoinSound"}};
    }
    Build();
    ShowMenu();
    // The cast is unchecked and relies on the harness running its audio on the silent backend,
    // which counts plays by clip name.
    auto& backend = static_cast<engine::SilentAudioBackend&>(engine::AudioSystem::Of(World()).Backend());
    UpgradeButtonUI& speed = Card(EconomySetup::kSpeedUpgradeName);
    m_Harness.StepSeconds(0.2f);
    EXPECT_EQ(backend.GetPlayCount("CoinSound") + backend.GetPlayCount("ButtonSound"), 0)
        << "showing the cards is silent";
    // The button must not add its own click to the coins, hence both counters are checked after
    // each press.
    ASSERT_TRUE(speed.m_UpgradeButton->Click());
    EXPECT_EQ(backend.GetPlayCount("CoinSound"), 1);
    EXPECT_EQ(backend.GetPlayCount("ButtonSound"), 0);
    m_Harness.StepSeconds(0.2f);
    ASSERT_TRUE(speed.m_UpgradeButton->Click()); // no gold left
    EXPECT_EQ(speed.m_Level, 2);
    EXPECT_EQ(backend.GetPlayCount("CoinSound"), 1);
    EXPECT_EQ(backend.GetPlayCount("ButtonSound"), 1);
}

} // namespace

namespace
{

using namespace economy_test;

class EconomyResetUpgrades : public EconomyFixture
{
};

// After a win the menu shows every upgrade at level 1 (their stored levels belong to the old
// progress). The first purchase writes the new marker: it must write every card's level with
// it, or the cards not bought would read their old levels as current on the next start.
TEST_F(EconomyResetUpgrades, AFirstPurchaseAfterAWinStoresTheResetLevelsOfTheOtherCards)
{
    // Progress 1 against marker 0 is the state right after a win: the stored levels of 4 are out
    // of date. The gold covers a purchase at the level 1 price, 500 - 100 = 400.
    Put("Currency", 500);
    Put("LevelProgress", 1);
    Put("CurrentGameplayLevel", 0);
    for (std::string_view name :
         {EconomySetup::kBombUpgradeName, EconomySetup::kBrickUpgradeName, EconomySetup::kSpeedUpgradeName})
    {
        Put(name, 4);
    }
    Build();
    ShowMenu();
    ASSERT_EQ(Card(EconomySetup::kSpeedUpgradeName).m_Level, 1) << "reset by the moved progress";
    store->batches.clear();

    Card(EconomySetup::kBombUpgradeName).OnUpgradeButtonClicked();
    ASSERT_EQ(store->batches.size(), 1u);
    EXPECT_EQ(Store().GetInt("CurrentGameplayLevel"), 1);
    EXPECT_EQ(Store().GetInt(EconomySetup::kBombUpgradeName), 2);
    EXPECT_EQ(Store().GetInt(EconomySetup::kBrickUpgradeName), 1);
    EXPECT_EQ(Store().GetInt(EconomySetup::kSpeedUpgradeName), 1);
    EXPECT_EQ(Store().GetInt("Currency"), 400);
}

// The same reset held only in memory is stored when the menu is left, in one batch per card
// with every card's level: no card's exit can make another card's old level current.
TEST_F(EconomyResetUpgrades, LeavingTheMenuAfterAWinStoresEveryResetLevelWithTheMarker)
{
    Put("LevelProgress", 1);
    Put("CurrentGameplayLevel", 0);
    Put(EconomySetup::kBrickUpgradeName, 4);
    Build();
    ShowMenu();
    // Clears the setup's writes, so the loop below inspects only the batches written on leaving.
    store->batches.clear();
    LeaveMenu();
    ASSERT_FALSE(store->batches.empty());
    for (const engine::StoreBatch& batch : store->batches)
    {
        bool marker = false;
        bool brick = false;
        for (const auto& write : batch.Writes())
        {
            marker = marker || write.key == "CurrentGameplayLevel";
            brick = brick || write.key == EconomySetup::kBrickUpgradeName;
        }
        // Equality is stricter than the message: a batch holding the brick level without the
        // marker fails as well.
        EXPECT_EQ(marker, brick) << "a batch with the marker holds the brick card's level too";
    }
    EXPECT_EQ(Store().GetInt(EconomySetup::kBrickUpgradeName), 1);
}

// A stored level counts only with its marker, already when the card is first enabled: a card
// that is switched off before the menu is ever announced must not store its old level under
// the new marker.
TEST_F(EconomyResetUpgrades, AStoredLevelWithAnOldMarkerReadsAsOneFromTheStart)
{
    Put("LevelProgress", 2);
    Put("CurrentGameplayLevel", 1);
    Put(EconomySetup::kSpeedUpgradeName, 6);
    Build();
    // Read straight after Build, with ShowMenu never called, so the level 1 cannot come from the
    // menu's announcement.
    EXPECT_EQ(Card(EconomySetup::kSpeedUpgradeName).m_Level, 1);
}

} // namespace
