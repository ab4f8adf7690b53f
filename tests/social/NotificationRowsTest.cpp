// The inbox's rows: the invitation's sentence per arena, the board-size picture per box count,
// the fee's picture per currency, the inviter shown being the notification's sender, names that
// cannot recolour the sentence, and a row filled twice answering once with its latest data.
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "tests/social/InboxWorld.h"

namespace {

// Both sentences are built by static functions, so no row or server is needed. Arenas other than
// 2_8_0 and 4_8_2 get the wording for four, as 6_6_1 shows. In a name, a zero-width character
// follows each "<", so "</color>" is no longer read as a tag and the yellow ends where the
// sentence closes it.
TEST(InvitationRowSentence, EachArenaNamesItsGameAndANameCannotRecolourIt) {
    struct Case {
        const char* name;
        std::string arena;
        std::string displayName;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"two players", "2_8_0", "نیما", "<color=yellow>نیما</color> شما را به بازی <color=red>دو</color> تایی دعوت کرده !"},
        {"teams", "4_8_2", "نیما", "<color=yellow>نیما</color> شما را به بازی <color=red>تیمی</color> دعوت کرده !"},
        {"four players", "4_8_0", "نیما", "<color=yellow>نیما</color> شما را به بازی <color=red>چهار</color> تایی دعوت کرده !"},
        {"any other arena", "6_6_1", "نیما", "<color=yellow>نیما</color> شما را به بازی <color=red>چهار</color> تایی دعوت کرده !"},
        {"a name with markup", "2_8_0", "x</color><color=red>",
         "<color=yellow>x<\u200C/color><\u200Ccolor=red></color> شما را به بازی <color=red>دو</color> تایی دعوت کرده !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InviteNotificationItemPresenter::InvitationMessage(c.displayName, c.arena), c.expected);
    }
    // Only the fixed sentence goes through ToFixFarsi here; the name is added afterwards with its
    // "<" already broken up.
    EXPECT_EQ(RequestNotificationItemPresenter::RequestMessage("<b>"),
              GameExtensions::ToFixFarsi(RequestNotificationItemPresenter::kRequestSentence) + "<color=yellow> <\u200Cb> </color>");
}

// Makes single rows on the stage without an inbox around them: Make builds one from the template,
// Data describes an invitation, and Fill sets the row up and waits for it.
struct InvitationRow : InboxWorld {
    InviteNotificationItemPresenter& Make() {
        auto* object = driver.Catalogue().Instantiate(InviteNotificationItemPresenter::kTemplateKey, &driver.Stage());
        // One frame passes before the component is handed to the test.
        driver.Frames(1);
        return *object->GetComponent<InviteNotificationItemPresenter>();
    }
    // The ids are derived from the arena, so a result shows which data it came from: 4_8_2 gives
    // party-4_8_2 and note-4_8_2. The sender and the carried profile are separate arguments, so
    // that a test can make them disagree.
    static InviteNotificationItemData Data(const std::string& sender, const std::string& arena, NakamaUserData carried) {
        InviteNotificationItemData data;
        data.nakamaUserData = std::move(carried);
        data.ArenaName = arena;
        data.partyId = "party-" + arena;
        data.notificationId = "note-" + arena;
        data.notificationSenderId = sender;
        return data;
    }
    // Fills the row and waits for its sentence.
    void Fill(InviteNotificationItemPresenter& row, InviteNotificationItemData data,
              InviteNotificationItemPresenter::AcceptAction accept = {},
              InviteNotificationItemPresenter::RejectAction reject = {}) {
        // Cleared first because the wait below looks for any text. On a second fill the old
        // sentence would otherwise end the wait before the new data had arrived.
        row.messageText->text.clear();
        row.Setup(std::move(data), std::move(accept), std::move(reject));
        EXPECT_TRUE(RunUntil([&] { return !row.messageText->text.empty(); }));
    }
};

// Box counts 4, 6 and 8 choose pictures 0, 1 and 2, and any other count falls back to 0. Coins and
// gems set the fee's picture, while another currency leaves the one from the layout.
TEST_F(InvitationRow, TheBoardSizeAndTheFeeFollowTheArena) {
    const std::string sender = Player("sender");
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    // Just the name, the box count and the currency vary; the fee stays at 70, so one text is
    // expected for every case.
    auto arena = [](const std::string& name, int32_t boxes, CurrencyType currency) {
        ArenaItem item;
        item.name = name;
        item.boxCount = boxes;
        item.playerCount = 2;
        item.feeCurrencyData.CurrencyType = currency;
        item.feeCurrencyData.Amount = 70;
        return item;
    };
    struct Case {
        const char* name;
        ArenaItem arena;
        size_t boxSprite;
        std::shared_ptr<const Sprite> fee;  // none: the layout's picture stays
    };
    const std::vector<Case> cases{
        {"4 boxes, coins", arena("a4", 4, CurrencyType::Coin), 0, assets->GetCoin()},
        {"6 boxes, gems", arena("a6", 6, CurrencyType::Gem), 1, assets->GetGem()},
        {"8 boxes", arena("a8", 8, CurrencyType::Coin), 2, assets->GetCoin()},
        {"any other count, another currency", arena("a5", 5, CurrencyType::XP), 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The invitation carries the arena's name alone, so the row can find the box count and the
        // fee only if the arena is in the dictionary before it is filled.
        nakama->arenaItemDictionary[c.arena.name] = c.arena;
        auto& row = Make();
        // Read before filling, because the XP case has to be compared with the picture the row
        // started with.
        const auto laidOutFee = row.feeImage->sprite;
        Fill(row, Data(sender, c.arena.name, {}));
        EXPECT_EQ(row.boxCountImage->sprite, row.boxCountSprites[c.boxSprite]);
        EXPECT_EQ(row.feeImage->sprite, c.fee ? c.fee : laidOutFee);
        EXPECT_EQ(row.feeText->text, GameExtensions::ToFixFarsi("هزینه: 70"));
        EXPECT_EQ(row.arenaImage->sprite, assets->GetArenaTypeIconSprite(c.arena));
    }
}

// The account on the server and the profile inside the invitation disagree in id, name and level,
// so each check shows which of the two the row used.
TEST_F(InvitationRow, TheInviterShownIsTheSenderTheServerNamesNotTheProfileCarried) {
    TestAccount account;
    account.username = "real";
    account.displayName = "واقعی";
    account.metadata = R"({"level":17})";
    const std::string sender = server.World().AddAccount(account);
    auto& row = Make();
    // The carried profile says level 99 and the account's metadata says 17; the row has to look up
    // the sender and show 17.
    Fill(row, Data(sender, "2_8_0", NakamaUserData("someone-else", "fake", "جعلی", "Avatar_1", 99)));
    EXPECT_EQ(row.nakamaUserData.UserID, std::optional<std::string>(sender));
    EXPECT_NE(row.messageText->text.find("واقعی"), std::string::npos);
    EXPECT_EQ(row.messageText->text.find("جعلی"), std::string::npos);
    EXPECT_EQ(row.levelText->text, GameExtensions::ToFixFarsi("17"));
}

// Setting a row up again has to replace its handlers. If the second setup merely added to the
// first, one click would record both a "first" and a "second" entry.
TEST_F(InvitationRow, ARowFilledTwiceAnswersOnceWithItsLatestData) {
    const std::string sender = Player("sender");
    std::vector<std::string> accepted, rejected;
    auto& row = Make();
    // Each pair of handlers writes its own prefix, which tells an answer through an old handler
    // from one through the new.
    Fill(row, Data(sender, "2_8_0", {}), [&](InviteNotificationItemData d) { accepted.push_back("first " + d.partyId); },
         [&](std::string n, std::string, std::string) { rejected.push_back("first " + n); });
    Fill(row, Data(sender, "4_8_2", {}), [&](InviteNotificationItemData d) { accepted.push_back("second " + d.partyId); },
         [&](std::string n, std::string p, std::string s) { rejected.push_back("second " + n + " " + p + " " + s); });
    row.acceptButton->onClick.Invoke();
    row.rejectButton->onClick.Invoke();
    // Comparing whole lists checks the number of answers as well as their content.
    EXPECT_EQ(accepted, (std::vector<std::string>{"second party-4_8_2"}));
    // The reject handler receives the notification's id, the party's id and the sender's id, in
    // that order.
    EXPECT_EQ(rejected, (std::vector<std::string>{"second note-4_8_2 party-4_8_2 " + sender}));
}

}  // namespace
