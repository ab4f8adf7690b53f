/*
 * Fills one chat bubble from a decoded message and carries out what its buttons do. SetItemData
 * stores the item and the sender, then starts a task that shows the parts of that kind;
 * SetButtonAction reads the same stored data, so it has to come after it. Stickers, profile looks
 * and the player's role are awaited, so a bubble may be gone when a step resumes, which is why
 * listeners and several coroutines hold a weak reference to it. Accepting an invitation checks
 * level, arena, money and connection before it joins the party, and settling a join request also
 * deletes its message from the chat.
 */
#include "groups/GroupChatMessageItemPresenter.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "match/MatchmakerData.h"
#include "party/Panel_Party.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "social/ColourMarkup.h"
#include "social/PlayerRowLook.h"

namespace {

using Kind = GroupChatMessageTypeEnum;

std::string Fix(std::string_view text) { return GameExtensions::ToFixFarsi(text, false, true); }

// Takes plain text and runs Fix itself, so callers must not prepare it first. Without a
// coordinator or a popup the message is dropped silently.
void ShowSmoothMessage(const std::string& text) {
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(true)) message->Setup(Fix(text));
    }
}

// Without a loaded profile the level is sent as 0, so the event still goes out.
std::string LevelText(const std::shared_ptr<NakamaManager>& nakama) {
    return std::to_string(nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0);
}

void SendDesignEvent(const std::shared_ptr<NakamaManager>& nakama, const char* part2, const char* name) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Group", part2, name, "", LevelText(nakama));
}

// An unset or expired reference is skipped. Templates have only some of the parts, so the fill
// steps rely on this and on the same check in SetActive.
void SetClickable(const WeakRef<Button>& button, bool clickable) {
    if (auto* b = button.Get()) b->SetInteractable(clickable);
}

void SetActive(const WeakRef<GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// The colour is a whole opening tag; InviteLine adds the closing one after the mode.
struct ArenaLook {
    const char* name;
    const char* colour;
    const char* mode;
};

constexpr ArenaLook kArenaLooks[] = {
    {"2_8_0", "<color=#EE8187>", "2 تایی"},
    {"4_8_0", "<color=yellow>", "4 تایی"},
    {"4_8_2", "<color=#1EE132>", "تیمی "},
};

}  // namespace

// Looked up on each call instead of being kept in the bubble. It can be null, so callers check it
// before use.
std::shared_ptr<NakamaManager> GroupChatMessageItemPresenter::nakamaManager() const {
    return ServiceLocator::TryFind<NakamaManager>();
}

const char* GroupChatMessageItemPresenter::AlertText(Kind kind) {
    switch (kind) {
        case Kind::GroupJoinedAlert: return " به اتحاد پیوست.";
        case Kind::GroupAddedToGroupAlert: return " به اتحاد اضافه شد.";
        case Kind::GroupLeftAlert: return " از اتحاد خارج شد.";
        case Kind::GroupKickAlert: return " از اتحاد اخراج شد.";
        case Kind::GroupPromoteAlert: return " معاون شد.";
        case Kind::GroupDemoteAlert: return " از معاون بودن برکنار شد.";
        default: return "";
    }
}

// The other three alerts, for leaving, being kicked and being demoted, take the blue background.
bool GroupChatMessageItemPresenter::AlertIsGreen(Kind kind) {
    return kind == Kind::GroupJoinedAlert || kind == Kind::GroupAddedToGroupAlert || kind == Kind::GroupPromoteAlert;
}

// Each piece goes through Fix alone, which keeps the colour tags out of it. For a known "4_8_0"
// the middle piece is the yellow entry's mode; an unknown arena, or a known one that is not in the
// table, gets the general line without a mode.
std::string GroupChatMessageItemPresenter::InviteLine(const std::string& arenaName, bool arenaKnown) {
    if (arenaKnown) {
        for (const auto& look : kArenaLooks) {
            // Logical order: read from the right, "requested a <mode> game".
            if (arenaName == look.name) {
                return Fix(" درخواست بازی ") + look.colour + Fix(look.mode) + "</color>" + Fix(" داد!");
            }
        }
    }
    return Fix("درخواست بازی گروهی داد!");
}

void GroupChatMessageItemPresenter::SetItemData(GroupChatMessageItemData item, GroupChatPersonInfo sender) {
    groupChatMessageItemData = std::move(item);
    personInfo = std::move(sender);
    // Numbers this fill so that a task overtaken before it starts does nothing: after two quick
    // calls the first task holds 1, finds fills at 2 and returns. The comparison is made once,
    // ahead of Fill.
    const uint64_t fill = ++fills;
    StartTask([this, fill]() -> Task<void> {
        if (fill != fills) co_return;
        co_await Fill();
    }).Forget();
}

Task<void> GroupChatMessageItemPresenter::Fill() {
    try {
        switch (groupChatMessageItemData.groupChatMessageType) {
            case Kind::String: ShowText(); break;
            case Kind::StickerChatDataType: co_await ShowSticker(); break;
            case Kind::GroupPartyInvite: co_await ShowPartyInvite(); break;
            case Kind::GroupJoinRequest: co_await ShowJoinRequest(); break;
            default: ShowAlert(); break;
        }
    } catch (const TaskCanceledError&) {
        // Cancellation is passed on so that the task ends as cancelled; other exceptions are
        // logged below and the parts already set stay as they are.
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("GroupChatMessageItemPresenter.SetItemData stopped: ") + e.what());
    }
}

// Changes the height only and keeps the current width, adding a RectTransform if the object has
// none.
void GroupChatMessageItemPresenter::SetHeight(float height) {
    auto& rect = GetGameObject().GetComponent<RectTransform>() ? *GetGameObject().GetComponent<RectTransform>()
                                                               : GetGameObject().AddComponent<RectTransform>();
    rect.SetSize({rect.Size().x, height});
}

void GroupChatMessageItemPresenter::ShowText() {
    SetActive(textPart, true);
    SetActive(stickerPart, false);
    if (auto* name = nameText.Get()) name->text = Fix(NeutraliseColourTags(personInfo.name));
    if (auto* role = roleText.Get()) role->text = Fix(GameExtensions::ToStringFarsi(personInfo.memberStatus));
    auto* message = messageText.Get();
    auto* background = backgroundImage.Get();
    // Without both parts there is nothing to measure, so the name and role stay set and the height
    // is left alone.
    if (!message || !background) return;
    // Set without Fix, because the decoder has already prepared this text with the same flags.
    message->text = groupChatMessageItemData.messageString;
    // One line as wide as the text up to the widest bubble, then wrapped at that width; the
    // bubble is at least as wide as its name line.
    message->wrap = false;
    // Measured with wrapping off, this is the width of the text on one line: 300 stays 300, while
    // 900 is cut to the default limit of 700 and wraps.
    const float width = std::min(message->PreferredSize(0), stringMsgMaxWidth);
    message->wrap = true;
    // The width has to be in place before the height is measured, since the number of wrapped
    // lines depends on it.
    message->Rect().SetSize({width, message->Rect().Size().y});
    const float textHeight = message->PreferredSize(1);
    message->Rect().SetSize({width, textHeight});
    const float nameLine = (nameText ? nameText->PreferredSize(0) : 0) + (roleText ? roleText->PreferredSize(0) : 0) + 24;
    background->GetGameObject().SetActive(true);
    // With the default offsets, a text 300 wide and 40 high under a name line of 304 gives a
    // background of 344 by 140.
    background->Rect().SetSize({std::max(width, nameLine) + stringMsgBackgroundXOffset, textHeight + stringMsgBackgroundYOffset});
    // The minimum applies to the item, not to the background: a background 140 high still takes a
    // row of 150.
    SetHeight(std::max(background->Rect().Size().y, stringMsgYMin));
}

Task<void> GroupChatMessageItemPresenter::ShowSticker() {
    SetActive(textPart, false);
    SetActive(stickerPart, true);
    if (auto* name = stickerNameText.Get()) name->text = Fix(NeutraliseColourTags(personInfo.name));
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (loader) {
        auto loading = loader->GetStickerData(groupChatMessageItemData.stickerChatData.stickerName);
        auto sticker = co_await std::move(loading);
        auto* catalogue = AssetCatalogue::Current();
        auto* place = pictureImage ? &pictureImage->GetGameObject() : nullptr;
        // Stays null when the sticker, the catalogue or the picture to hang it on is missing; the
        // bubble then shows the name alone and still gets its height below.
        GameObject* copy = sticker && catalogue && place ? catalogue->Instantiate(sticker->GetPrefab(), place) : nullptr;
        if (copy) {
            // Centred on the picture, whatever place the sticker's own template gives it.
            if (auto* rect = copy->GetComponent<RectTransform>()) {
                rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rect->SetPivot({0.5f, 0.5f});
                rect->SetAnchoredPosition({0, 0});
                rect->SetSize({200, 200});
            }
            // The first image found is sized along with the root, as resizing a parent does not by
            // itself resize a child with fixed anchors.
            if (auto images = copy->GetComponentsInChildren<Image>(true); !images.empty()) {
                images.front()->Rect().SetSize({200, 200});
            }
        }
    }
    const float picture = pictureImage ? pictureImage->Rect().Size().y : 0;
    // With the defaults, a picture 150 high gives 170 and is raised to 200, while one of 220 gives
    // 240. A missing picture counts as 0 and also ends at 200.
    SetHeight(std::max(picture + pictureMsgBackgroundYOffset, pictureMsgYMin));
}

Task<void> GroupChatMessageItemPresenter::ShowPartyInvite() {
    // The accept button and AcceptPartyInvite read this copy rather than the item, so it must be
    // refreshed on each fill.
    groupPartyInviteData = groupChatMessageItemData.groupPartyInviteData;
    // Worked on as a separate copy, so the fallback name below does not get into the stored
    // invitation.
    NakamaUserData sender = groupPartyInviteData.SenderNakamaUserData;
    // A profile the decoder emptied (it named another player) shows the sender's name from the
    // group's member table.
    if (!sender.DisplayName) sender.DisplayName = personInfo.name;
    auto nakama = nakamaManager();
    const bool known = nakama && nakama->arenaItemDictionary.count(groupPartyInviteData.arenaName) > 0;
    // Released before the wait, so that a slow profile look does not keep the manager alive.
    nakama.reset();
    if (auto* line = inviteText.Get()) line->text = InviteLine(groupPartyInviteData.arenaName, known);
    // Done ahead of the wait, so the button shows the party's status without waiting for the
    // sender's picture.
    SetAcceptButtonByStatus();
    auto showing = ShowPlayerRowLook(ServiceLocator::TryFind<CosmeticLoader>(), std::move(sender),
                                     {avatarImage, frameImage, profileNameText, levelStarImage, levelText});
    co_await std::move(showing);
}

void GroupChatMessageItemPresenter::SetAcceptButtonByStatus() {
    auto* button = acceptButton.Get();
    if (!button) return;
    // A rewritten invitation fills the same bubble again; without this, each fill would add a
    // listener and one tap would join several times. Only an open party gets its listener back.
    button->onClick.RemoveAllListeners();
    switch (groupPartyInviteData.partyStatus) {
        case PartyStatusEnum::OpenToJoin:
            button->GetGameObject().SetActive(true);
            button->SetInteractable(true);
            button->onClick.AddListener([self = WeakRef(this)] { if (self) self->OnAcceptPartyInvite(); });
            SetActive(joinLabel, true);
            SetActive(fullLabel, false);
            SetActive(cannotJoinItem, false);
            break;
        case PartyStatusEnum::Full:
            button->GetGameObject().SetActive(true);
            button->SetInteractable(false);
            SetActive(joinLabel, false);
            SetActive(fullLabel, true);
            SetActive(cannotJoinItem, false);
            break;
        case PartyStatusEnum::MatchStarted:
            button->SetInteractable(false);
            button->GetGameObject().SetActive(false);
            SetActive(joinLabel, false);
            SetActive(fullLabel, false);
            SetActive(cannotJoinItem, true);
            break;
        // A status not listed above leaves the visible parts as they were, but the button no
        // longer has a listener.
        default: break;
    }
}

Task<void> GroupChatMessageItemPresenter::ShowJoinRequest() {
    // Checked after each wait, because the bubble can be destroyed while the look or the role is
    // loading and its members must not be touched then.
    auto self = WeakRef(this);
    const GroupJoinRequestData request = groupChatMessageItemData.groupJoinRequestData;
    const std::string name = Fix(NeutraliseColourTags(request.nakamaUserData.DisplayName.value_or("")));
    if (auto* owner = ownerNameText.Get()) owner->text = name;
    if (auto* member = memberNameText.Get()) member->text = name;
    auto showing = ShowPlayerRowLook(ServiceLocator::TryFind<CosmeticLoader>(), request.nakamaUserData,
                                     {avatarImage, frameImage, profileNameText, levelStarImage, levelText});
    co_await std::move(showing);
    if (!self) co_return;
    auto nakama = nakamaManager();
    // Without the manager the role is unknown, and the views and buttons stay as they were.
    if (!nakama) co_return;
    auto asking = nakama->GetSelfGroupMemberStatus();
    nakama.reset();
    const GroupMemberStatus role = co_await std::move(asking);
    if (!self) co_return;
    // Only a request in its sender's own name is one to settle: a payload naming somebody else
    // shows no buttons to anyone.
    const bool settles = (role == GroupMemberStatus::SuperAdmin || role == GroupMemberStatus::Admin) &&
                         groupChatMessageItemData.IsRequestOfItsSender();
    // Exactly one of the two views is shown: the owner's with the buttons, or the member's without
    // them.
    SetActive(ownerView, settles);
    SetActive(memberView, !settles);
    for (auto* button : {acceptRequestButton.Get(), rejectRequestButton.Get()}) {
        if (!button) continue;
        // Cleared for everybody, including players who may not settle the request, so a bubble
        // filled again keeps no listener from before.
        button->onClick.RemoveAllListeners();
        button->GetGameObject().SetActive(settles);
    }
    if (!settles) co_return;
    acceptRequestButton->onClick.AddListener([self] {
        if (self) self->StartTask([self] { return self->AcceptJoinRequest(); }).Forget();
    });
    rejectRequestButton->onClick.AddListener([self] {
        if (self) self->StartTask([self] { return self->RejectJoinRequest(); }).Forget();
    });
}

void GroupChatMessageItemPresenter::ShowAlert() {
    const Kind kind = groupChatMessageItemData.groupChatMessageType;
    if (auto* background = backgroundImage.Get()) {
        // An unset sprite leaves the background the template came with.
        if (auto sprite = AlertIsGreen(kind) ? greenSprite : blueSprite) background->sprite = sprite;
    }
    // The alert texts begin with a space, so the name and the sentence are joined first and
    // prepared as one line.
    if (auto* text = alertText.Get()) text->text = Fix(NeutraliseColourTags(personInfo.name) + AlertText(kind));
}

// Reads the stored item and sender, so call it after SetItemData, and again when those change,
// because the listeners hold copies of the id and name.
void GroupChatMessageItemPresenter::SetButtonAction(TapCallback onTap, std::string ownUserId) {
    const auto& item = groupChatMessageItemData;
    const bool request = item.groupChatMessageType == Kind::GroupJoinRequest;
    // The player's own messages and the server's open nothing. A join request opens for everybody,
    // even when its sender is the player.
    const bool opens = request || (item.userID != ownUserId && item.userID != kServerUserId);
    for (const auto& held : tapButtons) {
        auto* button = held.Get();
        if (!button) continue;
        // Old listeners go even when the bubble no longer opens anything, so a repeated call
        // leaves at most one on each button.
        button->onClick.RemoveAllListeners();
        button->SetInteractable(opens);
        if (!opens) continue;
        // A request's tooltip is the requester's: the sender the server set, who is the one it
        // settles; the name is the payload's.
        const std::string userId = item.userID;
        const std::string name = request ? item.groupJoinRequestData.nakamaUserData.DisplayName.value_or("") : personInfo.name;
        button->onClick.AddListener([self = WeakRef(this), onTap, userId, name] {
            if (self && onTap) onTap(userId, name, self->animationTarget.Get());
        });
    }
}

void GroupChatMessageItemPresenter::DestroyItem() {
    // Without an animation target the whole bubble is shrunk instead.
    GameObject& target = animationTarget ? *animationTarget.Get() : GetGameObject();
    // The object is destroyed only once the shrinking ends. The weak reference covers a bubble
    // that something else destroyed during those 0.3 seconds.
    Tween::Scale(target, 0.f, kDestroySeconds).OnComplete([self = WeakRef(&GetGameObject())] {
        if (self) self->Destroy();
    });
}

void GroupChatMessageItemPresenter::OnAcceptPartyInvite() {
    PlayDialogSound("BUTTON");
    // Turned off before the task starts, so a second tap cannot begin another join while the first
    // is waiting.
    SetClickable(acceptButton, false);
    StartTask([this] { return AcceptPartyInvite(); }).Forget();
}

// The checks run in order without waiting: level, arena, money, connection. The first that fails
// ends the attempt with no call to JoinParty.
Task<void> GroupChatMessageItemPresenter::AcceptPartyInvite() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager();
    if (!nakama) co_return;
    // A profile that is not loaded counts as level 0 and is turned away; level 5 itself is enough.
    const int32_t level = nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
    if (level < kPartyLevel) {
        ShowSmoothMessage("برای بازی با دوستان باید به سطح 5 برسید!!");
        co_return;
    }
    auto arena = nakama->arenaItemDictionary.find(groupPartyInviteData.arenaName);
    if (arena == nakama->arenaItemDictionary.end()) {
        GlobalLogger::LogError("OnAcceptPartyInvite error");
        ShowSmoothMessage("اتاق بازی پیدا نشد!");
        co_return;
    }
    // Copied because it is used again after the waits, when the dictionary may have changed; the
    // fee below refers to this copy.
    const ArenaItem chosen = arena->second;
    const CurrencyData& fee = chosen.feeCurrencyData;
    // Having exactly the fee is enough: 100 coins pay a fee of 100, 99 do not. With no wallet
    // loaded neither flag is set and the attempt goes on.
    const bool coinsShort = fee.CurrencyType == CurrencyType::Coin && nakama->Wallet && nakama->Wallet->Coins < fee.Amount;
    const bool gemsShort = fee.CurrencyType == CurrencyType::Gem && nakama->Wallet && nakama->Wallet->Gems < fee.Amount;
    if (coinsShort || gemsShort) {
        SendDesignEvent(nakama, "PartyInviteToGroup", coinsShort ? "NotEnoughCoinCantJoin" : "NotEnoughGemCantJoin");
        if (auto* coordinator = ClientCoordinator::Instance()) {
            // Popups are closed before the message opens; the other way round the message would be
            // closed with them.
            coordinator->CloseAllPopup();
            ShowSmoothMessage(coinsShort ? "سکه کافی نداری!" : "الماس کافی نداری!");
            if (coordinator->MainScreenIsUp()) {
                SetClickable(acceptButton, true);
                (void)coordinator->LandMainScreenOn(MainScreenTab::Shop);
            }
        }
        co_return;
    }
    if (!nakama->IsConnected) {
        if (auto* coordinator = ClientCoordinator::Instance()) {
            if (auto* message = coordinator->OpenPopup<Popup_Message>(true)) {
                message->Setup(Fix("خطا"), Fix("لطفا از اتصال به اینترنت مطمئن شو!"),
                               [self] { if (self) self->OpenAuthenticatePanel(); }, false);
            }
        }
        co_return;
    }
    auto joining = nakama->JoinParty(groupPartyInviteData.partyId);
    const JoinPartyStatus status = co_await std::move(joining);
    // The listener's task may outlive the bubble during the join, and the steps below use its
    // button.
    if (!self) co_return;
    struct Outcome {
        JoinPartyStatus status;
        const char* event;
        const char* text;
    };
    // Pairs each failure with its event name and message. Ok is not in the table because it is
    // handled on its own below.
    static constexpr Outcome kOutcomes[] = {
        {JoinPartyStatus::PartyFull_Error, "FullCantJoin", "ظرفیت اتاق بازی تکمیل شده!"},
        {JoinPartyStatus::InvalidPartyId_Error, "InvalidCantJoin", "در اتصال به اتاق بازی مشکلی هست!"},
        {JoinPartyStatus::PartyNotFound_Error, "NotFoundCantJoin", "اتاق بازی پیدا نشد!"},
        {JoinPartyStatus::UnCaught_Error, "UnknownCantJoin", "در پیوستن به اتاق بازی مشکلی هست!"},
    };
    if (status == JoinPartyStatus::Ok) {
        SendDesignEvent(nakama, "PartyInviteToGroup", "Accept");
        auto* coordinator = ClientCoordinator::Instance();
        if (!coordinator) co_return;
        auto opening = coordinator->OpenPanelAsync<Panel_Party>();
        // Released after its last use, the event above, and before the wait for the panel.
        nakama.reset();
        Panel_Party* lobby = co_await std::move(opening);
        // Only the local arena copy is used after this wait, so the bubble itself need not still
        // exist.
        if (lobby) lobby->Setup(MatchmakerData(chosen), PartyMemberState::Member, PartyState::Party);
        co_return;
    }
    for (const auto& outcome : kOutcomes) {
        if (outcome.status != status) continue;
        SendDesignEvent(nakama, "PartyInviteToGroup", outcome.event);
        ShowSmoothMessage(outcome.text);
        SetClickable(acceptButton, true);
    }
}

void GroupChatMessageItemPresenter::OpenAuthenticatePanel() {
    // Captures nothing, so no step in it touches the bubble that asked for the panel.
    StartTask([]() -> Task<void> {
        auto* coordinator = ClientCoordinator::Instance();
        if (!coordinator) co_return;
        auto opening = coordinator->OpenPanelAsync<Panel_Authenticate>();
        Panel_Authenticate* panel = co_await std::move(opening);
        if (panel) co_await panel->Setup();
        // The coordinator is fetched again because it may have gone during the waits. Popups close
        // only after the panel's Setup has finished, or at once when no panel opened.
        if (auto* still = ClientCoordinator::Instance()) still->CloseAllPopup();
    }).Forget();
}

Task<void> GroupChatMessageItemPresenter::AcceptJoinRequest() {
    PlayDialogSound("BUTTON");
    auto nakama = nakamaManager();
    if (!nakama || !nakama->group) co_return;
    // A copy, as the manager's group can change or be cleared while the calls below are waiting.
    const ApiGroup group = *nakama->group;
    // A group at its limit is already full: 50 of 50 refuses, 49 of 50 goes on.
    if (group.edgeCount >= group.maxCount) {
        ShowSmoothMessage("ظرفیت اتحاد پر شده!");
        co_return;
    }
    // Settled for the sender the server set on the message, never the id its payload names.
    const std::string requester = groupChatMessageItemData.userID;
    const std::string messageId = groupChatMessageItemData.messageID;
    try {
        auto accepting = nakama->AcceptJoinRequestToGroup(requester);
        const bool added = co_await std::move(accepting);
        // Deleted whether or not the player was added, since a player who is already in another
        // group leaves nothing to settle. If accepting throws, this is skipped and the request
        // stays in the chat.
        auto removing = nakama->DeleteGroupChatMessage(group.id, messageId);
        co_await std::move(removing);
        if (added) {
            SendDesignEvent(nakama, "Join", "JoinRequestAccepted");
        } else {
            SendDesignEvent(nakama, "Join", "JoinRequestFail_PlayerJoinedAnother");
            ShowSmoothMessage("این بازیکن درحال\u200Cحاضر عضو یک اتحاد دیگه هست");
        }
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Accepting the join request failed: ") + e.what());
    }
}

Task<void> GroupChatMessageItemPresenter::RejectJoinRequest() {
    PlayDialogSound("BUTTON");
    auto nakama = nakamaManager();
    if (!nakama || !nakama->group) co_return;
    // Copied before the waits, since the manager's group may be replaced meanwhile.
    const std::string groupId = nakama->group->id;
    try {
        // Refusing goes through the kick call, with the sender the server set and not the id in
        // the payload. Its result is not looked at; only an exception stops the message from being
        // deleted, which leaves the request in the chat.
        auto kicking = nakama->KickMember(groupChatMessageItemData.userID);
        (void)co_await std::move(kicking);
        auto removing = nakama->DeleteGroupChatMessage(groupId, groupChatMessageItemData.messageID);
        co_await std::move(removing);
        SendDesignEvent(nakama, "Join", "JoinRequestRejected");
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Refusing the join request failed: ") + e.what());
    }
}
