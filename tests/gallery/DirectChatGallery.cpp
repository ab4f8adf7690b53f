// The direct chat: empty with its notice, a conversation of texts and stickers on both sides,
// and one scrolled up with the scroll-down button.
#include "engine/ui/ScrollRect.h"
#include "social/ChatEnvelope.h"
#include "social/ChatViewManager.h"
#include "social/Panel_DirectChat.h"
#include "tests/gallery/Gallery.h"
#include "tests/social/ProfileWorld.h"

namespace {

// One message to be stored: content is the finished envelope JSON made by Text or Sticker, and
// mine picks the sender.
struct Line {
    bool mine;
    std::string content;
};

std::string Text(const std::string& text) { return ChatEnvelope::OfText(text).ToJson(); }
std::string Sticker(const std::string& name) { return ChatEnvelope::OfSticker(StickerChatDataType(name)).ToJson(); }

// The chat with a friend whose channel holds `lines`, oldest first, a few minutes apart.
void Chat(SceneDriver& driver, const std::vector<Line>& lines, float scrolledUp = 0) {
    // Kept for the case, since the chat goes on being stepped after this function has returned.
    auto world = std::make_shared<ProfileWorld>(driver);
    KeepForTheCase(world);
    world->nakama->NakamaUsername = "me";
    const std::string id = world->Stranger("nima", "نیما");
    world->Befriend(id);
    world->nakama->mutualFriendsDictionary[id].Status = FriendStatus::OnlineMatch;
    Channel channel;
    // The two ids are put in order, so both players arrive at the same channel: "u2" chatting with
    // "u1" gives "4.u1.u2." from either side.
    channel.id = "4." + std::min(world->me, id) + "." + std::max(world->me, id) + ".";
    channel.userIdOne = std::min(world->me, id);
    channel.userIdTwo = std::max(world->me, id);
    // Puts every message in the past. Six lines start 33 minutes ago and the last, 25 minutes
    // later, is 8 minutes old; the last stays 8 minutes old for a longer list too.
    const auto start = std::chrono::system_clock::now() - std::chrono::minutes(5 * static_cast<int>(lines.size()) + 3);
    for (size_t i = 0; i < lines.size(); ++i) {
        ChannelMessage message;
        message.channelId = channel.id;
        message.messageId = "message-" + std::to_string(i);
        message.senderId = lines[i].mine ? world->me : id;
        message.content = lines[i].content;
        message.createTime = start + std::chrono::minutes(5 * static_cast<int>(i));
        world->server.World().AddChannelMessage(message);
    }
    // Stored before the screen opens, under the friend's id, so that the chat can find the
    // channel's data during Setup.
    world->nakama->directChatChannelPersistentDataDictionary.Update(id, DirectChatChannelPersistentData(channel.id, world->me, id));
    auto& chat = driver.OpenScreen<Panel_DirectChat>();
    auto setting = chat.Setup(channel, id);
    // Setup finishes over several frames. Scrolling waits for it and for the step after it, so
    // that it acts on a filled list.
    world->RunUntil([&] { return setting.IsCompleted(); });
    driver.Step(1.2);
    // The default of 0 leaves the chat where it opened.
    if (scrolledUp > 0) {
        chat.chatViewManager->scrollRect->SetVerticalNormalizedPosition(scrolledUp);
        driver.Step(0.3);
    }
}

const std::vector<Line> kConversation = {
    {false, Text("سلام! امشب یک دست بازی کنیم؟")},
    {true, Text("سلام نیما، حتما! ساعت ۹ خوبه؟")},
    {false, Sticker("cosmetic_sticker_love")},
    {false, Text("عالیه. این بار جدول بزرگ بازی می‌کنیم، قبول؟ دفعه قبل خیلی زود تمام شد و نرسیدم جعبه‌های آخر را ببندم.")},
    {true, Sticker("cosmetic_sticker_wow")},
    {true, Text("قبول تا شب!")},
};

}  // namespace

PEMTAR_GALLERY_CASE(Panel_DirectChat_Empty) { Chat(driver, {}); }
PEMTAR_GALLERY_CASE(Panel_DirectChat_Conversation) { Chat(driver, kConversation); }
PEMTAR_GALLERY_CASE(Panel_DirectChat_ScrolledUp) {
    std::vector<Line> lines = kConversation;
    // Makes 6 + 3 * 6 = 24 lines, enough to scroll. The source is kConversation because a vector
    // must not insert a range of itself.
    for (int i = 0; i < 3; ++i) lines.insert(lines.end(), kConversation.begin(), kConversation.end());
    Chat(driver, lines, 0.6f);
}
