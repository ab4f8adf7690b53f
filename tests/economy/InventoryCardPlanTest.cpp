// The inventory grid's choice of cards: state and store entry per owned, equipped, sold, free,
// earned and offer-only cosmetic, the owned-only mode, keys the build lacks, keys already carded,
// the rarity order, and kinds that are not kinds.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "economy/InventoryCardPlan.h"
#include "server/NakamaUserData.h"

namespace {

using R = InventoryRarityType;
using S = CosmeticAssetState;
using T = InventoryItemType;
using P = CosmeticPurchaseStateEnumType;

// An aggregate, so the tests give only the leading fields they need: {"sticker_love", "sticker"}
// leaves the rarity Standard, no purchase record and not free. The order of the fields is part of
// that shorthand and must stay as it is.
struct Entry {
    std::string key;
    std::string set = "avatar";
    R rarity = R::Standard;
    std::optional<P> purchase;
    bool free = false;
};

// gtest builds a new fixture for each test, so lists, flags and log start from these defaults.
// Within a test nothing here empties the log between two calls of Run.
struct Plan : ::testing::Test {
    // One string serves as dictionary key and as ItemName. ItemType keeps its default, so the set
    // word is the field that tells the kinds apart here.
    void Add(const Entry& e) {
        auto item = std::make_shared<InventoryItem>();
        item->ItemName = e.key;
        item->ItemSet = e.set;
        item->RarityType = e.rarity;
        item->IsFree = e.free;
        // Without a value the item has no purchase record at all. That counts as purchasable:
        // avatar_sold has none and is still expected to carry its store entry.
        if (e.purchase) item->PurchaseState = CosmeticPurchaseState{*e.purchase, "Popup_Progression", ""};
        catalogue.TryAdd(e.key, item);
    }
    void Sell(const std::string& key) {
        auto entry = std::make_shared<StoreItem>();
        entry->ItemName = key;
        store.TryAdd(key, entry);
    }
    // The input borrows pointers to the fixture's members, and the two lambdas read their sets
    // only when called, so a test may fill the sets at any point before Run.
    std::vector<InventoryCardStep> Run(T kind, bool onlyOwned = false) {
        InventoryCardInput input;
        input.catalogue = &catalogue;
        // Null and empty are different inputs. The flags let a test withhold a list that does have
        // content.
        input.owned = ownedPresent ? &owned : nullptr;
        input.store = storePresent ? &store : nullptr;
        input.self = &self;
        input.inBuild = [this](const std::string& key) { return !missingFromBuild.count(key); };
        input.carded = [this](const std::string& key) { return carded.count(key) > 0; };
        input.kind = kind;
        input.onlyOwned = onlyOwned;
        return InventoryCardPlan::Plan(input, log);
    }
    static std::vector<std::string> Keys(const std::vector<InventoryCardStep>& steps) {
        std::vector<std::string> keys;
        for (const auto& step : steps) keys.push_back(step.key);
        return keys;
    }

    OrderedDictionary<std::string, std::shared_ptr<InventoryItem>> catalogue;
    std::vector<std::string> owned;
    bool ownedPresent = true;
    StoreList store;
    bool storePresent = true;
    // "avatar_worn" is the avatar this player wears. The Selected case depends on its key being
    // this same string.
    NakamaUserData self{"self-id", "sara", "سارا", "avatar_worn", 5};
    std::set<std::string> missingFromBuild, carded;
    std::vector<std::string> log;
};

TEST_F(Plan, EachEntryGetsTheStateAndStoreEntryOfItsRelationToThePlayer) {
    struct Case {
        const char* name;
        Entry entry;
        bool owns;
        bool sold;
        T kind;
        S state;
        // Whether the step must carry the store entry. It differs from sold, because a listed item
        // that is owned, free, earned or offer-only must not bring its entry along.
        bool withEntry;
    };
    const std::vector<Case> cases{
        {"owned and equipped", {"avatar_worn"}, true, false, T::Avatar, S::Selected, false},
        {"owned, not equipped", {"avatar_kept"}, true, true, T::Avatar, S::UnLocked, false},
        {"owned sticker", {"sticker_love", "sticker"}, true, false, T::Sticker, S::UnLockedNotSelectable, false},
        {"owned chat pack", {"chat_hello", "chat"}, true, false, T::Chat, S::UnLockedNotSelectable, false},
        {"unowned and sold", {"avatar_sold"}, false, true, T::Avatar, S::Locked, true},
        {"unowned without a store entry", {"avatar_unlisted"}, false, false, T::Avatar, S::Locked, false},
        {"unowned and free", {"avatar_free", "avatar", R::Standard, std::nullopt, true}, false, true, T::Avatar, S::Locked, false},
        {"earned, not sold", {"avatar_earned", "avatar", R::Standard, P::NonPurchasable}, false, true, T::Avatar, S::Locked, false},
        {"offer only", {"avatar_offer", "avatar", R::Standard, P::OfferOnly}, false, true, T::Avatar, S::Locked, false},
        {"purchasable record, sold", {"avatar_record", "avatar", R::Standard, P::Purchasable}, false, true, T::Avatar, S::Locked, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the lists are emptied for each; otherwise the second row
        // would plan two entries and fail the size check.
        catalogue = {};
        store = {};
        owned.clear();
        Add(c.entry);
        if (c.owns) owned.push_back(c.entry.key);
        if (c.sold) Sell(c.entry.key);
        const auto steps = Run(c.kind);
        ASSERT_EQ(steps.size(), 1u);
        ASSERT_NE(steps[0].item, nullptr);
        EXPECT_EQ(steps[0].state, c.state);
        EXPECT_EQ(steps[0].storeItem != nullptr, c.withEntry);
    }
    // Checked once after the loop, which is enough because the log gathers the lines of all rows:
    // no ordinary relation may write one.
    EXPECT_TRUE(log.empty());
}

TEST_F(Plan, OwnedOnlyModeTakesNoStepForUnownedEntries) {
    Add({"avatar_a"});
    Add({"avatar_b"});
    Add({"avatar_c"});
    owned = {"avatar_b"};
    // The same catalogue gives one step with the flag and three without it, so unowned entries are
    // dropped entirely rather than returned without a card.
    EXPECT_EQ(Keys(Run(T::Avatar, true)), std::vector<std::string>{"avatar_b"});
    EXPECT_EQ(Keys(Run(T::Avatar, false)), (std::vector<std::string>{"avatar_a", "avatar_b", "avatar_c"}));
}

TEST_F(Plan, AbsentListsCountAsNothingOwnedAndNothingForSale) {
    Add({"avatar_worn"});
    Sell("avatar_worn");
    ownedPresent = false;
    storePresent = false;
    const auto steps = Run(T::Avatar);
    ASSERT_EQ(steps.size(), 1u);
    // The key is the worn avatar and is on sale, yet the state is Locked: being equipped counts
    // for nothing unless the key is also in the owned list.
    EXPECT_EQ(steps[0].state, S::Locked);
    EXPECT_EQ(steps[0].storeItem, nullptr);
}

TEST_F(Plan, AKeyTheBuildLacksOrTheGridHoldsTakesAStepWithoutACard) {
    Add({"avatar_a"});
    Add({"avatar_missing"});
    Add({"avatar_carded"});
    // Owning the missing item shows that ownership does not save it from losing its card.
    owned = {"avatar_missing"};
    missingFromBuild = {"avatar_missing"};
    carded = {"avatar_carded"};
    const auto steps = Run(T::Avatar);
    // All three keys keep their place in the plan. A null item marks a step without a card, so
    // callers must test it before use.
    ASSERT_EQ(Keys(steps), (std::vector<std::string>{"avatar_a", "avatar_missing", "avatar_carded"}));
    EXPECT_NE(steps[0].item, nullptr);
    EXPECT_EQ(steps[1].item, nullptr);
    EXPECT_EQ(steps[2].item, nullptr);
    // Only the key missing from the build is logged; the one already carded passes silently.
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test. The text
    // between the braces is left open.
    EXPECT_EQ(log[0].rfind("InventoryItem.key = avatar_missing , InventoryItem.value = {", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("} is not valid !"), std::string::npos) << log[0];
}

TEST_F(Plan, CardsComeInStableRarityOrderOfTheKindOnly) {
    Add({"legendary_1", "avatar", R::Legendary});
    Add({"epic_1", "avatar", R::Epic});
    Add({"standard_1", "avatar", R::Standard});
    Add({"frame_1", "frame", R::Standard});
    Add({"epic_2", "avatar", R::Epic});
    Add({"rare_1", "avatar", R::Rare});
    Add({"standard_2", "avatar", R::Standard});
    owned = {"epic_2", "legendary_1"};
    // Equal rarities keep catalogue order, so epic_1 stays before epic_2 although epic_2 is owned.
    // frame_1 is Standard too, but its set is another kind and it drops out.
    EXPECT_EQ(Keys(Run(T::Avatar)), (std::vector<std::string>{"standard_1", "standard_2", "rare_1", "epic_1", "epic_2",
                                                               "legendary_1"}));
}

TEST_F(Plan, NoneFillsNothingAndAnUnknownKindIsRefused) {
    Add({"avatar_a"});
    EXPECT_TRUE(Run(T::None).empty());
    // 42 matches no enumerator, so it has to end in an exception, whereas None is a valid request
    // with an empty answer.
    EXPECT_THROW((void)Run(static_cast<T>(42)), std::invalid_argument);
}

}  // namespace
