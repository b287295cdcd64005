#include "tests/game/GameFixture.h"

#include "engine/core/Log.h"
#include "engine/store/StoreService.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/SkinShop.h"
#include "game/skins/CharacterSkin.h"
#include "game/skins/SkinStore.h"
#include "game/ui/ShopView.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace GameFlow;

// The shop through its screen, on saves in a data folder so that a restart reads them back.
class EconomySkinShop : public gbtest::GameFixture
{
protected:
    // Starts the game on the saves of `folder` holding `gold` (a restart in between, so the
    // wallet reads it like any stored total).
    void BootWithGold(const std::filesystem::path& folder, std::int32_t gold)
    {
        BootGame(folder);
        ASSERT_TRUE(WaitFor<MainMenu>());
        ASSERT_TRUE(engine::StoreService::Of(World()).Store().SetInt(SaveManager::kCurrency, gold));
        BootGame(folder);
        ASSERT_TRUE(WaitFor<MainMenu>());
    }
    ShopView& OpenShop()
    {
        EXPECT_TRUE(Press(Current<MainMenu>()->m_ShopButton));
        EXPECT_TRUE(WaitFor<ShopView>());
        Step(); // the cards are made on the screen's first start
        return *Current<ShopView>();
    }
    ShopItemButton& Item(const std::string& id)
    {
        for (const auto& item : Current<ShopView>()->Items())
        {
            if (item->OfferId() == id)
            {
                return *item.Get();
            }
        }
        ADD_FAILURE() << "no card " << id;
        return *Current<ShopView>()->Items().front().Get();
    }
    std::string PriceText(const std::string& id) { return Item(id).m_Price->GetText(); }
    std::string Message() { return Current<ShopView>()->m_MessageText->GetText(); }
    std::string Worn() { return SkinShop::Instance(World())->Equipped()->id; }
};

TEST_F(EconomySkinShop, APurchaseAndAPutOnSurviveARestartAndAKillRightAfterThePurchase)
{
    engine::testing::TempDirectory killed("gb-shop-killed");
    BootWithGold(data.Path(), 1000);
    ShopView& shop = OpenShop();
    ASSERT_GE(shop.Items().size(), 6u);
    EXPECT_EQ(PriceText("Classic"), "WORN") << "the default skin is owned and worn";
    EXPECT_EQ(shop.m_GoldText->GetText(), "1000");

    ASSERT_TRUE(Press(&Item("Mint")));
    gbtest::CopyStoreFiles(data.Path(), killed.Path());
    EXPECT_EQ(Message(), "Bought Mint!");
    EXPECT_EQ(Wallet().TotalGold(), 850);
    EXPECT_EQ(shop.m_GoldText->GetText(), "850");
    EXPECT_EQ(PriceText("Mint"), "WORN");
    EXPECT_EQ(PriceText("Classic"), "OWNED");

    ASSERT_TRUE(Press(&Item("Ember"))); // 3500
    EXPECT_EQ(Message(), "Ember needs 2650 more gold");
    EXPECT_EQ(Wallet().TotalGold(), 850) << "a skin the gold does not cover takes nothing";
    EXPECT_EQ(Worn(), "Mint");

    ASSERT_TRUE(Press(&Item("Captain"))); // 1800: too dear as well
    ASSERT_TRUE(Press(&Item("Builder")));  // 1200: too dear
    ASSERT_TRUE(Press(&Item("Classic")));
    EXPECT_EQ(Message(), "Wearing Classic");
    ASSERT_TRUE(Press(&Item("Mint")));
    EXPECT_EQ(Message(), "Wearing Mint") << "an owned skin goes on with one press, for nothing";
    EXPECT_EQ(Wallet().TotalGold(), 850);

    // A restart on the saves: the skin is owned and worn, on the menu's figure and in battle.
    BootGame(data.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(Worn(), "Mint");
    EXPECT_TRUE(SkinShop::Instance(World())->Owns("Mint"));
    EXPECT_EQ(Wallet().TotalGold(), 850);
    const auto* figure = BootScene().FindComponent<CharacterSkin>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->SkinId(), "Mint") << "the menu's figure";
    Play(0);
    EXPECT_EQ(PlayerCharacter().GetComponent<CharacterSkin>()->SkinId(), "Mint") << "the battle's character";

    // What a kill right after the purchase left: the whole purchase.
    BootGame(killed.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(Worn(), "Mint");
    EXPECT_TRUE(SkinShop::Instance(World())->Owns("Mint"));
    EXPECT_EQ(Wallet().TotalGold(), 850);
}

TEST_F(EconomySkinShop, PuttingOnSkinsChangesTheMenusFigureAtOnceHatAndTrailIncluded)
{
    BootWithGold(data.Path(), 10000);
    OpenShop();
    const auto* figure = BootScene().FindComponent<CharacterSkin>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(Press(&Item("Builder")));
    EXPECT_EQ(figure->SkinId(), "Builder");
    EXPECT_NE(figure->Hat(), nullptr);
    EXPECT_EQ(figure->Trail(), nullptr);
    ASSERT_TRUE(Press(&Item("Comet")));
    EXPECT_EQ(figure->Hat(), nullptr) << "the hat goes with the skin";
    EXPECT_NE(figure->Trail(), nullptr);
    EXPECT_EQ(Wallet().TotalGold(), 10000 - 1200 - 2500);
}

struct DamagedCase
{
    const char* name;
    const char* owned;    // stored "OwnedSkins" (nullptr: a number instead of a text)
    const char* equipped; // stored "EquippedSkin"
    const char* warning;  // part of the warning logged
    bool mintKept;        // the owned set still holds Mint
};

class EconomySkinShopDamaged : public EconomySkinShop, public ::testing::WithParamInterface<DamagedCase>
{
};

TEST_P(EconomySkinShopDamaged, FallsBackToTheDefaultSkinWithAWarning)
{
    const DamagedCase& c = GetParam();
    BootGame(data.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    engine::KeyValueStore& store = engine::StoreService::Of(World()).Store();
    ASSERT_TRUE(c.owned ? store.SetString(SkinStore::kOwnedSkins, c.owned) : store.SetInt(SkinStore::kOwnedSkins, 7));
    ASSERT_TRUE(store.SetString(SkinStore::kEquippedSkin, c.equipped));
    BootGame(data.Path());
    ASSERT_TRUE(WaitFor<MainMenu>());
    EXPECT_EQ(Worn(), "Classic");
    EXPECT_EQ(SkinShop::Instance(World())->Owns("Mint"), c.mintKept);
    // What the boot read, read again where the warnings can be seen.
    engine::LogCapture capture(World().GetLog());
    auto catalog = Asset<SkinCatalogSO>("data/skins/Skins");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(SkinStore::ReadEquipped(World(), *catalog)->id, "Classic");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.warning)) << c.name;
    OpenShop();
    EXPECT_EQ(PriceText("Classic"), "WORN");
}

INSTANTIATE_TEST_SUITE_P(
    Economy, EconomySkinShopDamaged,
    ::testing::Values(DamagedCase{"OwnedIsNotJson", "{skins: [", "Mint", "OwnedSkins", false},
                      DamagedCase{"OwnedIsANumber", nullptr, "Mint", "OwnedSkins", false},
                      DamagedCase{"EquippedUnknown", R"({"skins": ["Mint"]})", "Golden", "no skin \"Golden\"", true},
                      DamagedCase{"EquippedNeverBought", R"({"skins": ["Mint"]})", "Ember", "was never bought", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
