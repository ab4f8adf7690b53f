/*
 * Runs the group chat: shows the newest page, follows live messages, loads older ones and sends
 * texts and stickers. Setup starts SetupAsync, which loads the members, joins the channel,
 * listens, and holds live messages back until the first page stands; HandleLive then replays them.
 * Items and bubbles sit in two tables under the same message id, and the item table decides
 * whether a message is new. History and live messages both end in CreateBubble. ClearData must run
 * before Setup can load again.
 */
#include "groups/GroupChatPresenter.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupChatMessageDecoding.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatMessageTooltip.h"
#include "match/Popup_ChooseSticker.h"
#include "server/NakamaExtension.h"
#include "server/NakamaUserData.h"
#include "server/NakamaManager.h"
#include "social/ChatEnvelope.h"

namespace {

using Kind = GroupChatMessageTypeEnum;
using Code = ChatChannelCodeEnum;

// The two accessors below return references, so they need an empty value that outlives the call
// when there is no manager.
const std::optional<ApiGroup> kNoGroup;
const std::optional<Channel> kNoChannel;

// True for empty text as well. The range from tab to carriage return covers the line breaks; a
// Persian letter's UTF-8 bytes are all 0x80 or higher, so a single letter makes the text count as
// filled.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string Describe(const ChannelMessage& message) {
    return "{id " + message.messageId + ", sender " + message.senderId + ", group " + message.groupId + ", code " +
           std::to_string(message.code) + ", content " + message.content + "}";
}

std::string LevelText(const std::shared_ptr<NakamaManager>& nakama) {
    return std::to_string(nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0);
}

}  // namespace

void GroupChatPresenter::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
}

void GroupChatPresenter::OnDestroyed() { StopListening(); }

const std::optional<ApiGroup>& GroupChatPresenter::group() const { return nakamaManager ? nakamaManager->group : kNoGroup; }

const std::optional<Channel>& GroupChatPresenter::groupChatChannel() const {
    return nakamaManager ? nakamaManager->groupChatChannel : kNoChannel;
}

void GroupChatPresenter::Setup() {
    if (isSetupCalled) return;
    // Set before the task starts, so a second call during loading does nothing; ClearData clears
    // it.
    isSetupCalled = true;
    StartTask([this] { return SetupAsync(); }).Forget();
}

Task<void> GroupChatPresenter::SetupAsync() {
    // This shared copy keeps the manager alive across the awaits below, and the group is copied
    // because the manager's own may change meanwhile.
    auto nakama = nakamaManager;
    if (!nakama || !nakama->group) co_return;
    const ApiGroup joined = *nakama->group;
    auto listing = nakama->GetGroupMembersList(joined, GroupMemberStatus::None);
    groupMemberList = co_await std::move(listing);
    // Has to finish before the fetch: FetchMessages gives an empty table while there is no
    // channel.
    auto joining = nakama->JoinGroupChat(joined);
    (void)co_await std::move(joining);
    // Takes off an earlier subscription first, so that one message is not handled twice.
    StopListening();
    if (eventBroker) {
        eventBroker->SocketOnReceivedChannelMessage.Add(*this, &GroupChatPresenter::ReceivedMessage);
        listening = true;
    }
    SetOverlay(true);
    groupChatPersonInfoDictionary = GetGroupPersonInfo(groupMemberList);
    // From here live messages queue up. Handled at once, they would enter the item table and then
    // be lost when the fetched page replaces it, while their bubbles stood above older ones.
    heldMessages.emplace();
    auto fetching = FetchMessages();
    groupChatMessageItemDataDictionary = co_await std::move(fetching);
    InitButtons();
    InitItems(groupChatMessageItemDataDictionary);
    // The queue is closed before the replay, so messages arriving from now on go straight to
    // HandleLive. The page's bubbles exist by then, which puts the held messages below them.
    auto held = std::move(*heldMessages);
    heldMessages.reset();
    for (const auto& message : held) HandleLive(message);
    ApplyLoadMoreRule();
    SetOverlay(false);
    isSetupDone = true;
}

// Destroys the bubbles through weak references, skipping those already gone. Clearing the tables
// and the cursor keeps one group's messages and page position out of the next.
void GroupChatPresenter::ClearData() {
    groupChatPersonInfoDictionary.clear();
    groupChatMessageItemDataDictionary.Clear();
    for (auto& [id, bubble] : groupChatMessageItemPresenterDictionary) {
        if (auto* shown = bubble.Get()) shown->GetGameObject().Destroy();
    }
    groupChatMessageItemPresenterDictionary.clear();
    nextCursor.reset();
    heldMessages.reset();
    isSetupCalled = false;
    isSetupDone = false;
    // The next set-up listens again; until then nothing of another group is shown here.
    StopListening();
}

// May be called at any time and repeatedly: the flag tells whether the handler is on the broker.
void GroupChatPresenter::StopListening() {
    if (listening && eventBroker) eventBroker->SocketOnReceivedChannelMessage.Remove(*this, &GroupChatPresenter::ReceivedMessage);
    listening = false;
}

void GroupChatPresenter::SetOverlay(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(shown);
}

std::map<std::string, GroupChatPersonInfo> GroupChatPresenter::GetGroupPersonInfo(const std::vector<GroupUser>& users) const {
    std::map<std::string, GroupChatPersonInfo> table;
    const std::string self = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    for (const auto& user : users) {
        auto profile = NakamaExtension::GetNakamaUserData(user.user);
        const std::string id = profile ? profile.value.UserID.value_or(user.user.id) : user.user.id;
        // A player who has not chosen a name yet is shown by the game's stand-in, as everywhere.
        std::string name = profile ? profile.value.ShownName() : user.user.displayName;
        if (name.empty()) name = NakamaUserData::kNamelessDisplayName;
        // A state outside the known range is pulled to its nearest end before the cast: 7 becomes
        // 4 and -1 becomes 0.
        const auto status = static_cast<GroupMemberStatus>(std::clamp(user.state, 0, 4));
        table[id] = GroupChatPersonInfo(id == self ? ChatPersonTypeEnum::Right : ChatPersonTypeEnum::Left, status, id, name);
    }
    // An empty list is an error, so callers pass at least one member; TryAddPersonInfoToGroup
    // passes exactly one.
    if (table.empty()) throw std::runtime_error("ERROR person info in a group must not be zero");
    return table;
}

// Searches the member list loaded at set-up and asks the server nothing. A sender who is not in it
// stays unknown here and gets the default name from GetGroupChatPersonInfo.
void GroupChatPresenter::TryAddPersonInfoToGroup(const std::string& userId) {
    if (groupChatPersonInfoDictionary.count(userId)) return;
    for (const auto& user : groupMemberList) {
        if (user.user.id != userId) continue;
        auto entry = GetGroupPersonInfo({user});
        groupChatPersonInfoDictionary.insert(entry.begin(), entry.end());
        return;
    }
}

GroupChatPersonInfo GroupChatPresenter::GetGroupChatPersonInfo(const std::string& userId) {
    if (auto it = groupChatPersonInfoDictionary.find(userId); it != groupChatPersonInfoDictionary.end()) return it->second;
    GroupChatPersonInfo fallback(ChatPersonTypeEnum::Left, GroupMemberStatus::Member, userId, GroupChatPersonInfo::kDefaultName);
    groupChatPersonInfoDictionary[userId] = fallback;
    return fallback;
}

Task<OrderedDictionary<std::string, GroupChatMessageItemData>> GroupChatPresenter::FetchMessages() {
    OrderedDictionary<std::string, GroupChatMessageItemData> items;
    auto nakama = nakamaManager;
    if (!nakama || !nakama->groupChatChannel) co_return items;
    auto listing = nakama->ListChatChannelMessages(nakama->groupChatChannel->id, kPageSize, false, std::nullopt);
    const ChannelMessageList page = co_await std::move(listing);
    // An empty cursor from the server means there is no further page; it is stored as no value.
    nextCursor = page.nextCursor.empty() ? std::nullopt : std::optional<std::string>(page.nextCursor);
    GlobalLogger::Log("FetchMessages result " + std::to_string(page.messages.size()) + " messages");
    // The page comes newest first; walking it backwards puts the oldest first, so bubbles made in
    // this order read downwards in time. Messages that do not decode are left out.
    for (auto it = page.messages.rbegin(); it != page.messages.rend(); ++it) {
        if (auto item = DecodeGroupChatMessage(*it)) {
            const std::string id = item->messageID;  // the key before the item moves
            items.TryAdd(id, std::move(*item));
        }
    }
    // The table keeps insertion order, so its last key is the newest message decoded; an empty
    // table has no last key.
    if (!items.Empty()) nakama->LastSeenGroupChatChannelMessageId(items.Keys().back());
    co_return items;
}

void GroupChatPresenter::OnLoadMoreButton() {
    StartTask([this] { return LoadMore(); }).Forget();
}

Task<void> GroupChatPresenter::LoadMore() {
    SetOverlay(true);
    // Scrolling is held still while bubbles are inserted above the ones in view.
    if (auto* list = scrollRect.Get()) list->SetEnabled(false);
    try {
        co_await FetchPreviousMessage();
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("FetchPreviousMessage failed: ") + e.what());
    }
    // Scrollable again and the overlay gone, whatever the page came to.
    if (auto* list = scrollRect.Get()) list->SetEnabled(true);
    SetOverlay(false);
}

Task<void> GroupChatPresenter::FetchPreviousMessage() {
    SetOverlay(true);
    auto nakama = nakamaManager;
    if (!nakama || !nakama->groupChatChannel) co_return;
    // With no cursor left this repeats the request for the newest page, whose ids are already
    // known, and so leads to the notice below.
    auto listing = nakama->ListChatChannelMessages(nakama->groupChatChannel->id, kPageSize, false, nextCursor);
    const ChannelMessageList page = co_await std::move(listing);
    nextCursor = page.nextCursor.empty() ? std::nullopt : std::optional<std::string>(page.nextCursor);
    GlobalLogger::Log("FetchMessages result " + std::to_string(page.messages.size()) + " messages");
    // Bubbles are made only after the whole page has been read, so a page that meets a known id
    // adds none.
    std::vector<GroupChatMessageItemData> older;  // newest first
    for (const auto& message : page.messages) {
        auto item = DecodeGroupChatMessage(message);
        if (!item) continue;
        if (groupChatMessageItemDataDictionary.ContainsKey(item->messageID)) {
            if (item->groupChatMessageType == Kind::String) GlobalLogger::LogError("There is no more messages in data ");
            SetOverlay(false);
            if (auto* coordinator = ClientCoordinator::Instance()) {
                if (auto* note = coordinator->OpenPopup<Popup_SmoothMessage>(true)) note->Setup(GameExtensions::ToFixFarsi(kNoMoreMessages));
            }
            co_return;
        }
        groupChatMessageItemDataDictionary.TryAdd(item->messageID, *item);
        older.push_back(std::move(*item));
    }
    for (const auto& item : older) {
        if (groupChatMessageItemPresenterDictionary.count(item.messageID)) {
            GlobalLogger::LogError("There is no more messages in presenter ");
            SetOverlay(false);
            co_return;
        }
        // Newest first, each to the top: the list stays in time order.
        if (auto* bubble = CreateBubble(item)) bubble->GetGameObject().SetSiblingIndex(0);
    }
    SetOverlay(false);
    // Each older bubble was put at index 0, pushing the load-more row down; this puts the row back
    // on top.
    ApplyLoadMoreRule();
}

void GroupChatPresenter::ReceivedMessage(const ChannelMessage& message) {
    // Direct chats carry no group; another group's messages are not this chat's.
    if (message.groupId.empty()) return;
    if (!group() || message.groupId != group()->id) return;
    // Filled only while the first page is loading; SetupAsync replays these in the order they
    // came.
    if (heldMessages) {
        heldMessages->push_back(message);
        return;
    }
    HandleLive(message);
}

void GroupChatPresenter::HandleLive(const ChannelMessage& message) {
    const bool own = nakamaManager && message.senderId == nakamaManager->NakamaUserId;
    if (own) {
        // Position 0 is the bottom of the list, so the player's own message brings the view down
        // to it.
        if (auto* list = scrollRect.Get()) list->SetVerticalNormalizedPosition(0);
    }
    GlobalLogger::Log("ReceivedMsg : " + Describe(message));
    const auto code = static_cast<Code>(message.code);
    switch (code) {
        case Code::ChatMessage: {
            TryAddPersonInfoToGroup(message.senderId);
            auto item = DecodeGroupChatEnvelope(message);
            // A message that is known already (heard while the first page came) is shown once.
            if (item && groupChatMessageItemDataDictionary.TryAdd(item->messageID, *item)) AddItem(*item);
            break;
        }
        case Code::ChatUpdate: {
            GlobalLogger::Log("ReceivedMsg is Updateed by sender : " + Describe(message));
            auto item = DecodeGroupChatEnvelope(message);
            // Only updates of a party invitation are applied; other kinds keep the bubble they
            // have.
            if (!item || item->groupChatMessageType != Kind::GroupPartyInvite) break;
            TryAddPersonInfoToGroup(message.senderId);
            auto bubble = groupChatMessageItemPresenterDictionary.find(item->messageID);
            if (bubble == groupChatMessageItemPresenterDictionary.end() || !bubble->second ||
                !groupChatMessageItemDataDictionary.ContainsKey(item->messageID)) {
                break;
            }
            // The bubble is refilled where it stands, so it keeps its place and plays no pop; the
            // tap action is bound again after the new data, as in CreateBubble.
            bubble->second->SetItemData(*item, GetGroupChatPersonInfo(message.senderId));
            bubble->second->SetButtonAction(
                [self = WeakRef(this)](const std::string& id, const std::string& name, GameObject* anchor) {
                    if (self) self->OnMessageItemClick(id, name, anchor);
                },
                nakamaManager ? nakamaManager->NakamaUserId : std::string());
            groupChatMessageItemDataDictionary.Set(item->messageID, *item);
            break;
        }
        case Code::ChatRemove:
            GlobalLogger::Log("ReceivedMsg is Removed by sender : " + Describe(message));
            // A removal for a message that was not loaded finds no item and leaves the bubbles
            // alone.
            if (groupChatMessageItemDataDictionary.Erase(message.messageId)) RemoveItem(message.messageId);
            break;
        case Code::JoinedGroup:
        case Code::AddedToGroup:
        case Code::LeftGroup:
        case Code::KickedFromGroup:
        case Code::PromotedInGroup:
        case Code::DemotedInGroup: {
            TryAddPersonInfoToGroup(message.senderId);
            auto item = DecodeGroupChatMessage(message);
            if (item && groupChatMessageItemDataDictionary.TryAdd(item->messageID, *item)) AddItem(*item);
            break;
        }
        case Code::BannedInGroup: break;
        default: GlobalLogger::LogWarning("NOT Handled Code ReceivedMsg : " + Describe(message)); break;
    }
    ApplyLoadMoreRule();
    // Compared in AddItem's delayed call, which runs after the pop; only the latest own message
    // pulls the list to the bottom.
    if (own) bottomHeldFor = message.messageId;
}

void GroupChatPresenter::ApplyLoadMoreRule() {
    auto* row = loadMoreRow.Get();
    if (!row) return;
    // Exactly kLoadMoreAbove items still hide the row; one more shows it.
    const bool shown = groupChatMessageItemDataDictionary.Count() > kLoadMoreAbove;
    row->SetActive(shown);
    if (shown) row->SetSiblingIndex(0);
}

GroupChatMessageItemPresenter* GroupChatPresenter::CreateBubble(const GroupChatMessageItemData& item) {
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = content ? &content->GetGameObject() : nullptr;
    if (!catalogue || !parent) return nullptr;
    const GroupChatPersonInfo sender = GetGroupChatPersonInfo(item.userID);
    // Alerts share one template, so every kind not named in the switch keeps this one.
    const std::string* key = &alertItemTemplate;
    switch (item.groupChatMessageType) {
        case Kind::String:
        case Kind::StickerChatDataType:
            // The sender's side was fixed when their entry was made: Right only for the player's
            // own id.
            key = sender.chatPersonTypeEnum == ChatPersonTypeEnum::Left ? &leftItemTemplate : &rightItemTemplate;
            break;
        case Kind::GroupPartyInvite: key = &partyInviteItemTemplate; break;
        case Kind::GroupJoinRequest: key = &joinRequestItemTemplate; break;
        default: break;
    }
    GameObject* copy = catalogue->Instantiate(*key, parent);
    auto* bubble = copy ? copy->GetComponent<GroupChatMessageItemPresenter>() : nullptr;
    if (!bubble) return nullptr;
    bubble->SetItemData(item, sender);
    bubble->SetButtonAction(
        [self = WeakRef(this)](const std::string& id, const std::string& name, GameObject* anchor) {
            if (self) self->OnMessageItemClick(id, name, anchor);
        },
        nakamaManager ? nakamaManager->NakamaUserId : std::string());
    // Held weakly: the object belongs to the content's hierarchy and may be destroyed from there.
    groupChatMessageItemPresenterDictionary[item.messageID] = WeakRef(bubble);
    return bubble;
}

void GroupChatPresenter::InitItems(const OrderedDictionary<std::string, GroupChatMessageItemData>& items) {
    // The first page appears at once, without AddItem's pop.
    for (const auto& [id, item] : items) (void)CreateBubble(item);
}

void GroupChatPresenter::AddItem(const GroupChatMessageItemData& item) {
    auto* bubble = CreateBubble(item);
    if (!bubble) return;
    GameObject& target = bubble->animationTarget ? *bubble->animationTarget.Get() : bubble->GetGameObject();
    target.SetLocalScale({0, 0, 0});
    Tween::Scale(target, 1.f, kPopSeconds);
    // Ends the pop at exactly full size even if the tween was cut short. The bubble or this chat
    // can be gone by then, hence the weak references, and once the player has no group nothing
    // more is done.
    Tween::DelayedCall(&target, kPopSettleSeconds,
                       [self = WeakRef(this), shown = WeakRef(&target), object = WeakRef(&bubble->GetGameObject()),
                        id = item.messageID] {
        if (!self || !self->group()) return;
        if (shown) shown->SetLocalScale({1, 1, 1});
        if (object) object->SetActive(true);
        if (self->bottomHeldFor == id) {
            self->bottomHeldFor.clear();
            // OnUpdate holds the list at the bottom for this many frames, counting 2, 1, 0, as the
            // content's height may settle only after the bubble is in.
            self->bottomFramesLeft = 2;
        }
    });
}

void GroupChatPresenter::RemoveItem(const std::string& messageId) {
    auto it = groupChatMessageItemPresenterDictionary.find(messageId);
    if (it == groupChatMessageItemPresenterDictionary.end()) return;
    if (auto* bubble = it->second.Get()) bubble->DestroyItem();
    groupChatMessageItemPresenterDictionary.erase(it);
}

void GroupChatPresenter::InitButtons() {
    auto self = WeakRef(this);
    if (auto* input = messageInput.Get()) {
        // InitButtons runs on each set-up, and without clearing, one tap would act once per
        // set-up.
        input->onEndEdit.RemoveAllListeners();
        input->onEndEdit.AddListener([self](const std::string& text) { if (self) self->OnSendMsgEndEdit(text); });
    }
    const std::pair<Button*, void (GroupChatPresenter::*)()> bindings[] = {
        {chatButton.Get(), &GroupChatPresenter::OnChatButton},
        {stickerButton.Get(), &GroupChatPresenter::OnStickerButton},
        {scrollDownButton.Get(), &GroupChatPresenter::ScrollToLastIndex},
        {loadMoreButton.Get(), &GroupChatPresenter::OnLoadMoreButton},
    };
    for (const auto& [button, handler] : bindings) {
        if (!button) continue;
        button->onClick.RemoveAllListeners();
        // The init-capture copies the member pointer into the closure; the weak reference lets a
        // tap on a button that outlives the chat do nothing.
        button->onClick.AddListener([self, handler = handler] { if (self) (self.Get()->*handler)(); });
    }
}

void GroupChatPresenter::OnSendMsgEndEdit(const std::string& text) {
    PlayDialogSound("BUTTON");
    if (text.empty() || Blank(text)) return;
    SendChatMessageString(text);
}

void GroupChatPresenter::OnChatButton() {
    PlayDialogSound("BUTTON");
    if (auto* input = messageInput.Get()) {
        // Empties the field without telling its listeners, then opens it for typing; the text is
        // sent from OnSendMsgEndEdit when editing ends.
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
}

void GroupChatPresenter::OnStickerButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    auto* chooser = coordinator ? coordinator->OpenPopup<Popup_ChooseSticker>(false) : nullptr;
    if (!chooser) return;
    chooser->SetupDirectChat([self = WeakRef(this)](const std::string& name) { if (self) self->OnStickerSelect(name); }, {},
                             stickerButton ? &stickerButton->GetGameObject() : nullptr);
}

void GroupChatPresenter::OnStickerSelect(const std::string& stickerName) {
    PlayDialogSound("BUTTON");
    SendChatMessageSticker(StickerChatDataType(stickerName));
}

bool GroupChatPresenter::FitsServerFrame(const std::string& text) {
    // The text is JSON-encoded in the envelope, which is encoded again as the frame's content.
    const std::string envelope = ChatEnvelope::OfText(text).ToJson();
    // The dump adds two outer quotes and a backslash before each inner quote, so {"a":1} grows
    // from 7 bytes to 11. The limit counts bytes, not letters: a Persian letter takes two in
    // UTF-8.
    return nlohmann::json(envelope).dump().size() <= kMaxTextFrameBytes;
}

void GroupChatPresenter::SendChatMessageString(std::string text) {
    // Too long a text is refused whole with a notice, not cut.
    if (!FitsServerFrame(text)) {
        GlobalLogger::LogWarning("SendChatMessageString: the text is too long for the server and is not sent");
        if (auto* coordinator = ClientCoordinator::Instance()) {
            if (auto* note = coordinator->OpenPopup<Popup_SmoothMessage>(true)) note->Setup(GameExtensions::ToFixFarsi("پیام خیلی طولانی است!"));
        }
        return;
    }
    const ChatEnvelope envelope = ChatEnvelope::OfText(text);
    StartTask([this, data = envelope.DATA] { return Send(std::string(ChatEnvelope::kStringType), data, "Text", ""); }).Forget();
}

void GroupChatPresenter::SendChatMessageSticker(StickerChatDataType sticker) {
    const std::string data = nlohmann::ordered_json(sticker).dump();
    StartTask([this, data, name = sticker.stickerName] {
        return Send(std::string(StickerChatDataType::kTypeName), data, "Sticker", name);
    }).Forget();
}

// The strings are taken by value because the task outlives its caller's locals.
Task<void> GroupChatPresenter::Send(std::string typeName, std::string payloadJson, std::string event, std::string detail) {
    auto nakama = nakamaManager;
    if (!nakama || !nakama->groupChatChannel) co_return;
    // Counted before sending, so a message that fails is counted too.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Group", "GroupChatMessage", event, detail, LevelText(nakama));
    try {
        // No bubble is made here: the player's own message shows when it comes back through
        // ReceivedMessage. A failure is only logged.
        auto sending = nakama->SendChatMessage(nakama->groupChatChannel->id, std::move(typeName), std::move(payloadJson));
        (void)co_await std::move(sending);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("The group chat message was not sent: ") + e.what());
    }
}

void GroupChatPresenter::OnUpdate() {
    auto* list = scrollRect.Get();
    auto* down = scrollDownButton.Get();
    // Done before the check of the scroll-down button, so the hold works without one.
    if (list && bottomFramesLeft > 0) {
        --bottomFramesLeft;
        list->SetVerticalNormalizedPosition(0);
    }
    if (!list || !down) return;
    // A list that fits its view has nowhere to scroll to.
    const auto* view = list->viewport.Get();
    const bool scrolls = content && view && content->Size().y > view->Size().y;
    // Position 0 is the bottom, so the button shows once the view is at least kScrollDownFrom
    // above it.
    const bool shown = scrolls && list->VerticalNormalizedPosition() >= kScrollDownFrom;
    // Runs every frame, so the object is touched only when its state has to change.
    if (down->GetGameObject().ActiveSelf() != shown) down->GetGameObject().SetActive(shown);
}

void GroupChatPresenter::ScrollToLastIndex() {
    auto* list = scrollRect.Get();
    if (!list) return;
    // InOutBack overshoots at both ends, so the value briefly goes past the start and below 0
    // before it settles.
    Tween::Float(list, list->VerticalNormalizedPosition(), 0.f, kScrollSeconds, [held = WeakRef(list)](float value) {
        if (held) held->SetVerticalNormalizedPosition(value);
    }).SetEase(Ease::InOutBack);
}

void GroupChatPresenter::OnMessageItemClick(const std::string& userId, const std::string& name, GameObject* anchor) {
    PlayDialogSound("BUTTON");
    const std::string where = anchor ? anchor->Name() : std::string();
    const auto position = anchor ? anchor->Position() : Vector3{};
    GlobalLogger::Log("ChatPresenter OnMessageItemClick " + userId + ", " + name + ", " + where + " (" +
                      std::to_string(position.x) + ", " + std::to_string(position.y) + ")");
    if (auto* tooltip = groupChatMessageTooltip.Get()) tooltip->Setup(userId, name, anchor);
}
