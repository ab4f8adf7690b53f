/*
 * Runs one direct chat: it loads the history, sends texts and stickers, and keeps the stored last
 * message and the mute list in step with what arrives. Setup wraps SetupCore, which needs the
 * channel and the friend's data in place before it fetches, lists, wires the input and marks the
 * chat as seen. Later traffic comes through the event broker and is matched against dircetChannel
 * or nakamaUserID. Coroutines hold the panel weakly, since it can be destroyed during an await.
 * Sending goes through Send, which adds no bubble itself; the handler for received messages passes
 * messages to the view.
 */
#include "social/Panel_DirectChat.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "match/Popup_ChooseSticker.h"
#include "sdk/nakama/NakamaJson.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"
#include "social/ChatMessageDataManager.h"
#include "social/ChatPlayerPresenter.h"
#include "social/ChatViewManager.h"

namespace {

// The socket frame the server reads at most; a longer one ends the connection.
constexpr size_t kServerFrameLimitBytes = 4096;
// What the socket adds around a message beyond its channel and content: the envelope's keys and
// the request id.
constexpr size_t kFrameOverheadBytes = 96;
constexpr const char* kFallbackAvatar = "UI/Icon_Person";

// True for an empty string as well. The unsigned char parameter matters: isspace is undefined for
// negative values, which the bytes of Persian text would be as plain signed chars.
bool OnlySpace(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string ListJson(const std::vector<std::string>& list) { return nlohmann::json(list).dump(); }

// For the log lines in MarkSeen. The ordered JSON type keeps the records in the order they are
// iterated instead of sorting them by key.
std::string RecordsJson(const PlayerPrefsDictionary<DirectChatChannelPersistentData>& records) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [userId, record] : records) json[userId] = record;
    return json.dump();
}

}  // namespace

// The services may be null here and the code below tests for that; SetupCore looks for the game
// server once more. emptyChatNotice is left out of the debug check and is treated as optional
// wherever it is used.
void Panel_DirectChat::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"loadingAnimation", loadingAnimation.Get() != nullptr},
                                     {"chatPlayerPresenter", chatPlayerPresenter.Get() != nullptr},
                                     {"chatMessageDataManager", chatMessageDataManager.Get() != nullptr},
                                     {"chatViewManager", chatViewManager.Get() != nullptr},
                                     {"sendMsgInputField", sendMsgInputField.Get() != nullptr},
                                     {"chatButton", chatButton.Get() != nullptr},
                                     {"stickerButton", stickerButton.Get() != nullptr},
                                     {"scrollDownButton", scrollDownButton.Get() != nullptr}});
#endif
}

void Panel_DirectChat::OnDestroyed() {
    // The broker's handlers are bound to this object, so they have to be gone before it is.
    Unsubscribe();
    // The facade's own work, not this screen's: it outlives the screen.
    if (nakamaManager) {
        TaskScope unowned(CancellationToken::None());
        FireAndForget(nakamaManager->UpdateSelfStatus(FriendStatus::Menu));
    }
}

void Panel_DirectChat::Subscribe() {
    // The flag keeps a repeated Setup from adding the handlers twice, which would handle each
    // message twice.
    if (!eventBroker || subscribed) return;
    subscribed = true;
    eventBroker->SocketOnReceivedChannelMessage.Add(*this, &Panel_DirectChat::OnReceivedChatMessage);
    eventBroker->DeleteDirectChat.Add(*this, &Panel_DirectChat::OnDeleteDirectChat);
    eventBroker->FriendStatusUpdated.Add(*this, &Panel_DirectChat::OnFriendStatusUpdated);
}

void Panel_DirectChat::Unsubscribe() {
    // Does nothing unless Subscribe ran. The three removals must name the same object and method
    // pairs that were added there, so a new subscription needs a line in both methods.
    if (!eventBroker || !subscribed) return;
    subscribed = false;
    eventBroker->SocketOnReceivedChannelMessage.Remove(*this, &Panel_DirectChat::OnReceivedChatMessage);
    eventBroker->DeleteDirectChat.Remove(*this, &Panel_DirectChat::OnDeleteDirectChat);
    eventBroker->FriendStatusUpdated.Remove(*this, &Panel_DirectChat::OnFriendStatusUpdated);
}

void Panel_DirectChat::ShowOverlay(bool shown) {
    auto* overlay = loadingAnimation.Get();
    if (!overlay) return;
    if (shown) {
        overlay->EnableLoadingAnimation();
    } else {
        overlay->DisableLoadingAnimation();
    }
}

std::string Panel_DirectChat::FriendIdOf(const ChannelMessage& message, const std::string& ownUserId) {
    if (!message.userIdOne.empty() || !message.userIdTwo.empty()) {
        // With own id "a" and channel ids "a" and "b" this gives "b", whichever of the two sent
        // the message and in whichever order the ids stand.
        return message.userIdOne == ownUserId ? message.userIdTwo : message.userIdOne;
    }
    // A record without the channel's two ids: the sender, when it is not the player.
    return message.senderId == ownUserId ? std::string() : message.senderId;
}

// Estimates the frame in bytes, not characters, so a Persian letter counts as two or more.
// Escaping adds a byte for each quote or backslash in the content, and two for the enclosing
// quotes: {"a":1} is 7 bytes and becomes 11. An escaped content of 3900 bytes with a channel id of
// 100 gives 3900 + 100 + 96 = 4096 and still fits; one byte more does not.
bool Panel_DirectChat::FitsServerFrame(const std::string& text) const {
    const std::string content = ChatEnvelope::OfText(text).ToJson();
    // The content travels as a JSON string inside the frame, escaped once more.
    const size_t frame = nlohmann::json(content).dump().size() + (dircetChannel ? dircetChannel->id.size() : 0) +
                         kFrameOverheadBytes;
    return frame <= kServerFrameLimitBytes;
}

// ---- opening ------------------------------------------------------------------------------------

Task<void> Panel_DirectChat::Setup(Channel channel, std::string userId) {
    auto self = WeakRef(this);
    // The exception is kept and rethrown after the toast, so whoever awaits Setup still learns of
    // the failure. It is rethrown even when the panel is gone and there is nothing left to update.
    std::exception_ptr failure;
    try {
        auto opening = SetupCore(std::move(channel), std::move(userId));
        co_await std::move(opening);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    // A chat that could not open says so instead of spinning for ever.
    if (self) {
        ShowOverlay(false);
        if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(kOpenFailedToast));
    }
    std::rethrow_exception(failure);
}

Task<void> Panel_DirectChat::SetupCore(Channel channel, std::string userId) {
    auto self = WeakRef(this);
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("DirectMessage", "Panel_DirectChat_Open");
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    if (!nakamaManager) throw std::runtime_error("Panel_DirectChat: no game server");
    // Set before the first await, because fetching, sending and the broker handlers all read these
    // two members.
    dircetChannel = std::move(channel);
    nakamaUserID = userId;
    // Has to finish before the header and the message list are built, as both read the friend's
    // profile it stores.
    auto finding = FindFriend(userId);
    co_await std::move(finding);
    if (!self) co_return;
    auto status = nakamaManager->UpdateSelfStatus(FriendStatus::Menu);
    co_await std::move(status);
    if (!self) co_return;
    // Subscribed before the history is fetched, so a message that arrives during the fetch still
    // reaches the handler.
    Subscribe();
    ShowOverlay(true);
    if (auto* header = chatPlayerPresenter.Get()) header->Setup(ChatPlayerData(chatFriendNakamaUserData, chatFriendData.Status));
    auto fetching = FetchMessages();
    auto messages = co_await std::move(fetching);
    if (!self) co_return;
    // The page is asked for newest first, the opposite of the direction RemoveAllMessages uses;
    // reversing puts the oldest message at the front of the list. Null means no messages to show.
    if (messages) std::reverse(messages->begin(), messages->end());
    auto listing = SetupMessageList(std::move(messages));
    co_await std::move(listing);
    if (!self) co_return;
    if (auto* input = sendMsgInputField.Get()) {
        // Old listeners go first here and on the buttons below, so a second Setup replaces the
        // handlers; otherwise one line of text would be sent twice.
        input->onEndEdit.RemoveAllListeners();
        input->onEndEdit.AddListener([self](const std::string& text) {
            if (self) self->OnSendMsgEndEdit(text);
        });
    }
    if (auto* button = chatButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->OnChatButton();
        });
    }
    if (auto* button = stickerButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->OnStickerButton();
        });
    }
    if (auto* button = scrollDownButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self && self->chatViewManager) self->chatViewManager->ScrollToLastIndex();
        });
    }
    // Reached only after the list is built: a chat that fails to open is neither marked as seen
    // nor unmuted by this method.
    auto marking = MarkSeen();
    co_await std::move(marking);
    if (!self) co_return;
    Unmute(nakamaUserID);
    ShowOverlay(false);
}

// The cached mutual friend; a player outside the cache (the referral list opens chats with the
// players it invited) is read from the server, shown as offline until a presence is heard.
Task<void> Panel_DirectChat::FindFriend(std::string userId) {
    auto self = WeakRef(this);
    auto entry = nakamaManager->mutualFriendsDictionary.find(userId);
    if (entry != nakamaManager->mutualFriendsDictionary.end()) {
        // A copy, so a later change in the cache does not alter it. The header hears of a new
        // presence through OnFriendStatusUpdated.
        chatFriendData = entry->second;
        // Throws when the cached friend's data cannot be read; Setup then shows the failure toast.
        chatFriendNakamaUserData = NakamaExtension::GetNakamaUserData(chatFriendData.Friend).ValueOrThrow();
    } else {
        auto reading = nakamaManager->GetNakamaUserDataByUserId(userId);
        auto profile = co_await std::move(reading);
        if (!self) co_return;
        // Starts from a default record so that nothing remains from an earlier friend, then fills
        // in only the id and the display name.
        chatFriendData = FriendData();
        chatFriendData.Friend.user.id = userId;
        chatFriendData.Friend.user.displayName = profile.DisplayName.value_or("");
        chatFriendNakamaUserData = std::move(profile);
    }
    nlohmann::ordered_json json;
    to_json(json, chatFriendNakamaUserData);
    GlobalLogger::Log("chatFriendNakamaUserData " + json.dump());
}

// Gives one page of at most kPageSize messages. Null covers three cases: no server or channel, a
// panel destroyed meanwhile, and a page without a single bubble.
Task<std::optional<std::vector<ChatMessageData>>> Panel_DirectChat::FetchMessages() {
    auto self = WeakRef(this);
    if (!nakamaManager || !dircetChannel) co_return std::nullopt;
    auto listing = nakamaManager->ListChatChannelMessages(dircetChannel->id, kPageSize, false, std::nullopt);
    const ChannelMessageList page = co_await std::move(listing);
    if (!self) co_return std::nullopt;
    GlobalLogger::Log("FetchMessages result " + std::to_string(page.messages.size()) + " messages");
    std::vector<ChatMessageData> bubbles;
    for (const auto& message : page.messages) {
        auto bubble = ChatMessageData::FromChannelMessage(message, [self](std::string id) {
            if (self) self->DeleteChatMessage(std::move(id));
        });
        // Messages that yield no bubble are dropped, so a page with messages can still count as an
        // empty chat.
        if (bubble) bubbles.push_back(std::move(*bubble));
    }
    if (bubbles.empty()) {
        // Send reads this zero as a chat without messages and reports the first one to analytics.
        messageCounter = 0;
        co_return std::nullopt;
    }
    co_return bubbles;
}

// Loads both avatars before it touches the list, then gives the data manager the two persons and
// the messages. With no cosmetic loader, or a look it does not find, the person gets the fallback
// picture.
Task<void> Panel_DirectChat::SetupMessageList(std::optional<std::vector<ChatMessageData>> messages) {
    auto self = WeakRef(this);
    const std::string own = nakamaManager->NakamaUserId;
    const NakamaUserData ownProfile = nakamaManager->selfNakamaUserData ? *nakamaManager->selfNakamaUserData : NakamaUserData();
    auto loader = cosmeticLoader;
    std::shared_ptr<const Sprite> ownAvatar, friendAvatar;
    if (loader) {
        auto ownLook = co_await loader->GetAvatarData(ownProfile.AvatarName.value_or(""));
        if (ownLook) ownAvatar = ownLook->GetSprite();
        auto friendLook = co_await loader->GetAvatarData(chatFriendNakamaUserData.AvatarName.value_or(""));
        if (friendLook) friendAvatar = friendLook->GetSprite();
    }
    if (!self) co_return;
    // An avatar the catalogue does not know shows as the plain person picture.
    auto* catalogue = AssetCatalogue::Current();
    auto fallback = catalogue ? catalogue->LoadSprite(kFallbackAvatar) : nullptr;
    // Keyed by user id, with the player on the right and the friend on the left. Both entries are
    // needed even for an empty chat, since messages from either side can arrive later.
    std::map<std::string, ChatPersonInfo> persons;
    persons.emplace(own, ChatPersonInfo(ChatPersonTypeEnum::Right, own, ownProfile.DisplayName.value_or(""),
                                        ownAvatar ? ownAvatar : fallback));
    persons.emplace(nakamaUserID, ChatPersonInfo(ChatPersonTypeEnum::Left, nakamaUserID,
                                                 chatFriendNakamaUserData.DisplayName.value_or(""),
                                                 friendAvatar ? friendAvatar : fallback));
    auto* data = chatMessageDataManager.Get();
    auto* view = chatViewManager.Get();
    if (!data || !view) throw std::runtime_error("Panel_DirectChat: no message list");
    // Null messages turn the empty notice on; OnReceivedChatMessage turns it off again once the
    // list has an item.
    if (auto* notice = emptyChatNotice.Get()) notice->SetActive(!messages);
    data->Setup(std::move(persons), std::move(messages));
    view->Setup(scrollDownButton ? &scrollDownButton->GetGameObject() : nullptr, [self](std::string id) {
        if (self) self->DeleteChatMessage(std::move(id));
    });
}

// Stores the channel's newest message as the last one of this friend's record. It asks the server
// again instead of using the listed page, so a message without a bubble counts too. With no last
// message, or no record for the friend, nothing is written.
Task<void> Panel_DirectChat::MarkSeen() {
    auto self = WeakRef(this);
    auto& records = nakamaManager->directChatChannelPersistentDataDictionary;
    GlobalLogger::Log("DirectChatChannelPersistentData 1 : " + RecordsJson(records));
    auto fetching = nakamaManager->FetchLastMessage(dircetChannel->id);
    const auto last = co_await std::move(fetching);
    if (!self) co_return;
    GlobalLogger::Log("DirectChatChannelPersistentData 2 : lastMessage " + (last ? last->messageId : std::string()));
    if (last) {
        // The channel is this chat's: its record is the player's whose chat this is.
        if (auto* record = records.Find(nakamaUserID)) {
            record->SetLastMessage(last->content, NakamaJson::FormatTime(last->createTime), last->messageId, last->senderId);
            records.Save();
        }
    }
    GlobalLogger::Log("DirectChatChannelPersistentData 3 : " + RecordsJson(records));
}

// Removes the first entry equal to userId and does nothing when there is none. In spite of the
// list's name, the callers here pass user ids.
void Panel_DirectChat::Unmute(const std::string& userId) {
    if (!nakamaManager) return;
    auto& muted = nakamaManager->mutedNotificationNakamaUsernameList;
    auto it = std::find(muted.begin(), muted.end(), userId);
    if (it == muted.end()) return;
    GlobalLogger::Log("mutedNotificationNakamaUsernameList 1 : " + ListJson(muted));
    muted.erase(it);
    GlobalLogger::Log("mutedNotificationNakamaUsernameList 2 : " + ListJson(muted));
}

// ---- sending ------------------------------------------------------------------------------------

void Panel_DirectChat::OnSendMsgEndEdit(const std::string& text) {
    PlayDialogSound("BUTTON");
    // Ending the edit on an empty or blank line sends nothing, though the sound has already
    // played.
    if (!dircetChannel || text.empty() || OnlySpace(text)) return;
    SendChatMessageString(text);
}

// Does not send anything: it empties the line and puts the cursor in it. Sending hangs on the
// field's end-edit event.
void Panel_DirectChat::OnChatButton() {
    PlayDialogSound("BUTTON");
    if (auto* input = sendMsgInputField.Get()) {
        input->SetText("");
        input->ActivateInputField();
    }
}

void Panel_DirectChat::SendChatMessageString(std::string text) {
    // Checked before the line is emptied, so a text that is too long stays in the field to be
    // shortened.
    if (!FitsServerFrame(text)) {
        GlobalLogger::LogWarning("Panel_DirectChat: a text of " + std::to_string(text.size()) + " bytes is too long to send");
        if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(kTooLongToast));
        return;
    }
    // Sent once: the line empties now, and a failed send gives the text back.
    if (auto* input = sendMsgInputField.Get(); input && input->GetText() == text) input->SetTextWithoutNotify("");
    // The task takes its own copy of the text, since the field it came from may already be empty.
    FireAndForget(StartTask([this, text = std::move(text)] {
        return Send(ChatEnvelope::OfText(text));
    }));
}

void Panel_DirectChat::OnStickerButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    auto* picker = coordinator ? coordinator->OpenPopup<Popup_ChooseSticker>(false) : nullptr;
    if (!picker) return;
    auto self = WeakRef(this);
    // The picker calls back later, perhaps after this panel has closed, hence the weak reference.
    picker->SetupDirectChat([self](const std::string& name) {
        if (self) self->OnStickerSelect(name);
    }, nullptr, stickerButton ? &stickerButton->GetGameObject() : nullptr);
}

void Panel_DirectChat::OnStickerSelect(const std::string& stickerName) {
    PlayDialogSound("BUTTON");
    SendChatMessageSticker(StickerChatDataType(stickerName));
}

void Panel_DirectChat::SendChatMessageSticker(StickerChatDataType sticker) {
    // Goes straight to Send without the length check that texts pass through.
    FireAndForget(StartTask([this, sticker = std::move(sticker)] { return Send(ChatEnvelope::OfSticker(sticker)); }));
}

Task<void> Panel_DirectChat::Send(ChatEnvelope envelope) {
    auto self = WeakRef(this);
    if (!nakamaManager || !dircetChannel) co_return;
    // The count is not raised here. It becomes 1 when a direct message is received, and until then
    // each send in an empty chat reports the event again.
    if (messageCounter == 0) {
        if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("DirectMessage", "FirstMessageSent");
    }
    // Kept only for a text, as the copy to give back on failure; a sticker leaves it null and a
    // failed one is just logged.
    const std::optional<std::string> text = envelope.TYPE == ChatEnvelope::kStringType ? envelope.Text() : std::nullopt;
    try {
        auto sending = nakamaManager->SendChatMessage(dircetChannel->id, envelope.TYPE, envelope.DATA);
        (void)co_await std::move(sending);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("Panel_DirectChat: the message was not sent: ") + error.what());
        if (!self || !text) co_return;
        // The text returns only to an empty field, so anything typed while the send was running is
        // kept. Setting it without notifying runs no change handlers.
        if (auto* input = self->sendMsgInputField.Get(); input && input->GetText().empty()) input->SetTextWithoutNotify(*text);
    }
}

// ---- what arrives ---------------------------------------------------------------------------------

void Panel_DirectChat::OnReceivedChatMessage(const ChannelMessage& message) {
    // Group messages come through the same event and do not belong to a direct chat.
    if (!message.groupId.empty()) return;
    messageCounter = 1;
    // The view takes messages of this channel only, while the last-message record below is updated
    // for other direct chats too.
    if (dircetChannel && message.channelId == dircetChannel->id) {
        if (auto* view = chatViewManager.Get()) view->ReceivedMessage(message);
        auto* data = chatMessageDataManager.Get();
        // Counted after the view has taken the message. A message that leaves the list empty keeps
        // the notice up.
        if (auto* notice = emptyChatNotice.Get(); notice && data && data->TotalItemCount() > 0) notice->SetActive(false);
    }
    RecordLastMessage(message);
}

// Finds the record by the friend's id, not by the channel, so it works for a chat that is not
// open. A friend without a record gets none here, but is still unmuted.
void Panel_DirectChat::RecordLastMessage(const ChannelMessage& message) {
    if (!nakamaManager) return;
    const std::string friendId = FriendIdOf(message, nakamaManager->NakamaUserId);
    auto& records = nakamaManager->directChatChannelPersistentDataDictionary;
    if (auto* record = records.Find(friendId)) {
        record->SetLastMessage(message.content, NakamaJson::FormatTime(message.createTime), message.messageId, message.senderId);
        records.Save();
    }
    Unmute(friendId);
}

// A null table, or one that does not name this friend, leaves the header's status as it was.
void Panel_DirectChat::OnFriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses) {
    if (!statuses) return;
    auto it = statuses->find(nakamaUserID);
    if (it == statuses->end()) return;
    if (auto* header = chatPlayerPresenter.Get()) header->UpdateFriendStatus(it->second);
}

void Panel_DirectChat::OnDeleteDirectChat(const std::string& userId) {
    GlobalLogger::Log("Panel Direct Chat OnDeleteDirectChat nakamausername : " + userId);
    // The event names any deleted chat; only the one shown here closes the panel.
    if (userId == nakamaUserID) Close();
}

void Panel_DirectChat::DeleteChatMessage(std::string messageId) {
    if (!nakamaManager || !dircetChannel) return;
    // Started outside StartTask, unlike the sends, and takes no bubble out of the list itself.
    FireAndForget(nakamaManager->DeleteChatChannelMessage(*dircetChannel, std::move(messageId)));
}

void Panel_DirectChat::OnRemoveAllMsgs() { FireAndForget(StartTask([this] { return RemoveAllMessages(); })); }

// The player's own messages, oldest page first. The friend's cannot be deleted, so a page that
// deletes nothing ends it.
Task<void> Panel_DirectChat::RemoveAllMessages() {
    auto self = WeakRef(this);
    GlobalLogger::Log("RemoveAllMessages Start");
    if (!nakamaManager || !dircetChannel) co_return;
    // The manager and the channel are copied into the coroutine, so the loop reads no member of
    // the panel after an await.
    auto nakama = nakamaManager;
    const Channel channel = *dircetChannel;
    while (true) {
        // There is no cursor: each round asks for the oldest page again. If a page of three holds
        // two of the player's messages, both are deleted; a next page with only the friend's
        // message deletes none and ends the loop.
        auto listing = nakama->ListChatChannelMessages(channel.id, kPageSize, true, std::nullopt);
        const ChannelMessageList page = co_await std::move(listing);
        GlobalLogger::Log("RemoveAllMessages msg count " + std::to_string(page.messages.size()));
        int deleted = 0;
        for (const auto& message : page.messages) {
            // Own messages are told by username, not by user id as elsewhere in this panel.
            if (message.username != nakama->NakamaUsername) continue;
            auto removing = nakama->DeleteChatChannelMessage(channel, message.messageId);
            co_await std::move(removing);
            ++deleted;
        }
        if (page.messages.empty() || deleted == 0) break;
    }
    GlobalLogger::Log("RemoveAllMessages Fnish");
}

void Panel_DirectChat::OnChatSeleted(const std::string&) { GlobalLogger::Log("OnChatSeleted"); }
void Panel_DirectChat::OnChatDselected(const std::string&) { GlobalLogger::Log("OnChatDselected"); }

// ---- leaving ------------------------------------------------------------------------------------

void Panel_DirectChat::Close() {
    // The back action, escape and a deleted chat can all arrive here; only the first call goes
    // through, so the screen is not left twice.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    // Dialogs go first, then this panel, and the main screen's tab is chosen last, when the stack
    // below is settled.
    coordinator->CloseAllPopup();
    // Over another screen: back to it. Alone: the main screen comes in its place below.
    if (coordinator->panelStack().size() > 1) Panel::Close();
    // True means a main screen was there to land on, and the work ends after its friends tab
    // check. Otherwise a new main screen is opened below.
    if (coordinator->LandMainScreenOn(MainScreenTab::Friends)) {
        if (auto* main = coordinator->GetIfPanelIsUp<MainScreenPanel>(1).second) main->StartFriendTabAlertCheck();
        return;
    }
    // Not this screen's task: the main screen replaces it while the opening runs.
    TaskScope unowned(CancellationToken::None());
    FireAndForget(coordinator->OpenMainScreen({.landOn = MainScreenTab::Friends}));
}

void Panel_DirectChat::OnEscapeButton() { Close(); }
