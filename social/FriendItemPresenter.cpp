/*
 * Fills one friend row: presence first, then the player's look, then a preview of the chat's
 * latest message with its age and an unread dot. Setup drives this order and waits twice, so the
 * row may be destroyed in between; a weak reference is checked after each wait before members are
 * touched again. The dot compares the fetched message's id with the last seen id in the manager's
 * stored record. Later changes arrive through SetFriendStatus and UpdateMessage, and taps leave
 * through the join callback or the profile dialog.
 */
#include "social/FriendItemPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "framework/ui/EditorFields.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"
#include "social/ChatEnvelope.h"
#include "social/ColourMarkup.h"
#include "social/FriendStatusLook.h"
#include "social/PlayerRowLook.h"
#include "social/OpenInspectProfile.h"

namespace {

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::string FirstCharacters(const std::string& text, size_t count) {
    // Counts lead bytes only, so the cut never splits a character. With count 2 and a text of four
    // two-byte letters, the lead bytes at 0 and 2 are counted, and the one at 4 finds the count
    // reached and returns bytes 0 to 3.
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        if (characters == count) return text.substr(0, i);
        ++characters;
    }
    return text;
}


}  // namespace

void FriendItemPresenter::OnCreated() {
    // Either service may be missing, so the manager is tested before each use below.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"frameImage", frameImage.Get() != nullptr},
                                     {"displayNameText", displayNameText.Get() != nullptr},
                                     {"levelImage", levelImage.Get() != nullptr},
                                     {"levelText", levelText.Get() != nullptr},
                                     {"inspectProfileButton", inspectProfileButton.Get() != nullptr},
                                     {"directChatButton", directChatButton.Get() != nullptr},
                                     {"playerStatusIcon", playerStatusIcon.Get() != nullptr},
                                     {"playerStatusText", playerStatusText.Get() != nullptr},
                                     {"lastMessageText", lastMessageText.Get() != nullptr},
                                     {"messageCreationTimeText", messageCreationTimeText.Get() != nullptr},
                                     {"alertObject", alertObject.Get() != nullptr}});
#endif
}

// Gives the row itself once everything is shown, or null when it was destroyed during a wait. The
// data and callback are taken by value because the coroutine outlives the call that started it.
Task<FriendItemPresenter*> FriendItemPresenter::Setup(FriendData data, std::function<void(std::string)> onJoin) {
    auto self = WeakRef(this);
    friendData = std::move(data);
    joinDirectChat = std::move(onJoin);
    SetFriendStatus(friendData.Status);
    // A profile that can't be read throws out of the task here, with the presence already shown
    // but no button wired by this call.
    NakamaUserData profile = NakamaExtension::GetNakamaUserData(friendData.Friend).ValueOrThrow();
    auto showing = ShowPlayerRowLook(cosmeticLoader, profile, {avatarImage, frameImage, displayNameText, levelImage, levelText});
    co_await std::move(showing);
    if (!self) co_return nullptr;
    if (auto* inspect = inspectProfileButton.Get()) {
        // Clearing first keeps a second Setup on the same row from running the handler twice per
        // tap.
        inspect->onClick.RemoveAllListeners();
        inspect->onClick.AddListener([self] { if (self) self->OnInspectProfile(); });
    }
    if (auto* chat = directChatButton.Get()) {
        chat->onClick.RemoveAllListeners();
        chat->onClick.AddListener([self] { if (self) self->OnDirectChatButton(); });
    }
    auto lastMessage = InitLastMessage(std::move(profile));
    co_await std::move(lastMessage);
    if (!self) co_return nullptr;
    co_return this;
}

void FriendItemPresenter::SetFriendStatus(FriendStatus status) {
    ShowFriendStatus(status, {AvailableColor, OnlineMatchColor, offlineColor}, playerStatusIcon.Get(), playerStatusText.Get());
}

Task<void> FriendItemPresenter::InitLastMessage(NakamaUserData profile) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    // The record is a pointer into the manager's dictionary, so it is used only before the wait
    // below.
    const auto* record = nakama ? nakama->directChatChannelPersistentDataDictionary.Find(friendData.FriendUserId()) : nullptr;
    if (!record) {
        ShowNoMessage(profile.DisplayName.value_or(""));
        co_return;
    }
    // Copied before the wait, as the dictionary entry may change or go while the message is
    // fetched. A chat never marked as seen gives an empty id, which differs from any real one and
    // so counts as unread.
    const std::string lastSeen = record->LastSeenMessageId.value_or("");
    auto fetching = nakama->FetchLastMessage(record->ChannelId);
    // Drops this coroutine's own hold on the manager, so a slow fetch doesn't prolong its life.
    nakama.reset();
    auto message = co_await std::move(fetching);
    if (!self) co_return;
    if (!message) {
        ShowNoMessage(profile.DisplayName.value_or(""));
        co_return;
    }
    ShowMessage(*message);
    // The player's own message leaves the dot as it was. For the friend's, a last seen "a" against
    // a newest "b" lights it, and equal ids put it out.
    if (!nakamaManager || message->senderId != nakamaManager->NakamaUserId) SetAlertActive(lastSeen != message->messageId);
}

// Changes the preview and age only; the dot stays with the caller, through SetAlertActive.
void FriendItemPresenter::UpdateMessage(const ChannelMessage& message) { ShowMessage(message); }

// The player's own newest message shows in red.
void FriendItemPresenter::ShowMessage(const ChannelMessage& message) {
    // The preview is shortened before tags are neutralised and the colour is added, so neither the
    // inserted characters nor the markup count towards the limit or get cut.
    const std::string preview = GetMessageFromJson(message.content);
    const bool own = nakamaManager && message.senderId == nakamaManager->NakamaUserId;
    if (auto* text = lastMessageText.Get()) {
        text->text = own ? GameExtensions::ToFixFarsi("<color=red> " + NeutraliseColourTags(preview) + " </color>", false, false)
                         : GameExtensions::ToFixFarsi(NeutraliseColourTags(preview));
    }
    if (auto* age = messageCreationTimeText.Get()) age->text = GameExtensions::ToFixFarsi(GameExtensions::ToBriefText(message.createTime));
}

void FriendItemPresenter::ShowNoMessage(const std::string& displayName) {
    if (auto* text = lastMessageText.Get()) {
        text->text = GameExtensions::ToFixFarsi("شما هنوز هیچ پیامی به " + NeutraliseColourTags(displayName) + " ندادین!");
    }
    // Clears the age an earlier message may have left in the row.
    if (auto* age = messageCreationTimeText.Get()) age->text.clear();
}

// Gives an empty text for content that is no envelope, a type other than these two, or a text
// payload that doesn't read. The dots follow every readable text, short ones too: "hi" gives
// "hi...".
std::string FriendItemPresenter::GetMessageFromJson(std::string_view content) {
    const auto envelope = ChatEnvelope::Parse(content);
    if (!envelope) return {};
    if (envelope->TYPE == ChatEnvelope::kStringType) {
        const auto text = envelope->Text();
        return text ? FirstCharacters(*text, kPreviewCharacters) + "..." : std::string();
    }
    if (envelope->TYPE == StickerChatDataType::kTypeName) return kStickerPreview;
    return {};
}

void FriendItemPresenter::SetAlertActive(bool active) {
    // The flag is kept even when the dot object is gone, so it always holds the last requested
    // state.
    IsAlertObjectActive = active;
    if (auto* dot = alertObject.Get()) dot->SetActive(active);
}

void FriendItemPresenter::OnDirectChatButton() {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("DirectMessage", "StartChatBlueButtonTap");
    // Only the row's dot goes out here; the stored last seen id is not written, so a later Setup
    // decides afresh from the record.
    SetAlertActive(false);
    if (joinDirectChat) joinDirectChat(friendData.FriendUserId());
}

void FriendItemPresenter::OnInspectProfile() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnInspectProfile");
    // The id is captured by value, so opening the profile doesn't depend on the row staying alive.
    FireAndForget(StartTask([userId = friendData.FriendUserId()] { return OpenInspectProfile(userId); }));
}
