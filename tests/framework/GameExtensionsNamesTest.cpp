/*
 * Checks the helpers that turn enumerations, provinces, arenas and store packs into text or icons,
 * along with currency filters, the shares paid on a draw, the choice of a store pack and SHA-256
 * hashing. Most are plain functions tested through tables of cases. The pack choice is different:
 * it finds the shop through the ServiceLocator, so its fixture registers a NakamaManager and fills
 * that manager's shop dictionary before asking.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Console.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// Values without a name, whether a None or Unknown member or a number cast from outside the
// enumeration, give an empty string and do not throw.
TEST(GameExtensionsNames, EnumerationNamesAndTheirOutsides) {
    EXPECT_EQ(GameExtensions::ToStringExt(EconomyCategoryType::Offer), "offer");
    EXPECT_EQ(GameExtensions::ToStringExt(static_cast<EconomyCategoryType>(3)), "");
    EXPECT_EQ(GameExtensions::ToString(ClaimableRewardType::General), "general");
    EXPECT_EQ(GameExtensions::ToString(ClaimableRewardType::Unknown), "");
    EXPECT_EQ(GameExtensions::ToStringFarsi(InventoryRarityType::Legendary), "شاهکار");
    EXPECT_EQ(GameExtensions::ToStringFarsi(static_cast<InventoryRarityType>(-1)), "");
    EXPECT_EQ(GameExtensions::ToStringFarsi(InventoryItemType::Avatar), "آواتار");
    EXPECT_EQ(GameExtensions::ToStringFarsi(InventoryItemType::Chat), "چت");
    EXPECT_EQ(GameExtensions::ToStringFarsi(InventoryItemType::None), "");
    EXPECT_EQ(GameExtensions::ToStringFarsi(GroupMemberStatus::JoinRequest), "درخواست");
    EXPECT_EQ(GameExtensions::ToStringFarsi(GroupMemberStatus::None), "");
}

// Provinces run from 1 to 31. Zero means none chosen, and numbers outside the range, such as 32
// and -3, fall back to that same text.
TEST(GameExtensionsNames, Provinces) {
    struct Case {
        int32_t value;
        std::string name;
    };
    const Case cases[] = {{0, "انتخاب نشده"}, {1, "آذربایجان شرقی"}, {8, "تهران"},     {9, "چهارمحال و بختیاری"},
                          {16, "سیستان و بلوچستان"}, {23, "کهگیلویه و بویراحمد"}, {31, "یزد"},
                          {32, "انتخاب نشده"}, {-3, "انتخاب نشده"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GameExtensions::GroupLocationToFarsiName(c.value), c.name);
    }
}

// The text is built from the type and the two numbers, with the 8 written twice, and the "4_8_2"
// string plays no part in it. A type without a name is written as its number, so 7 gives
// "7_8_8_4".
TEST(GameExtensionsNames, ArenaEventCategory) {
    ArenaItem arena{"4_8_2", ArenaTypeEnum::Team, 8, 4};
    EXPECT_EQ(GameExtensions::ToEventCategoryName(arena), "Team_8_8_4");
    arena.arenaType = static_cast<ArenaTypeEnum>(7);
    EXPECT_EQ(GameExtensions::ToEventCategoryName(arena), "7_8_8_4");
}

// Only the exact ids ending in 1 to 6 have a name and an icon of their own. The match is
// case-sensitive and covers the whole ending, so coin10 is not taken for coin1. Unknown ids give
// an empty name and the plain Coin icon, while an empty id has a text of its own.
TEST(GameExtensionsNames, StorePackNamesAndIcons) {
    struct Case {
        std::string productId;
        std::string name;
        ShopCurrencyTypeEnum icon;
    };
    const Case cases[] = {
        {"com.vorlane.pemtar.coin1", "بسته سکه 1", ShopCurrencyTypeEnum::Coin_01},
        {"com.vorlane.pemtar.coin6", "بسته سکه 6", ShopCurrencyTypeEnum::Coin_06},
        {"com.vorlane.pemtar.gem1", "بسته الماس 1", ShopCurrencyTypeEnum::Gem_01},
        {"com.vorlane.pemtar.gem6", "بسته الماس 6", ShopCurrencyTypeEnum::Gem_06},
        {"com.vorlane.pemtar.coin7", "", ShopCurrencyTypeEnum::Coin},
        {"com.vorlane.pemtar.coin10", "", ShopCurrencyTypeEnum::Coin},
        {"com.vorlane.pemtar.Coin1", "", ShopCurrencyTypeEnum::Coin},
        {"", "خالی", ShopCurrencyTypeEnum::Coin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        StoreItem item;
        item.ItemName = c.productId;
        EXPECT_EQ(GameExtensions::ToStringFarsiItemName(item), c.name);
        EXPECT_EQ(GameExtensions::ToShopCurrencyTypeEnum(item), c.icon);
    }
}

TEST(GameExtensionsNames, CurrencyChecks) {
    EXPECT_TRUE(GameExtensions::IsInventory(VirtualCurrency(CurrencyType::Avatar, "a")));
    EXPECT_TRUE(GameExtensions::IsInventory(VirtualCurrency(CurrencyType::Chat, "c")));
    EXPECT_FALSE(GameExtensions::IsInventory(VirtualCurrency(CurrencyType::RealMoney, 1)));
    EXPECT_FALSE(GameExtensions::IsInventory(VirtualCurrency(CurrencyType::Coin, 1)));

    // Only the first entry decides: its amount is 0, so the result is empty even though 50 gems
    // follow.
    const std::vector<CurrencyData> zeroFirst{{CurrencyType::Coin, 0, ""}, {CurrencyType::Gem, 50, ""}};
    EXPECT_FALSE(GameExtensions::GetValidCurrencyData(zeroFirst).has_value());
    EXPECT_FALSE(GameExtensions::GetValidCurrencyData({}).has_value());
    const auto valid = GameExtensions::GetValidCurrencyData({{CurrencyType::Gem, 3, ""}});
    ASSERT_TRUE(valid.has_value());
    EXPECT_EQ(valid->Amount, 3);
}

// Players share seventy percent of a reward, and a share of ten or more is rounded down to tens.
// For 100 coins and two players, 70 / 2 = 35 becomes 30; for 500 gems and four players, 350 / 4 =
// 87 becomes 80. Ten coins give 7 / 2 = 3, which stays as it is.
TEST(GameExtensionsNames, DrawShares) {
    struct Case {
        const char* name;
        std::vector<VirtualCurrency> rewards;
        int32_t players;
        std::vector<std::pair<CurrencyType, int32_t>> shares;
    };
    // Thirty coins for three players guard the percentage: it must come to exactly 21 for a share
    // of 7, since 20 would give 6. Zero players must give zero amounts and not divide by zero. XP
    // is passed on whole, and currencies other than coins, gems and XP are dropped from the
    // result.
    const Case cases[] = {
        {"rounded down to tens", {{CurrencyType::Coin, 100}}, 2, {{CurrencyType::Coin, 30}}},
        {"small share kept unrounded", {{CurrencyType::Coin, 10}}, 2, {{CurrencyType::Coin, 3}}},
        {"four players", {{CurrencyType::Gem, 500}}, 4, {{CurrencyType::Gem, 80}}},
        {"seventy percent is exact", {{CurrencyType::Coin, 30}}, 3, {{CurrencyType::Coin, 7}}},
        {"no players gives nothing", {{CurrencyType::Coin, 100}, {CurrencyType::Gem, 40}}, 0,
         {{CurrencyType::Coin, 0}, {CurrencyType::Gem, 0}}},
        {"xp kept, others left out",
         {{CurrencyType::XP, 25}, {CurrencyType::CRC, 9}, {CurrencyType::Avatar, "x"}}, 2, {{CurrencyType::XP, 25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<CurrencyType, int32_t>> got;
        for (const auto& share : GameExtensions::GetRewardsDraws(c.rewards, c.players)) {
            got.emplace_back(share.Type, share.Amount);
        }
        EXPECT_EQ(got, c.shares);
    }
}

// The first line carries the seventy percent and the second the finished share: 100 gems give 70,
// then 70 / 2 = 35 rounded down to 30. The spelling has to match the logged text exactly.
TEST(GameExtensionsNames, DrawShareLogLines) {
    ConsoleCapture capture;
    (void)GameExtensions::GetRewardsDraws({{CurrencyType::Gem, 100}}, 2);
    EXPECT_TRUE(capture.Contains("GetRewardsTie Gem rewardSeventry : 70"));
    EXPECT_TRUE(capture.Contains("GetRewardsTie Gem reward : 30"));
}

// Gives each test an empty shop behind a freshly filled registry. The fixture keeps its own
// pointer to the manager, so packs can be added after it has been registered.
class StorePickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceLocator::Clear();
        ServiceLocator::Init();
        nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
    }
    // The registry is global, so it is emptied here to keep this manager from reaching later
    // tests.
    void TearDown() override { ServiceLocator::Clear(); }

    void AddPack(const std::string& name, CurrencyType type, int32_t amount) {
        auto item = std::make_shared<StoreItem>();
        item->ItemName = name;
        item->Reward.Currencies.push_back({type, amount, ""});
        nakama->economyDictionary[EconomyCategoryType::Shop].TryAdd(name, item);
    }

    // Turns a null result into "none", so that finding no pack can be compared like a name.
    std::string Pick(int32_t amount, CurrencyType type) {
        const auto item = GameExtensions::GetStoreItemToPurchaseThisAmount(amount, type);
        return item ? item->ItemName : "none";
    }

    std::shared_ptr<NakamaManager> nakama;
};

// Packs are added out of size order to show that the amount decides and not the position. An equal
// amount counts as covering, so 200 still gets c200 while 201 needs c500. Of the two packs of 200,
// the one added first wins.
TEST_F(StorePickTest, SmallestCoveringPackEarlierOnTies) {
    AddPack("c500", CurrencyType::Coin, 500);
    AddPack("g100", CurrencyType::Gem, 100);
    AddPack("c200", CurrencyType::Coin, 200);
    AddPack("c200b", CurrencyType::Coin, 200);
    EXPECT_EQ(Pick(150, CurrencyType::Coin), "c200");
    EXPECT_EQ(Pick(200, CurrencyType::Coin), "c200");
    EXPECT_EQ(Pick(201, CurrencyType::Coin), "c500");
    EXPECT_EQ(Pick(501, CurrencyType::Coin), "none");
    EXPECT_EQ(Pick(50, CurrencyType::Gem), "g100");
}

// For 35 gems, g30 falls short and both 80s leave a surplus of 45, so the earlier one is offered.
// For 50 coins, g60 would leave only 10 over but is the wrong currency, so c900 is taken despite
// its surplus of 850.
TEST_F(StorePickTest, ThePackWithTheSmallestSurplusOfThePricesCurrency) {
    struct Pack {
        const char* name;
        CurrencyType type;
        int32_t amount;
    };
    struct Case {
        const char* name;
        std::vector<Pack> packs;
        int32_t price;
        CurrencyType type;
        const char* offered;
    };
    const std::vector<Case> cases{
        {"35 gems: the first of two 80s", {{"g30", CurrencyType::Gem, 30}, {"g80a", CurrencyType::Gem, 80}, {"g80b", CurrencyType::Gem, 80}},
         35, CurrencyType::Gem, "g80a"},
        {"35 gems: an exact pack", {{"g30", CurrencyType::Gem, 30}, {"g35", CurrencyType::Gem, 35}}, 35, CurrencyType::Gem, "g35"},
        {"a coin price looks only at coin packs", {{"g60", CurrencyType::Gem, 60}, {"c900", CurrencyType::Coin, 900}},
         50, CurrencyType::Coin, "c900"},
        {"nothing covers", {{"g30", CurrencyType::Gem, 30}, {"c900", CurrencyType::Coin, 900}}, 35, CurrencyType::Gem, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one shop, so packs left over from the previous case could win this one.
        nakama->economyDictionary[EconomyCategoryType::Shop].Clear();
        for (const auto& pack : c.packs) AddPack(pack.name, pack.type, pack.amount);
        EXPECT_EQ(Pick(c.price, c.type), c.offered);
    }
}

// Without AddPack the shop has no entries. The caller gets a null item, and the log line tells
// this apart from a shop where nothing covers the price.
TEST_F(StorePickTest, EmptyShopGivesNoneWithALogLine) {
    ConsoleCapture capture;
    EXPECT_EQ(Pick(10, CurrencyType::Coin), "none");
    EXPECT_TRUE(capture.Contains("the shop list is not loaded"));
}

// GetHashString writes the digest as upper-case hex, and empty input has a digest too. GetHash
// returns the raw bytes, so its first byte equals the first two hex digits.
TEST(GameExtensionsHash, Sha256) {
    EXPECT_EQ(GameExtensions::GetHashString(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    EXPECT_EQ(GameExtensions::GetHashString("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(GameExtensions::GetHash("abc")[0], 0xBA);
}

}  // namespace
