// The create dialog against the test server: the name and description rules, the price against
// the wallet, the server's answers, the pickers and the open flag.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupDialogParts.h"
#include "groups/Popup_ChooseGroupAvatar.h"
#include "groups/Popup_ChooseGroupLocation.h"
#include "groups/Popup_CreateGroup.h"
#include "tests/groups/GroupDialogsFixture.h"

namespace {

namespace Parts = GroupDialogParts;

// Each case builds a new world with Fresh, opens the dialog, drives it through Submit or by taps,
// and then compares the dialog, the test server's groups, the short message and the log. Fresh has
// to come first, because the scene and the world are null until it has run. A created group takes
// the dialog with it, so cases that look at the dialog after a success hold a WeakRef instead of
// the reference from Open. The created counter goes up when the dialog runs the callback given to
// Setup, which tells a finished creation from a refused one.
struct GroupCreateDialog : GroupDialogsFixture {
    // Hides the base's Fresh, which leaves me as owner of the fixture group. Creating needs a
    // player without a group, and 6000 coins lie above the 5000 price, so cases that are not about
    // money can pay. The counter is reset here because one test may run several worlds in a loop.
    void Fresh() {
        GroupDialogsFixture::Fresh();
        world->LeaveFixtureGroup();
        world->SetWallet(6000, 0);
        created = 0;
    }
    Popup_CreateGroup& Open() {
        auto& dialog = driver().OpenDialog<Popup_CreateGroup>();
        dialog.Setup([this] { ++created; });
        return dialog;
    }
    // Types the name and description, submits, and waits for the dialog's answer: an error line,
    // a short message, or the dialog gone.
    void Submit(Popup_CreateGroup& dialog, const std::string& name, const std::string& description = "") {
        // Submit expects a world with no short message up yet: a note left from before would end
        // the wait below at once.
        dialog.nameInput->SetText(name);
        dialog.descriptionInput->SetText(description);
        // Taken before the button is pressed, since a creation may destroy the dialog while the
        // wait runs. The condition tests weak first, so the later terms never read a dialog that
        // is gone.
        WeakRef<Popup_CreateGroup> weak(&dialog);
        dialog.CreateGroupButton();
        // A failed ASSERT here only returns from Submit; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(world->RunUntil([&] {
            return !weak || weak->IsCloseCalled || !weak->nameErrorText->text.empty() || !world->Note().empty();
        }));
        // The wait can end on IsCloseCalled while the object still exists. Two more frames let the
        // close finish, so that callers can expect their WeakRef to be empty.
        driver().Frames(2);
    }
    std::string Error(Popup_CreateGroup& dialog) { return dialog.nameErrorText->text; }
    std::optional<TestGroup> Created(const std::string& name) {
        // The group comes back as a copy, so callers can inspect it after the access to the
        // server's data has ended. The name must match exactly, and nullopt means that no such
        // group was made.
        return world->server.World().With([&](auto& data) -> std::optional<TestGroup> {
            for (const auto& [id, group] : data.groups) {
                if (group.name == name) return group;
            }
            return std::nullopt;
        });
    }

    int created = 0;
};

TEST_F(GroupCreateDialog, NamesAreCheckedForEmptinessThenLengthInTextUnits) {
    struct Case {
        const char* name;
        std::string typed;
        const char* error;  // none: the group is made
    };
    // Accepted lengths run from 3 to 15. The fifteen Persian letters take 30 bytes in UTF-8 and
    // still pass, so the length is not counted in bytes. Blanks count as letters: two of them give
    // the length error, not the emptiness error, and three make a group.
    const Case cases[] = {
        {"empty", "", "نام اتحاد نمیتواند خالی باشد!!"},
        {"two letters", "ab", Parts::kNameLengthError},
        {"three letters", "abc", nullptr},
        {"fifteen letters", "abcdefghijklmno", nullptr},
        {"fifteen Persian letters", "اتحاداتحاداتحاد", nullptr},
        {"sixteen letters", "abcdefghijklmnop", Parts::kNameLengthError},
        {"two blanks", "  ", Parts::kNameLengthError},
        {"three blanks", "   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto& dialog = Open();
        WeakRef<Popup_CreateGroup> weak(&dialog);
        Submit(dialog, c.typed);
        // The error pointer picks the branch: null means the name must pass.
        if (c.error) {
            ASSERT_TRUE(weak);
            EXPECT_EQ(Error(*weak), c.error);
            // The refusal happens on the phone, so no creation call may have gone out.
            EXPECT_EQ(world->Procedures("group_create"), 0u);
            // Typing clears the line.
            weak->nameInput->SetText(c.typed + "x");
            // The line goes away on typing itself, not because the new text is valid: the empty
            // case becomes "x", which is still too short, and the sixteen letters become
            // seventeen.
            EXPECT_EQ(Error(*weak), "");
        } else {
            EXPECT_TRUE(Created(c.typed));
            EXPECT_EQ(created, 1);
            EXPECT_FALSE(weak);
        }
    }
}

TEST_F(GroupCreateDialog, DescriptionsUpTo115UnitsAreAccepted) {
    // Both sides of the limit: 115 letters make the group, 116 do not. The letter d is one unit
    // and one byte, so this pair does not tell the two ways of counting apart.
    for (size_t length : {115u, 116u}) {
        SCOPED_TRACE(length);
        Fresh();
        auto& dialog = Open();
        Submit(dialog, "ستاره‌ها", std::string(length, 'd'));
        if (length == 115) {
            EXPECT_TRUE(Created("ستاره‌ها"));
        } else {
            // Unlike a bad name, a long description is answered by a short message. The expected
            // text goes through ToFixFarsi because the message shows its text in that form.
            EXPECT_EQ(world->Note(), GameExtensions::ToFixFarsi(Parts::kDescriptionTooLong));
            EXPECT_EQ(world->Procedures("group_create"), 0u);
            EXPECT_TRUE(driver().Coordinator().PopupIsUp<Popup_CreateGroup>());
        }
    }
}

TEST_F(GroupCreateDialog, ATakenNameIsSaidUnderTheName) {
    Fresh();
    auto& dialog = Open();
    // This is the fixture group's own name. LeaveFixtureGroup takes only me out of it, so the
    // group is still on the server and the name is taken without further setup.
    Submit(dialog, "شیرهای پارس");
    EXPECT_EQ(Error(dialog), Parts::kNameTakenError);
    EXPECT_EQ(world->Procedures("group_create"), 0u);
    // The button has to work again, or the player could not try another name in the same dialog.
    EXPECT_TRUE(dialog.submitGroupButton->Interactable());
}

TEST_F(GroupCreateDialog, AFailedNameCheckSaysSoAndLocksNothing) {
    Fresh();
    // The name check reads this list before the creation is sent. The handler is set after Fresh
    // because the server belongs to the world that Fresh builds.
    world->server.OnHttp("GET", "/v2/group", [](const TestHttpRequest&) { return TestHttpReply::Error(500, 13, "down"); });
    auto& dialog = Open();
    Submit(dialog, "ستاره‌ها");
    EXPECT_EQ(Error(dialog), Parts::kNameCheckFailed);
    EXPECT_TRUE(dialog.submitGroupButton->Interactable());
    // A check that failed must not be taken for a free name, so the creation is not sent.
    EXPECT_EQ(world->Procedures("group_create"), 0u);
}

TEST_F(GroupCreateDialog, ThePriceIsPaidWithAtLeastItsAmountAndOtherwiseTheShopOpens) {
    struct Case {
        const char* name;
        CurrencyType currency;
        int32_t held;
        bool made;
        const char* note;
    };
    // The price itself is enough: 5000 of 5000 pays, while 4999 and 49 are one short.
    const Case cases[] = {
        {"4999 of 5000 coins", CurrencyType::Coin, 4999, false, "سکه کافی برای ساخت اتحاد نداری"},
        {"5000 of 5000 coins", CurrencyType::Coin, 5000, true, ""},
        {"49 of 50 gems", CurrencyType::Gem, 49, false, "الماس کافی برای ساخت اتحاد نداری"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Opened before the dialog so that there is a main screen to land on; its landed list
        // records the tabs.
        auto& main = world->OpenMainScreen();
        const bool gem = c.currency == CurrencyType::Gem;
        // The price is set before the dialog opens, because the cost text is read right after
        // Open.
        world->nakama->CreateGroupCurrencyData = CurrencyData{c.currency, gem ? 50 : 5000, std::nullopt};
        // The other currency is set to zero, so the gem case cannot pass by way of coins.
        world->SetWallet(gem ? 0 : c.held, gem ? c.held : 0);
        auto& dialog = Open();
        // Copied now, since the dialog is gone after Submit in every one of these cases.
        const std::string shown = dialog.costText->text;
        EXPECT_EQ(shown, gem ? "۵۰ الماس" : "۵۰۰۰ سکه");
        WeakRef<Popup_CreateGroup> weak(&dialog);
        Submit(dialog, "ستاره‌ها");
        driver().Frames(2);
        // The dialog closes both ways: after a creation, and when the player is sent to the shop.
        EXPECT_FALSE(weak);
        EXPECT_EQ(Created("ستاره‌ها").has_value(), c.made);
        EXPECT_EQ(created, c.made ? 1 : 0);
        EXPECT_EQ(world->Note(), GameExtensions::ToFixFarsi(c.note));
        // Compared as a whole list, so a second landing fails too: one landing on the shop when
        // the money is short, none when the group is made.
        EXPECT_EQ(main.landed, c.made ? std::vector<MainScreenTab>{} : std::vector<MainScreenTab>{MainScreenTab::Shop});
    }
    // The server reckoned the price: the wallet on the phone is the server's after the creation.
    Fresh();
    // Exactly the default price, so 5000 - 5000 leaves the 0 expected below.
    world->SetWallet(5000, 0);
    auto& dialog = Open();
    Submit(dialog, "ستاره‌ها");
    EXPECT_EQ(world->nakama->Wallet->Coins, 0);
    EXPECT_TRUE(world->Logged("CreateGroupButton : Success"));
    EXPECT_TRUE(world->Logged("ItemType: CreateGroup"));
    EXPECT_TRUE(world->Logged("GameAnalyticsDesign: Group:CreateGroup:Open:"));
    // LeaveFixtureGroup emptied the phone's group, so a value here was put there by the creation.
    ASSERT_TRUE(world->nakama->group);
    EXPECT_EQ(world->nakama->group->name, "ستاره‌ها");
}

TEST_F(GroupCreateDialog, TheServersRefusalsAreShownAndTheButtonComesBack) {
    struct Case {
        const char* name;
        // Runs after Fresh and before Open, so it changes the new world before the dialog sees it.
        std::function<void(GroupDialogsWorld&)> arrange;
        std::string note;
    };
    const Case cases[] = {
        {"already in a group", [](GroupDialogsWorld& w) {
             w.server.World().With([&](auto& data) { data.groups[w.groupId].members.emplace_back(w.me, 2); });
         }, GameExtensions::ToFixFarsi("درحال حاضر عضو یک اتحاد هستی!!")},
        // The phone believes in coins the server does not hold.
        {"refused by the server", [](GroupDialogsWorld& w) {
             // Fresh wrote 6000 coins to both sides and this lowers only the server's to 10. The
             // phone's check of 6000 against 5000 passes, so the refusal has to come from the
             // server.
             w.server.World().EditAccount(w.me, [](TestAccount& account) { account.wallet = R"({"coins":10})"; });
         }, GameExtensions::ToFixFarsi("ساخت اتحاد با مشکل مواجه شد، دوباره تلاش کن")},
        {"the call fails", [](GroupDialogsWorld& w) {
             w.server.OnRpc("group_create", [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
         }, GameExtensions::ToFixFarsi("ساخت اتحاد با مشکل مواجه شد، دوباره تلاش کن")},
        // Another player takes the name between the dialog's check and the creation's own.
        {"the name taken meanwhile", [](GroupDialogsWorld& w) {
             // The counter is shared because the handler outlives this lambda's scope. The first
             // list is empty, so the dialog's check finds the name free; each later list holds the
             // name.
             auto lists = std::make_shared<int>(0);
             w.server.OnHttp("GET", "/v2/group", [lists](const TestHttpRequest&) {
                 if ((*lists)++ == 0) return TestHttpReply::Json({{"groups", nlohmann::json::array()}});
                 return TestHttpReply::Json({{"groups", {{{"id", "other"}, {"name", "ستاره‌ها"}}}}});
             });
         }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.arrange(*world);
        auto& dialog = Open();
        Submit(dialog, "ستاره‌ها");
        EXPECT_EQ(world->Note(), c.note);
        // A case with an empty note is the one answered under the name field; the others must
        // leave that line blank.
        EXPECT_EQ(Error(dialog), c.note.empty() ? "نام وارد شده تکراری میباشد" : "");
        ASSERT_TRUE(driver().Coordinator().PopupIsUp<Popup_CreateGroup>());
        EXPECT_TRUE(dialog.submitGroupButton->Interactable());
        // The typed name stays, so the player can try again without typing it anew.
        EXPECT_EQ(dialog.nameInput->GetText(), "ستاره‌ها");
        EXPECT_EQ(created, 0);
    }
}

TEST_F(GroupCreateDialog, AFailedProfileReloadStillEndsTheCreationAsASuccess) {
    Fresh();
    auto& dialog = Open();
    WeakRef<Popup_CreateGroup> weak(&dialog);
    // The account read after the creation fails.
    world->server.OnHttp("GET", "/v2/account", [](const TestHttpRequest&) { return TestHttpReply::Error(500, 13, "down"); });
    Submit(dialog, "ستاره‌ها");
    // Submit may return as soon as the close is called; this waits until the dialog is really
    // gone.
    ASSERT_TRUE(world->RunUntil([&] { return !weak; }));
    EXPECT_TRUE(Created("ستاره‌ها"));
    // The group already exists on the server by then, so the failed read is only logged and the
    // opener is still told of a success.
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(world->Logged("the profile reload failed"));
}

TEST_F(GroupCreateDialog, PickersClosedWithoutAChoiceKeepThePictureAndTheProvince) {
    Fresh();
    auto& dialog = Open();
    // A new dialog starts with a random picture from 0 to 22, which matches the 23 items counted
    // in the picker below.
    const int32_t random = dialog.groupAvatar;
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 22);
    EXPECT_EQ(dialog.groupLocationText->text, "انتخاب نشده");

    ASSERT_TRUE(driver().Tap("ChooseAvatarButton"));
    driver().Step(0.5);
    auto* avatars = driver().Get("Popup_ChooseGroupAvatar(Clone)").GetComponent<Popup_ChooseGroupAvatar>();
    EXPECT_EQ(avatars->avatarItemsContent->ChildCount(), 23u);
    // Closed directly, without tapping an item, so the starting picture must survive.
    avatars->Close();
    driver().Frames(2);
    EXPECT_EQ(dialog.groupAvatar, random);

    ASSERT_TRUE(driver().Tap("ChooseLocationButton"));
    driver().Step(0.5);
    auto* provinces = driver().Get("Popup_ChooseGroupLocation(Clone)").GetComponent<Popup_ChooseGroupLocation>();
    EXPECT_EQ(provinces->locationItemsContent->ChildCount(), 31u);
    provinces->Close();
    driver().Frames(2);
    // Zero is the value without a chosen province, and it is sent as such: the group's langTag is
    // "0" at the end.
    EXPECT_EQ(dialog.groupLocation, 0);

    // A choice on the picture itself, through its item.
    ASSERT_TRUE(driver().Tap("GroupAvatar"));
    driver().Step(0.5);
    // Differs from the starting picture and stays in range: 5 gives 6, and 22 wraps round to 0.
    // Without the change, a tap that did nothing could pass.
    const int32_t other = (random + 1) % 23;
    ASSERT_TRUE(driver().Tap("GroupAvatarItem_" + std::to_string(other)));
    driver().Step(0.5);
    EXPECT_EQ(dialog.groupAvatar, other);
    // Tapping an item closes the picker by itself; the case does not call Close this time.
    EXPECT_FALSE(driver().Coordinator().PopupIsUp<Popup_ChooseGroupAvatar>());

    Submit(dialog, "ستاره‌ها");
    const auto group = Created("ستاره‌ها");
    ASSERT_TRUE(group);
    // The server keeps the province and the picture as numbers written out as text.
    EXPECT_EQ(group->langTag, "0");
    EXPECT_EQ(group->avatarUrl, std::to_string(other));
}

TEST_F(GroupCreateDialog, ANewGroupStartsOpenAndOneTapMakesItClosed) {
    Fresh();
    auto& dialog = Open();
    EXPECT_EQ(dialog.groupOpenState->text, "عمومی");
    ASSERT_TRUE(driver().Tap("OpenStateButton"));
    EXPECT_EQ(dialog.groupOpenState->text, "خصوصی");
    // The field opens the same picker as ChooseLocationButton does in the case above.
    ASSERT_TRUE(driver().Tap("LocationField"));
    driver().Step(0.5);
    // The number in the item's name is the province's own: item 4 shows its name in the dialog and
    // reaches the server as langTag "4".
    ASSERT_TRUE(driver().Tap("GroupLocationItem_4"));
    driver().Step(0.5);
    EXPECT_EQ(dialog.groupLocationText->text, "اصفهان");
    Submit(dialog, "ستاره‌ها");
    const auto group = Created("ستاره‌ها");
    ASSERT_TRUE(group);
    // The open flag reaches the server as well as the label, and the logged event ends in Close
    // where an untouched dialog logs Open.
    EXPECT_FALSE(group->open);
    EXPECT_EQ(group->langTag, "4");
    EXPECT_TRUE(world->Logged("GameAnalyticsDesign: Group:CreateGroup:Close:"));
}

}  // namespace
