// The group chat on the scene against the test server: the first page and the load-more row,
// paging to the end, what history and live codes show, rewrites and removals in place, sending,
// senders the member table lacks, forged requests, other groups' messages, and the bubbles'
// tooltips, invitation states and the checks of accepting an invitation or a join request.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatMessageTooltip.h"
#include "server/NakamaUserData.h"
#include "tests/groups/GroupChatWorld.h"

namespace {

using Item = GroupChatMessageItemPresenter;
using Kind = GroupChatMessageTypeEnum;

// Each test gets its own scene and its own server world. Messages kept before the chat opens
// arrive as history, and messages posted afterwards are heard live. Answers come over later
// frames, so a test waits with RunUntil for a state and only then compares bubbles, texts and
// buttons.
struct GroupChatView : ::testing::Test {
    // The bubbles in the list's order.
    std::vector<Item*> Bubbles(GroupChatPresenter& view) {
        std::vector<Item*> found;
        auto& content = view.content->GetGameObject();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            auto* child = content.GetChild(i);
            // A removed bubble can still be a child while it is being destroyed, and other
            // children carry no presenter. Skipping both keeps the count equal to the messages
            // shown.
            if (auto* item = child->GetComponent<Item>(); item && !child->IsDestroying()) found.push_back(item);
        }
        return found;
    }
    // The newest smooth message's text, empty without one.
    std::string Note() {
        // Returns an empty string when the popup, its component or its label is absent, so a test
        // can poll for a non-empty note without checking pointers.
        auto* found = driver.Find("Popup_SmoothMessage(Clone)");
        auto* note = found ? found->GetComponent<Popup_SmoothMessage>() : nullptr;
        return note && note->text ? note->text->text : std::string();
    }
    // Labels hold text that has been through ToFixFarsi, so an expected literal must take the same
    // conversion before it is compared.
    static std::string Fixed(const char* text) { return GameExtensions::ToFixFarsi(text); }
    // Counts only the send calls that reached the server with a body, so a text refused in the
    // view leaves the number unchanged.
    size_t Sends() const {
        size_t count = 0;
        for (const auto& call : world->server.CallsOf("channel_message_send")) count += !call.body.empty();
        return count;
    }
    // State 0 makes the player the group's owner. With any other state the world adds a separate
    // owner to the group.
    std::unique_ptr<GroupChatWorld> Fresh(int32_t myState = 0) { return std::make_unique<GroupChatWorld>(driver, myState); }
    void ExpectFirstPage(int count, bool row);
    void ExpectInvitationRefused(int32_t level, int32_t coins, const char* note);
    void ExpectLiveMessageInView(int kept, bool own);

    // Must stay declared before the world: the world is built on this driver and holds a reference
    // to it, and members are destroyed in reverse order, so the world shuts down first.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::unique_ptr<GroupChatWorld> world = Fresh();
};

// `count` texts in the history: as many bubbles, the load-more row by the count, and the newest
// id stored as seen (nothing stored for an empty channel).
void GroupChatView::ExpectFirstPage(int count, bool row) {
    // A known id is stored first so that the empty case can be told apart: with count 0 `newest`
    // stays "before", and the last check then proves that nothing overwrote it.
    world->nakama->LastSeenGroupChatChannelMessageId(std::string("before"));
    std::string newest = "before";
    // Message stamps each new message one second later than the previous one, so the loop's order
    // is the history's order and the last id kept is the newest.
    for (int i = 0; i < count; ++i) newest = world->Keep(world->Message(world->member, world->Text("پیام " + std::to_string(i)))).messageId;
    auto& view = world->OpenChat();
    EXPECT_EQ(Bubbles(view).size(), static_cast<size_t>(count));
    EXPECT_EQ(view.loadMoreRow->ActiveSelf(), row);
    if (row) {
        // The row comes before the oldest bubble, as the first child of its parent.
        EXPECT_EQ(view.loadMoreRow->SiblingIndex(), 0u);
    }
    EXPECT_EQ(world->nakama->LastSeenGroupChatChannelMessageId(), newest);
}

TEST_F(GroupChatView, AnEmptyChannelShowsNothingAndKeepsTheLastSeenId) { ExpectFirstPage(0, false); }
// Nine and ten are the two sides of the row's limit: nine bubbles hide it, ten show it.
TEST_F(GroupChatView, NineMessagesHideTheLoadMoreRow) { ExpectFirstPage(9, false); }
TEST_F(GroupChatView, TenMessagesShowTheLoadMoreRowFirst) { ExpectFirstPage(10, true); }

TEST_F(GroupChatView, PagingPastTheLastPageSaysSoAndAddsNothing) {
    for (int i = 0; i < 10; ++i) world->Keep(world->Message(world->member, world->Text("پیام " + std::to_string(i))));
    auto& view = world->OpenChat();
    // Ten messages are enough to show the row, yet the server gave no cursor for a further page.
    // Pressing the row here is therefore the case of having nothing left to load.
    ASSERT_FALSE(view.nextCursor);
    view.OnLoadMoreButton();
    EXPECT_TRUE(world->RunUntil([&] { return !Note().empty(); }));
    EXPECT_EQ(Note(), Fixed("بیامی برای نمایش نیست!"));
    driver.Step(0.2);
    EXPECT_EQ(Bubbles(view).size(), 10u);
    // The list must be usable again after the empty answer: scrolling enabled and the loading
    // animation hidden.
    EXPECT_TRUE(view.scrollRect->IsEnabled());
    EXPECT_FALSE(view.loadingAnimation->IsShown());
}

// Seven messages are kept and three become bubbles: the text, the sticker and the code 7 alert.
// Codes 1, 2 and 8 and the unknown "Poll" type leave none.
TEST_F(GroupChatView, HistoryShowsTextsStickersAlertsAndSkipsTheRest) {
    auto& w = *world;
    w.Keep(w.Message(w.member, w.Text("سلام")));
    w.Keep(w.Message(w.member, w.Text("ویرایش"), 1));
    w.Keep(w.Message(w.member, "{}", 2));
    w.Keep(w.Message(w.member, "{}", 8));
    w.Keep(w.Message(w.member, R"({"TYPE":"Poll","DATA":"{}"})"));
    w.Keep(w.Message(w.me, w.Sticker("cosmetic_sticker_1")));
    w.Keep(w.Message(w.deputy, "{}", 7));
    auto& view = w.OpenChat();
    const auto bubbles = Bubbles(view);
    // Stops the test on a wrong count, as the lines below index the first three bubbles.
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles[0]->groupChatMessageItemData.groupChatMessageType, Kind::String);
    EXPECT_EQ(bubbles[1]->groupChatMessageItemData.groupChatMessageType, Kind::StickerChatDataType);
    // The object's name tells which template it was made from: the player's own message uses the
    // right-hand one.
    EXPECT_EQ(bubbles[1]->GetGameObject().Name(), std::string(Item::kRightTemplateKey) + "(Clone)");
    EXPECT_EQ(bubbles[2]->groupChatMessageItemData.groupChatMessageType, Kind::GroupPromoteAlert);
    // The alert's content is an empty object, so the name in the sentence has to be found from the
    // sender's id.
    EXPECT_EQ(bubbles[2]->alertText->text, Fixed("نازنین معاون شد."));
    // The roles of the texts' senders.
    EXPECT_EQ(bubbles[0]->roleText->text, Fixed("عضو"));
}

TEST_F(GroupChatView, ARewriteKeepsItsBubbleAndPlaceAndARemovalShrinksAway) {
    auto& w = *world;
    const auto first = w.Keep(w.Message(w.member, w.Text("اول")));
    // The message is held in a variable because the rewrites below reuse its id. A new id would be
    // another message.
    auto invite = w.Keep(w.Message(w.deputy, w.Invite(w.deputy, PartyStatusEnum::Full)));
    w.Keep(w.Message(w.member, w.Text("آخر")));
    auto& view = w.OpenChat();
    // The pointer and the sibling index are remembered to prove later that a rewrite changes this
    // very bubble and neither replaces nor moves it.
    Item* bubble = Bubbles(view)[1];
    const size_t place = bubble->GetGameObject().SiblingIndex();
    EXPECT_FALSE(bubble->acceptButton->Interactable());
    EXPECT_TRUE(bubble->fullLabel->ActiveSelf());

    struct Step {
        const char* name;
        PartyStatusEnum status;
        bool buttonShown, clickable, cannotJoin;
    };
    for (const auto& s : {Step{"open again", PartyStatusEnum::OpenToJoin, true, true, false},
                          Step{"match started", PartyStatusEnum::MatchStarted, false, false, true}}) {
        SCOPED_TRACE(s.name);
        // Code 1 with the same message id is a rewrite. Post adds only code 0 messages to the
        // history, so this one is just heard live.
        invite.code = 1;
        invite.content = w.Invite(w.deputy, s.status);
        w.Post(invite);
        EXPECT_TRUE(w.RunUntil([&] { return bubble->groupPartyInviteData.partyStatus == s.status; }));
        EXPECT_EQ(Bubbles(view)[1], bubble);
        EXPECT_EQ(bubble->GetGameObject().SiblingIndex(), place);
        EXPECT_EQ(bubble->acceptButton->GetGameObject().ActiveSelf(), s.buttonShown);
        EXPECT_EQ(bubble->acceptButton->Interactable(), s.clickable);
        EXPECT_EQ(bubble->cannotJoinItem->ActiveSelf(), s.cannotJoin);
    }

    // A removal shrinks the bubble over 0.3 s, then it goes.
    ChannelMessage removal = first;
    // Code 2 on a copy of the first message, and so with its id, asks for that message's removal.
    removal.code = 2;
    removal.content = "{}";
    w.Post(removal);
    Item* gone = Bubbles(view)[0];
    // The weak reference turns empty when the bubble is destroyed, so it can be tested after the
    // object is gone, which a plain pointer cannot.
    auto held = WeakRef(gone);
    // The message leaves the dictionary before its bubble leaves the scene, so this wait ends
    // while the shrinking is still under way.
    EXPECT_TRUE(w.RunUntil([&] { return !view.groupChatMessageItemDataDictionary.ContainsKey(first.messageId); }));
    driver.Step(0.15);
    ASSERT_TRUE(held);
    EXPECT_LT(held->animationTarget->LocalScale().x, 1.f);
    // With the 0.15 s already stepped this makes at least 0.45 s, past the 0.3 s the shrinking
    // takes.
    driver.Step(0.3);
    EXPECT_FALSE(held);
    EXPECT_EQ(Bubbles(view).size(), 2u);
}

TEST_F(GroupChatView, BlanksSendNothingAndASentTextComesBackFromTheServer) {
    auto& view = world->OpenChat();
    for (const char* blank : {"", "   ", " \t\n"}) view.OnSendMsgEndEdit(blank);
    // Too long for one frame of the server: refused before sending.
    view.OnSendMsgEndEdit(std::string(4000, 'x'));
    // Gives a send time to reach the server, otherwise a count of zero would prove nothing.
    driver.Step(0.3);
    EXPECT_EQ(Sends(), 0u);
    EXPECT_TRUE(Bubbles(view).empty());

    view.OnSendMsgEndEdit("سلام به همه");
    EXPECT_TRUE(world->RunUntil([&] { return Bubbles(view).size() == 1; }));
    ASSERT_EQ(Bubbles(view).size(), 1u);
    // One send and one bubble: a local copy shown beside the server's own would make two.
    EXPECT_EQ(Sends(), 1u);
    EXPECT_EQ(Bubbles(view)[0]->GetGameObject().Name(), std::string(Item::kRightTemplateKey) + "(Clone)");
    EXPECT_EQ(Bubbles(view)[0]->messageText->text, Fixed("سلام به همه"));
}

// A bubble heard live shows inside the list's view: another player's in an empty chat, and the
// player's own wherever the list was, as the list jumps to its bottom for it.
void GroupChatView::ExpectLiveMessageInView(int kept, bool own) {
    for (int i = 0; i < kept; ++i) world->Keep(world->Message(world->member, world->Text("پیام " + std::to_string(i))));
    auto& view = world->OpenChat();
    // A long list starts from its top, the far end from where the new bubble goes, so the bubble
    // is in view only if the list moved for it.
    if (kept) view.scrollRect->SetVerticalNormalizedPosition(1);
    world->Post(world->Message(own ? world->me : world->member, world->Text("تازه")));
    // Waiting for `kept + 1` bubbles, 31 for a list of 30, also relies on the first fetch bringing
    // every kept message.
    ASSERT_TRUE(world->RunUntil([&] { return Bubbles(view).size() == static_cast<size_t>(kept + 1); }));
    driver.Step(1.0);
    auto* bubble = Bubbles(view).back();
    const auto box = bubble->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
    const auto port = view.scrollRect->viewport->GetWorldCorners();
    // Corner 0 gives a box's lower edge and corner 2 its upper edge. One unit of slack is allowed
    // at each end.
    EXPECT_GE(box[0].y, port[0].y - 1) << "above the view's bottom";
    EXPECT_LE(box[2].y, port[2].y + 1) << "below the view's top";
}

TEST_F(GroupChatView, ALiveMessageInAnEmptyChatShowsInsideTheView) { ExpectLiveMessageInView(0, false); }
TEST_F(GroupChatView, TheOwnFirstMessageShowsInsideTheView) { ExpectLiveMessageInView(0, true); }
TEST_F(GroupChatView, TheOwnMessageUnderALongListShowsAtTheBottom) { ExpectLiveMessageInView(30, true); }

TEST_F(GroupChatView, AMemberWithoutANameIsShownByTheStandIn) {
    // The name is cleared on the server before the chat opens, so the view never gets to fetch the
    // old one.
    world->server.World().EditAccount(world->member, [](TestAccount& account) { account.displayName.clear(); });
    auto& view = world->OpenChat();
    world->Post(world->Message(world->member, world->Text("سلام")));
    ASSERT_TRUE(world->RunUntil([&] { return Bubbles(view).size() == 1; }));
    EXPECT_EQ(Bubbles(view)[0]->nameText->text, Fixed(NakamaUserData::kNamelessDisplayName));
}

TEST_F(GroupChatView, ALaterMemberForgedRequestsAndOtherGroupsAreHandledSafely) {
    auto& w = *world;
    auto& view = w.OpenChat();
    // A sender the member table lacks: on the left under the default name, as a member.
    const std::string newcomer = w.Player("تازه", 2);
    // Player only creates an account and ignores its second argument, so the newcomer has a name
    // on the server but is in no group.
    w.Post(w.Message(newcomer, w.Text("سلام")));
    EXPECT_TRUE(w.RunUntil([&] { return Bubbles(view).size() == 1; }));
    ASSERT_EQ(Bubbles(view).size(), 1u);
    EXPECT_EQ(Bubbles(view)[0]->GetGameObject().Name(), std::string(Item::kLeftTemplateKey) + "(Clone)");
    EXPECT_EQ(Bubbles(view)[0]->nameText->text, Fixed("کاربر Zelmora"));
    EXPECT_EQ(Bubbles(view)[0]->roleText->text, Fixed("عضو"));

    // Another group's message is not this chat's.
    auto other = w.Message(w.member, w.Text("جای دیگر"));
    // Only the group id differs, the channel id is still this chat's, so the message has to be
    // turned away by its group. The count of three further down shows that it added no bubble.
    other.groupId = "another-group";
    view.ReceivedMessage(other);

    // A request naming somebody else than its sender shows no buttons, even to the owner; the
    // requester's own shows them.
    w.Post(w.Message(w.asker, w.Request(w.member)));
    w.Post(w.Message(w.asker, w.Request(w.asker)));
    // Finds a request by the user it names, not by its sender, since both requests come from the
    // same one. Gives null until the bubble exists, which lets the wait below poll it.
    const auto request = [&](const std::string& named) -> Item* {
        for (auto* bubble : Bubbles(view)) {
            if (bubble->groupChatMessageItemData.groupJoinRequestData.nakamaUserId == named) return bubble;
        }
        return nullptr;
    };
    EXPECT_TRUE(w.RunUntil([&] {
        return request(w.member) && request(w.asker) && request(w.asker)->ownerView->ActiveSelf() &&
               request(w.member)->memberView->ActiveSelf();
    }));
    ASSERT_EQ(Bubbles(view).size(), 3u);
    Item* forged = request(w.member);
    ASSERT_TRUE(forged);
    EXPECT_FALSE(forged->ownerView->ActiveSelf());
    EXPECT_FALSE(forged->acceptRequestButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(request(w.asker)->acceptRequestButton->GetGameObject().ActiveSelf());
}

TEST_F(GroupChatView, AMessageHeardDuringTheFirstFetchIsShownOnce) {
    auto& w = *world;
    w.Keep(w.Message(w.member, w.Text("قدیمی")));
    // The history request is held, so the chat is opened by hand here: OpenChat waits for the
    // set-up to finish, which cannot happen before the release.
    w.server.Hold("GET /v2/channel/{channel_id}");
    auto* copy = driver.Catalogue().Instantiate(GroupChatPresenter::kTemplateKey, &driver.Stage());
    auto& view = *copy->GetComponent<GroupChatPresenter>();
    view.Setup();
    EXPECT_TRUE(w.RunUntil([&] { return view.loadingAnimation->IsShown(); }));
    // Post both adds the text to the history and announces it live, so the view can meet it twice:
    // now, and again in the page it is still waiting for. Two bubbles in all mean that it was
    // shown once.
    w.Post(w.Message(w.member, w.Text("تازه")));
    driver.Step(0.2);
    w.server.Release("GET /v2/channel/{channel_id}");
    EXPECT_TRUE(w.RunUntil([&] { return view.isSetupDone; }));
    driver.Step(0.5);
    const auto bubbles = Bubbles(view);
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0]->messageText->text, Fixed("قدیمی"));
    EXPECT_EQ(bubbles[1]->messageText->text, Fixed("تازه"));
}

TEST_F(GroupChatView, TheTooltipOpensForOtherPlayersOnly) {
    auto& w = *world;
    w.Keep(w.Message(w.me, w.Text("من")));
    w.Keep(w.Message(Item::kServerUserId, "{}", 3));
    w.Keep(w.Message(w.member, w.Text("او")));
    auto& view = w.OpenChat();
    const auto bubbles = Bubbles(view);
    ASSERT_EQ(bubbles.size(), 3u);
    // The server's own message is treated like the player's: neither can be tapped.
    for (auto* own : {bubbles[0], bubbles[1]}) {
        for (const auto& button : own->tapButtons) {
            if (button) {
                EXPECT_FALSE(button->Interactable());
            }
        }
    }
    ASSERT_FALSE(bubbles[2]->tapButtons.empty());
    bubbles[2]->tapButtons[0]->onClick.Invoke();
    driver.Step(0.3);
    auto& tooltip = *view.groupChatMessageTooltip;
    EXPECT_EQ(tooltip.playerNameText->text, Fixed("کیان"));
    EXPECT_TRUE(tooltip.closeButton->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(tooltip.tooltipBody->LocalScale().x, 1.f);
    // Scrolling closes it.
    view.scrollRect->onValueChanged.Invoke({0, 0.5f});
    driver.Step(0.2);
    EXPECT_FALSE(tooltip.closeButton->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(tooltip.tooltipBody->LocalScale().x, 0.f);
}

// Accepting an open invitation with this level and these coins (the arena costs 100 coins)
// shows `note` and leaves the button not clickable.
void GroupChatView::ExpectInvitationRefused(int32_t level, int32_t coins, const char* note) {
    auto& w = *world;
    w.nakama->selfNakamaUserData->Level = level;
    w.nakama->Wallet->Coins = coins;
    // This is the arena that Invite names by default, so the fee applies to the invitation kept
    // below.
    w.nakama->arenaItemDictionary["4_8_2"].feeCurrencyData = CurrencyData{CurrencyType::Coin, 100, std::nullopt};
    w.Keep(w.Message(w.deputy, w.Invite(w.deputy, PartyStatusEnum::OpenToJoin)));
    auto& view = w.OpenChat();
    ASSERT_EQ(Bubbles(view).size(), 1u);
    Item* bubble = Bubbles(view)[0];
    // The button has to start clickable, otherwise finding it disabled at the end would not show
    // that the press did it.
    ASSERT_TRUE(bubble->acceptButton->Interactable());
    bubble->acceptButton->onClick.Invoke();
    EXPECT_TRUE(w.RunUntil([&] { return !Note().empty(); }));
    EXPECT_EQ(Note(), Fixed(note));
    EXPECT_FALSE(bubble->acceptButton->Interactable());
}

TEST_F(GroupChatView, BelowLevelFiveAnInvitationIsNotTaken) {
    // Level 4 is one short of the required 5, while 4000 coins cover the fee of 100, so only the
    // level can be the reason.
    ExpectInvitationRefused(4, 4000, "برای بازی با دوستان باید به سطح 5 برسید!!");
}
// The reverse case: level 12 is high enough and only the empty wallet stands in the way.
TEST_F(GroupChatView, ShortOfCoinsAnInvitationIsNotTaken) { ExpectInvitationRefused(12, 0, "سکه کافی نداری!"); }

// Until the player's role comes back, a request shows who asked and no buttons that could not answer yet.
TEST_F(GroupChatView, UntilTheRoleIsKnownARequestShowsWhoAskedWithoutButtons) {
    auto& w = *world;
    auto& view = w.OpenChat();
    // Held only after the chat has opened, so its set-up is not blocked and just the role lookup
    // for the coming request waits.
    w.server.Hold("GET /v2/group/{group_id}/user");
    w.Post(w.Message(w.asker, w.Request(w.asker)));
    ASSERT_TRUE(w.RunUntil([&] { return Bubbles(view).size() == 1; }));
    Item* bubble = Bubbles(view)[0];
    driver.Step(0.5);
    EXPECT_TRUE(bubble->memberView->ActiveSelf());
    EXPECT_FALSE(bubble->ownerView->ActiveSelf());
    w.server.Release("GET /v2/group/{group_id}/user");
    EXPECT_TRUE(w.RunUntil([&] { return bubble->ownerView->ActiveSelf(); }));
    EXPECT_FALSE(bubble->memberView->ActiveSelf());
}

TEST_F(GroupChatView, TheOwnerSettlesARequestAndAFullGroupKeepsIt) {
    auto& w = *world;
    w.Keep(w.Message(w.asker, w.Request(w.asker)));
    auto& view = w.OpenChat();
    Item* bubble = Bubbles(view).at(0);
    // The buttons appear once the player's role is known, so the press must wait for the owner's
    // view.
    EXPECT_TRUE(w.RunUntil([&] { return bubble->ownerView->ActiveSelf(); }));

    // A full group: the request stays.
    w.nakama->group->edgeCount = w.nakama->group->maxCount;
    // Only the facade's record of the group is filled up. The server's group keeps its room, so
    // the refusal comes from the count held on the client.
    bubble->acceptRequestButton->onClick.Invoke();
    EXPECT_TRUE(w.RunUntil([&] { return !Note().empty(); }));
    EXPECT_EQ(Note(), Fixed("ظرفیت اتحاد پر شده!"));
    EXPECT_EQ(Bubbles(view).size(), 1u);

    // With room: the requester joins, the request leaves the chat and the server's alert comes.
    w.nakama->group->edgeCount = 3;
    // The same bubble is pressed a second time, so the earlier refusal must have left the request
    // answerable.
    bubble->acceptRequestButton->onClick.Invoke();
    EXPECT_TRUE(w.RunUntil([&] {
        auto shown = Bubbles(view);
        return shown.size() == 1 && shown[0]->groupChatMessageItemData.groupChatMessageType == Kind::GroupAddedToGroupAlert;
    }));
    // Members are pairs of user id and state. The requester was put in the group with state 3, and
    // being found with state 2 shows that the server took them in.
    auto states = w.server.World().Group(w.groupId)->members;
    EXPECT_NE(std::find(states.begin(), states.end(), std::make_pair(w.asker, 2)), states.end());
}

}  // namespace
