/*
 * Fills one invitation row and connects its buttons. Setup starts Fill, which stores the
 * invitation, looks up its arena, waits for the sender's profile and then for the avatar, frame
 * and level, and last sets the arena pictures, the sentence and the button listeners. Both waits
 * can outlive the row or be overtaken by a newer Setup, so Fill checks a weak self and the fills
 * counter after each one. The listeners read the stored invitation at click time and hand it to
 * the two callbacks given to Setup.
 */
#include "social/InviteNotificationItemPresenter.h"

#include <exception>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"
#include "social/ColourMarkup.h"
#include "social/InspectProfileFromRow.h"
#include "social/PlayerRowLook.h"

void InviteNotificationItemPresenter::OnCreated() {
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
#ifndef NDEBUG
    // Debug builds only: reports which editor-set fields are present. The later code tests each
    // widget for null before use, so a missing one leaves its part of the row unfilled.
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"frameImage", frameImage.Get() != nullptr},
                                     {"messageText", messageText.Get() != nullptr},
                                     {"levelImage", levelImage.Get() != nullptr},
                                     {"levelText", levelText.Get() != nullptr},
                                     {"profileButton", profileButton.Get() != nullptr},
                                     {"acceptButton", acceptButton.Get() != nullptr},
                                     {"rejectButton", rejectButton.Get() != nullptr},
                                     {"arenaImage", arenaImage.Get() != nullptr},
                                     {"boxCountImage", boxCountImage.Get() != nullptr},
                                     {"feeImage", feeImage.Get() != nullptr},
                                     {"feeText", feeText.Get() != nullptr},
                                     {"boxCountSprites", boxCountSprites[0] && boxCountSprites[1] && boxCountSprites[2]}});
#endif
}

std::string InviteNotificationItemPresenter::InvitationMessage(const std::string& displayName,
                                                               const std::string& arenaName) {
    const char* tail = "</color> شما را به بازی <color=red>چهار</color> تایی دعوت کرده !";
    // Names are matched whole, so only these two exact strings change the sentence. Each tail
    // begins by closing the yellow that the return line opens, and a new tail must do the same.
    if (arenaName == "2_8_0") {
        tail = "</color> شما را به بازی <color=red>دو</color> تایی دعوت کرده !";
    } else if (arenaName == "4_8_2") {
        tail = "</color> شما را به بازی <color=red>تیمی</color> دعوت کرده !";
    }
    // The name is the player's own text and the label honours colour tags, hence the pass through
    // NeutraliseColourTags before it is joined to the markup.
    return "<color=yellow>" + NeutraliseColourTags(displayName) + tail;
}

// The result is used directly as an index into the three sprites, so the default must stay within
// 0 to 2.
size_t InviteNotificationItemPresenter::BoxCountSpriteIndex(int32_t boxCount) {
    switch (boxCount) {
        case 6:
            return 1;
        case 8:
            return 2;
        default:
            return 0;
    }
}

void InviteNotificationItemPresenter::Setup(InviteNotificationItemData invitation, AcceptAction onAccept,
                                            RejectAction onReject) {
    FireAndForget(StartTask([this, invitation = std::move(invitation), onAccept = std::move(onAccept),
                             onReject = std::move(onReject)]() mutable {
        return Fill(std::move(invitation), std::move(onAccept), std::move(onReject));
    }));
}

// The sender the server names; the invitation's own profile stands in only when it is the
// sender's and the server cannot be asked.
Task<NakamaUserData> InviteNotificationItemPresenter::SenderProfile(const InviteNotificationItemData& invitation) {
    const std::string senderId = invitation.notificationSenderId;
    NakamaUserData fallback;
    // The carried profile is used only if its id matches the sender's; otherwise the fallback
    // holds nothing but the sender id, and the row shows an empty name.
    if (invitation.nakamaUserData.UserID.value_or("") == senderId) fallback = invitation.nakamaUserData;
    fallback.UserID = senderId;
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama || senderId.empty()) co_return fallback;
    try {
        auto fetching = nakama->GetNakamaUserDataByUserId(senderId);
        // Lets go of the manager before the wait, so a pending read in this row does not keep it
        // alive.
        nakama.reset();
        // Awaited inside the try so that a failed read ends in the catch below and the row still
        // gets the fallback.
        co_return co_await std::move(fetching);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning("InviteNotificationItemPresenter: the inviter " + senderId +
                                 " was not read: " + error.what());
    }
    co_return fallback;
}

Task<void> InviteNotificationItemPresenter::Fill(InviteNotificationItemData invitation, AcceptAction onAccept,
                                                 RejectAction onReject) {
    auto self = WeakRef(this);
    // Numbers this run. If a second Setup comes while the first waits, fills becomes 2, the first
    // wakes with fill 1, sees the difference and stops without touching the row.
    const int fill = ++fills;
    data = invitation;
    // Cleared first because a reused row would otherwise show the previous invitation's arena when
    // the new one is not in the dictionary.
    arenaItem.reset();
    if (auto nakama = ServiceLocator::TryFind<NakamaManager>()) {
        if (auto it = nakama->arenaItemDictionary.find(invitation.ArenaName); it != nakama->arenaItemDictionary.end()) {
            arenaItem = it->second;
        }
    }
    // SenderProfile takes the invitation by reference; it is this coroutine's own parameter and
    // lives until the wait is over.
    auto reading = SenderProfile(invitation);
    NakamaUserData sender = co_await std::move(reading);
    // The weak reference is tested first, since fills is a member and cannot be read once the row
    // is gone.
    if (!self || fill != fills) co_return;
    nakamaUserData = sender;
    auto showing = ShowPlayerRowLook(cosmeticLoader, sender, {avatarImage, frameImage, {}, levelImage, levelText});
    co_await std::move(showing);
    if (!self || fill != fills) co_return;
    ShowArena();
    if (auto* message = messageText.Get()) {
        message->text = InvitationMessage(sender.DisplayName.value_or(""), invitation.ArenaName);
    }
    Wire(std::move(onAccept), std::move(onReject));
}

// An arena this build does not know keeps the layout's look.
void InviteNotificationItemPresenter::ShowArena() {
    if (!arenaItem) return;
    if (auto* arena = arenaImage.Get(); arena && assetLoader) {
        if (auto sprite = assetLoader->GetArenaTypeIconSprite(*arenaItem)) arena->sprite = sprite;
    }
    if (auto* boxes = boxCountImage.Get()) {
        if (auto sprite = boxCountSprites[BoxCountSpriteIndex(arenaItem->boxCount)]) boxes->sprite = sprite;
    }
    const auto& fee = arenaItem->feeCurrencyData;
    if (auto* image = feeImage.Get(); image && assetLoader) {
        // Any other currency keeps the layout's picture, while the amount below is still written.
        if (fee.CurrencyType == CurrencyType::Coin) image->sprite = assetLoader->GetCoin();
        if (fee.CurrencyType == CurrencyType::Gem) image->sprite = assetLoader->GetGem();
    }
    if (auto* text = feeText.Get()) text->text = GameExtensions::ToFixFarsi(kFeePrefix + std::to_string(fee.Amount));
}

void InviteNotificationItemPresenter::Wire(AcceptAction onAccept, RejectAction onReject) {
    auto self = WeakRef(this);
    if (auto* accept = acceptButton.Get()) {
        // Setup can run again on the same row; without the removal one click would also call the
        // earlier callbacks.
        accept->onClick.RemoveAllListeners();
        accept->onClick.AddListener([self, onAccept] {
            if (self && onAccept) onAccept(self->data);
        });
    }
    if (auto* reject = rejectButton.Get()) {
        reject->onClick.RemoveAllListeners();
        reject->onClick.AddListener([self, onReject] {
            if (self && onReject) onReject(self->data.notificationId, self->data.partyId, self->data.notificationSenderId);
        });
    }
    if (auto* profile = profileButton.Get()) {
        profile->onClick.RemoveAllListeners();
        profile->onClick.AddListener([self] {
            if (self) self->OnInspectProfile();
        });
    }
}

void InviteNotificationItemPresenter::OnInspectProfile() {
    OpenProfileFromRow(data.notificationSenderId);
}
