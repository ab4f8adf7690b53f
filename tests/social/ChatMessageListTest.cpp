// The direct chat's message list on the virtual clock: messages of each code, the bubbles'
// sides and sizes, the pop-in, the jump to the bottom and the scroll-down button.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "social/ChatMessageDataManager.h"
#include "social/ChatViewItem.h"
#include "social/ChatViewManager.h"
#include "social/Panel_DirectChat.h"
#include "tests/support/CosmeticServices.h"
#include "tests/support/SceneDriver.h"

namespace {

// The fixture registers the services, opens the chat screen, and gives the data its two persons
// before the view is set up. No server takes part: tests hand messages straight to the view and
// step the clock themselves.
struct ChatMessageList : ::testing::Test {
    ChatMessageList() {
        RegisterCosmeticServices(driver);
        screen = &driver.OpenScreen<Panel_DirectChat>();
        data = screen->chatMessageDataManager.Get();
        view = screen->chatViewManager.Get();
        auto avatar = driver.Catalogue().LoadSprite("UI/Icon_Person");
        // Keyed by sender id. The person found for a message's sender decides its side: "me" is on
        // the right and "friend" on the left.
        std::map<std::string, ChatPersonInfo> persons;
        persons.emplace("me", ChatPersonInfo(ChatPersonTypeEnum::Right, "me", "من", avatar));
        persons.emplace("friend", ChatPersonInfo(ChatPersonTypeEnum::Left, "friend", "دوست", avatar));
        data->Setup(std::move(persons), std::nullopt);
        view->Setup(&screen->scrollDownButton->GetGameObject(), [](std::string) {});
    }

    // Ids run m1, m2 and so on within a test, and bubbles are named from side and id, as in
    // "Left_m1". Code 0 is an ordinary message.
    ChannelMessage Message(const std::string& sender, const std::string& content, int32_t code = 0) {
        ChannelMessage message;
        message.channelId = "4.friend.me.";
        message.messageId = "m" + std::to_string(++count);
        message.senderId = sender;
        message.content = content;
        message.code = code;
        message.createTime = std::chrono::system_clock::now();
        return message;
    }
    static std::string Text(const std::string& text) { return ChatEnvelope::OfText(text).ToJson(); }
    // Bubbles in the list, top first.
    std::vector<GameObject*> Bubbles() const {
        std::vector<GameObject*> bubbles;
        auto& content = view->contentRect->GetGameObject();
        for (size_t i = 0; i < content.ChildCount(); ++i) bubbles.push_back(content.GetChild(i));
        return bubbles;
    }
    static float Height(GameObject* object) { return object->GetComponent<RectTransform>()->Size().y; }
    // Enough bubbles to scroll.
    void Fill(int messages) {
        // Senders alternate, starting with the friend at 0, so both sides are filled.
        for (int i = 0; i < messages; ++i) view->ReceivedMessage(Message(i % 2 ? "me" : "friend", Text("پیام " + std::to_string(i))));
        // One second is well past the quarter second a bubble takes to pop in, so tests start from
        // a list at rest.
        driver.Step(1);
    }
    bool ButtonShown() const { return screen->scrollDownButton->GetGameObject().ActiveSelf(); }

    ConsoleCapture console;
    SceneDriver driver;
    // These three point into the opened screen and own nothing. They are set in the constructor's
    // body, once the driver exists.
    Panel_DirectChat* screen = nullptr;
    ChatMessageDataManager* data = nullptr;
    ChatViewManager* view = nullptr;
    int count = 0;
};

}  // namespace

TEST_F(ChatMessageList, ATextMessagePopsInAtTheBottomOnItsSendersSide) {
    EXPECT_FALSE(ButtonShown());  // an empty chat hides it
    view->ReceivedMessage(Message("friend", Text("سلام")));
    view->ReceivedMessage(Message("me", Text("سلام، خوبی؟")));
    auto bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0]->Name(), "Left_m1");
    EXPECT_EQ(bubbles[1]->Name(), "Right_m2");
    EXPECT_EQ(data->TotalItemCount(), 2);
    EXPECT_EQ(data->GetChatMsgByIndex(1)->personId, "me");
    EXPECT_TRUE(view->isInitialized);

    auto* item = bubbles[1]->GetComponent<ChatViewItem>();
    auto* pop = item->targetAnimationObject.Get();
    // Read before any time has passed: a new bubble starts at scale 0.
    EXPECT_EQ(pop->LocalScale().x, 0.0f);
    driver.Step(0.1);
    EXPECT_GT(pop->LocalScale().x, 0.0f);
    EXPECT_LT(pop->LocalScale().x, 1.0f);
    // This makes 0.25 seconds in all, when the pop-in has ended at exactly 1.
    driver.Step(0.15);
    EXPECT_EQ(pop->LocalScale().x, 1.0f);
    EXPECT_EQ(item->messageText->text, GameExtensions::ToFixFarsi("سلام، خوبی؟"));
    // Markup a player types shows as typed.
    EXPECT_FALSE(item->messageText->richText);

    // Scrolled to the top, a new message brings the list back to its bottom.
    Fill(12);
    // Position 1 is the top of the list and 0 the bottom. ScrolledUp is read below without a step,
    // so the jump must happen within ReceivedMessage itself.
    view->scrollRect->SetVerticalNormalizedPosition(1);
    view->ReceivedMessage(Message("friend", Text("آخری")));
    EXPECT_EQ(view->ScrolledUp(), 0.0f);
}

TEST_F(ChatMessageList, CodesOtherThanAMessageAddNoBubble) {
    struct Case {
        const char* name;
        int32_t code;
        const char* logged;
    };
    // A null in the last column means that the log is not checked for that code.
    const Case cases[] = {
        {"removed", 2, "ReceivedMsg is Removed by sender : "},
        {"rewritten", 1, nullptr},
        {"joined group", 3, nullptr},
        {"past the codes", 12, "NOT Handled Code ReceivedMsg : "},
        {"negative", -1, "NOT Handled Code ReceivedMsg : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a line logged by an earlier code cannot satisfy a later
        // one.
        console.Clear();
        view->ReceivedMessage(Message("friend", Text("hi"), c.code));
        EXPECT_TRUE(Bubbles().empty());
        EXPECT_EQ(data->TotalItemCount(), 0);
        if (c.logged) {
            EXPECT_TRUE(console.Contains(c.logged));
        }
    }
    // The warnings are warnings.
    bool warned = false;
    // The console was cleared at the start of the last case, so the lines read here are those of
    // code -1.
    for (const auto& line : console.Lines()) warned |= line.channel == ConsoleChannel::Warning;
    EXPECT_TRUE(warned);
    // A message from nobody of the chat, and content that is no text or sticker, add none either.
    view->ReceivedMessage(Message("stranger", Text("hi")));
    // This one is a well-formed envelope of a type the list does not show, while the next does not
    // parse at all. Both must be dropped without a bubble.
    view->ReceivedMessage(Message("friend", R"({"TYPE":"GroupPartyInviteData","DATA":"{}"})"));
    view->ReceivedMessage(Message("friend", "not json"));
    EXPECT_TRUE(Bubbles().empty());
}

TEST_F(ChatMessageList, TextBubblesGrowWithTheirTextAndStickersAreFixed) {
    view->ReceivedMessage(Message("friend", Text("باشه")));
    std::string paragraph;
    // Twelve repeats make the text wrap over enough lines to pass the minimum bubble height.
    for (int i = 0; i < 12; ++i) paragraph += "این یک پیام بلند است که چند خط می‌شود ";
    view->ReceivedMessage(Message("me", Text(paragraph)));
    view->ReceivedMessage(Message("friend", ChatEnvelope::OfSticker(StickerChatDataType("cosmetic_sticker_love")).ToJson()));
    // Sizes are read after the pop-in has ended and the layout has had frames to run.
    driver.Step(0.5);
    auto bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 3u);

    auto* shortItem = bubbles[0]->GetComponent<ChatViewItem>();
    // A one-word text does not reach the minimum, so the bubble stands at exactly that height.
    EXPECT_EQ(Height(bubbles[0]), shortItem->stringMsgYMin);
    auto* longItem = bubbles[1]->GetComponent<ChatViewItem>();
    const float textHeight = longItem->messageText->Rect().Size().y;
    // The text must be over 50 high for its bubble to pass 150. From there the bubble is the
    // text's height plus 100, so a text 180 high would give 280.
    EXPECT_GT(textHeight + 100, 150);
    EXPECT_FLOAT_EQ(Height(bubbles[1]), textHeight + 100);
    // Width stops at the maximum, so a longer text grows downwards.
    EXPECT_LE(longItem->messageText->Rect().Size().x, longItem->messageTextMaxWidth);
    EXPECT_FALSE(longItem->pictureMessageObject->ActiveSelf());

    auto* sticker = bubbles[2]->GetComponent<ChatViewItem>();
    EXPECT_FALSE(sticker->stringMessageObject->ActiveSelf());
    EXPECT_TRUE(sticker->pictureMessageObject->ActiveSelf());
    EXPECT_GE(Height(bubbles[2]), 200);
    auto images = sticker->pictureBackgroundImage->GetGameObject().GetComponentsInChildren<Image>(true);
    ASSERT_GE(images.size(), 2u);  // the bubble's own background, then the sticker's picture
    EXPECT_EQ(images[1]->Rect().Size(), Vector2(200, 200));
}

TEST_F(ChatMessageList, TheScrollDownButtonShowsFromAFifthOfTheRangeAndAgainAfterAHide) {
    Fill(20);
    auto* scroll = view->scrollRect.Get();
    auto& button = screen->scrollDownButton->GetGameObject();
    // Just under the threshold of 0.2, measured from the bottom. The button is still hidden after
    // 0.3 seconds, so this is not merely a late appearance.
    scroll->SetVerticalNormalizedPosition(0.19f);
    driver.Step(0.3);
    EXPECT_FALSE(ButtonShown());
    scroll->SetVerticalNormalizedPosition(0.2f);
    driver.Frames(1);
    EXPECT_TRUE(ButtonShown());
    // Scale is checked as well as the active flag, because hiding shrinks the button and an active
    // button at scale 0 could not be seen.
    EXPECT_EQ(button.LocalScale(), Vector3::One());
    // Hidden (shrunk away), then shown again at full size.
    scroll->SetVerticalNormalizedPosition(0);
    // Hiding is given 0.3 seconds to play out, whereas showing is checked after a single frame.
    driver.Step(0.3);
    EXPECT_FALSE(ButtonShown());
    scroll->SetVerticalNormalizedPosition(0.6f);
    driver.Frames(1);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(button.LocalScale(), Vector3::One());
    // Its tap scrolls to the newest message.
    view->ScrollToLastIndex();
    // The scroll is given time to run, unlike the jump made by a new message.
    driver.Step(0.6);
    EXPECT_FLOAT_EQ(view->ScrolledUp(), 0.0f);
}

TEST_F(ChatMessageList, TheDataKeepsDisplayOrderAndRefusesOutOfRangeIndexes) {
    // A second manager, apart from the screen's own, which this local name hides. It is set up
    // without persons, so the lookup of "p" further down finds none.
    auto& data = driver.Stage().AddComponent<ChatMessageDataManager>();
    data.Setup({}, std::nullopt);
    EXPECT_EQ(data.TotalItemCount(), 0);
    EXPECT_EQ(data.GetChatMsgByIndex(0), nullptr);
    auto bubble = [](const char* id) { return ChatMessageData("p", ChatMessageTypeEnum::String, "t", "", id, nullptr); };
    data.AppendChatMessage(bubble("b"));
    // The batch goes in front as a block and keeps its own order: with "b" already there, the list
    // reads x, y, b. Older messages can thus be added without reversing them.
    data.PushChatMessageToTop({bubble("x"), bubble("y")});
    ASSERT_EQ(data.TotalItemCount(), 3);
    EXPECT_EQ(data.GetChatMsgByIndex(0)->messageId, "x");
    EXPECT_EQ(data.GetChatMsgByIndex(2)->messageId, "b");
    // With three messages the valid indexes are 0 to 2. Either side of that the answer is null, so
    // callers must check before using it.
    EXPECT_EQ(data.GetChatMsgByIndex(3), nullptr);
    EXPECT_EQ(data.GetChatMsgByIndex(-1), nullptr);
    EXPECT_EQ(data.GetChatPersonInfo("p"), nullptr);
    // A person without an id is refused on construction, before it can get into the table that
    // messages are matched against.
    EXPECT_THROW(ChatPersonInfo(ChatPersonTypeEnum::Left, "", "n", nullptr), std::invalid_argument);
}
