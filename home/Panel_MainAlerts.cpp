// The main screen's red dots, the events it listens to and the dialogs it opens on arrival.
// The referral code and the daily login come with their features: their dialogs open by
// catalogue key when the build has them, and a check whose records are not in the game yet
// (the daily login's) changes nothing.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/StoredSettings.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "home/Panel_Main.h"
#include "referral/ReferralButton.h"
#include "rewards/DailyLoginRewardDialogs.h"
#include "rewards/DailyLoginRewardRecords.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"
#include "server/Popup_SetFreeProfileName.h"
#include "social/Popup_Notifications.h"

namespace {

constexpr int32_t kRequestPage = 100;
constexpr const char* kLastSeenFriendRequestKey = "_kLastSeenFriendRequestNotificationUserID_";
constexpr const char* kEnterReferralCodeKey = "Popup_EnterReferralCode";

std::shared_ptr<NakamaManager> Facade() { return ServiceLocator::TryFind<NakamaManager>(); }

void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

// A dialog of a feature that is not in the game yet, over the top dialog, by its catalogue key.
void OpenByKey(const char* key) {
    auto* coordinator = ClientCoordinator::Instance();
    auto* catalogue = AssetCatalogue::Current();
    if (!coordinator || !catalogue) return;
    if (!catalogue->HasTemplate(key)) {
        GlobalLogger::LogWarning(std::string("Panel_Main :: no ") + key + " in this build");
        return;
    }
    coordinator->OpenByName(key);
}

// The stored direct-chat records of the mutual friends, in the friend dictionary's order. A
// record that does not read as one counts as none.
std::vector<Panel_Main::FriendChat> DirectChats(const NakamaManager& nakama) {
    const auto stored = nlohmann::json::parse(StoredSettings::Shared().GetString(NakamaManager::kDirectChatChannelPersistentData),
                                              nullptr, false);
    std::vector<Panel_Main::FriendChat> chats;
    for (const auto& [userId, unused] : nakama.mutualFriendsDictionary) {
        Panel_Main::FriendChat chat{userId, std::nullopt, {}};
        if (stored.is_object() && stored.contains(userId) && stored[userId].is_object()) {
            const auto& record = stored[userId];
            if (record.contains("ChannelId") && record["ChannelId"].is_string()) chat.channelId = record["ChannelId"].get<std::string>();
            if (record.contains("LastSeenMessageId") && record["LastSeenMessageId"].is_string()) {
                chat.lastSeenMessageId = record["LastSeenMessageId"].get<std::string>();
            }
        }
        chats.push_back(std::move(chat));
    }
    return chats;
}

// The id of the channel's newest message; none when it has none.
Task<std::optional<std::string>> FetchLastMessageId(std::string channelId) {
    auto nakama = Facade();
    if (!nakama || !nakama->client || !nakama->session) co_return std::nullopt;
    auto listing = nakama->client->ListChannelMessages(*nakama->session, std::move(channelId), 1, false);
    nakama.reset();
    auto listed = co_await std::move(listing);
    const ChannelMessageList list = std::move(listed).ValueOrThrow();
    if (list.messages.empty() || list.messages.front().messageId.empty()) co_return std::nullopt;
    co_return list.messages.front().messageId;
}

}  // namespace

bool Panel_Main::NotificationDotLit(const std::vector<std::string>& requestSenders, const std::string& lastSeenSender) {
    return !requestSenders.empty() && requestSenders.back() != lastSeenSender;
}

void Panel_Main::StartCheck(Task<void> (Panel_Main::*check)()) {
    FireAndForget(StartTask([this, check] { return (this->*check)(); }));
}

// After the sweep of stale notifications, the dot follows the received friend requests against
// the inbox's marker.
Task<void> Panel_Main::CheckForAnyNotSeenNotification() {
    auto* coordinator = ClientCoordinator::Instance();
    if (IsDestroyCalled || !coordinator || !coordinator->PanelIsUp<Panel_Main>()) co_return;
    Show(notificationAlertMarkGameObject, false);
    auto nakama = Facade();
    if (!nakama) co_return;
    auto sweeping = nakama->RevalidateNotifications();
    nakama.reset();
    co_await std::move(sweeping);
    nakama = Facade();
    if (IsDestroyCalled || !nakama) co_return;
    auto notifications = nakama->GetListOfNotifications(kRequestPage);
    nakama.reset();
    (void)co_await std::move(notifications);
    nakama = Facade();
    if (IsDestroyCalled || !nakama) co_return;
    auto listing = nakama->GetFriendsList(NakamaManager::FriendState::ReceivedInvitation, kRequestPage);
    nakama.reset();
    const std::vector<Friend> requests = co_await std::move(listing);
    if (IsDestroyCalled) co_return;
    std::vector<std::string> senders;
    for (const auto& request : requests) senders.push_back(request.user.id);
    Show(notificationAlertMarkGameObject,
         NotificationDotLit(senders, StoredSettings::Shared().GetString(kLastSeenFriendRequestKey)));
}

// The inbox in place of the top dialog; its close checks the dot again.
void Panel_Main::OnNotificationButtonClick() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    auto* inbox = coordinator ? coordinator->OpenPopup<Popup_Notifications>(false) : nullptr;
    if (!inbox) return;
    inbox->Setup([self = WeakRef(this)] {
        if (self) self->StartCheck(&Panel_Main::CheckForAnyNotSeenNotification);
    });
}

void Panel_Main::SetFriendTapAlertActive(bool active) {
    if (IsDestroyCalled) return;
    Show(friendTabButtonAlertGameObject, active);
}

// The first friend whose newest direct message is not the one last seen lights the dot; the
// check compares message ids only.
Task<void> Panel_Main::InitFriendAlertGameObject() {
    SetFriendTapAlertActive(false);
    auto nakama = Facade();
    if (!nakama) co_return;
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const auto& [userId, unused] : nakama->mutualFriendsDictionary) ids.push_back(userId);
    GlobalLogger::Log(" nakamaManager.mutualFriendsDictionary " + ids.dump());
    auto chats = DirectChats(*nakama);
    nakama.reset();
    const bool unseen = co_await AnyUnseenDirectMessage(std::move(chats), &FetchLastMessageId);
    SetFriendTapAlertActive(unseen);
}

// The group dot: the group chat's newest message is not the one last seen. The check also
// refreshes the group and rejoins its chat; a failure leaves the dot as it was.
Task<void> Panel_Main::CheckGroupChatLastSeenMessageID() {
    auto nakama = Facade();
    if (!nakama || !nakama->session) co_return;
    auto checking = nakama->CheckForNotSeenGroupChatChannelMessage();
    nakama.reset();
    const bool unseen = co_await std::move(checking);
    if (IsDestroyCalled) co_return;
    Show(groupTabButtonAlertGameObject, unseen && CurrentTab() != kGroupTab);
}

void Panel_Main::Subscribe() {
    auto broker = ServiceLocator::TryFind<EventBroker>();
    if (!broker || subscribed) return;
    subscribed = true;
    broker->WalletUpdated.Add(*this, &Panel_Main::onUpdateWallet);
    broker->SelfNakamaUserDataUpdated.Add(*this, &Panel_Main::onSelfNakamaUserDataUpdated);
    // The invitation's record belongs to the party folder; the dot does not read it.
    partyListener = broker->OnReceivedNewPartyInvitation.Add(*this, [self = WeakRef(this)](const PartyInviteData& invite) {
        if (self) self->OnReceivePartyInvite(invite);
    });
    broker->ReceivedNewFriendRequestNotification.Add(*this, &Panel_Main::OnReceivedNewFriendRequestNotification);
    broker->ReceivedReferralInvited.Add(*this, &Panel_Main::OnReceivedReferralInvitedNotification);
    broker->SocketOnReceivedChannelMessage.Add(*this, &Panel_Main::OnReceivedChannelMessage);
}

void Panel_Main::Unsubscribe() {
    auto broker = ServiceLocator::TryFind<EventBroker>();
    if (!broker || !subscribed) return;
    subscribed = false;
    broker->WalletUpdated.Remove(*this, &Panel_Main::onUpdateWallet);
    broker->SelfNakamaUserDataUpdated.Remove(*this, &Panel_Main::onSelfNakamaUserDataUpdated);
    broker->OnReceivedNewPartyInvitation.Remove(partyListener);
    broker->ReceivedNewFriendRequestNotification.Remove(*this, &Panel_Main::OnReceivedNewFriendRequestNotification);
    broker->ReceivedReferralInvited.Remove(*this, &Panel_Main::OnReceivedReferralInvitedNotification);
    broker->SocketOnReceivedChannelMessage.Remove(*this, &Panel_Main::OnReceivedChannelMessage);
}

void Panel_Main::OnReceivePartyInvite(const PartyInviteData&) { Show(notificationAlertMarkGameObject, true); }

void Panel_Main::OnReceivedNewFriendRequestNotification(const NakamaUserData&) {
    Show(notificationAlertMarkGameObject, true);
}

void Panel_Main::OnReceivedReferralInvitedNotification(const Notification&) {
    if (auto* button = referralButton.Get()) button->UpdateUI();
}

void Panel_Main::OnReceivedChannelMessage(const ChannelMessage& message) {
    auto nakama = Facade();
    if (message.groupId.empty() || !nakama || !nakama->group) return;
    Show(groupTabButtonAlertGameObject, CurrentTab() != kGroupTab);
}

void Panel_Main::CheckShowPopupEnterReferralCode() {
    auto* coordinator = ClientCoordinator::Instance();
    auto nakama = Facade();
    auto profile = nakama ? nakama->selfNakamaUserData : nullptr;
    if (!coordinator || coordinator->clientState != PemtarClientState::Online || !profile) return;
    if (!nakama->IsConnected) return;
    if (!profile->InviterUserID.empty() || profile->TotalPlayedMatch != 1) return;
    OpenByKey(kEnterReferralCodeKey);
}

void Panel_Main::CheckDeveloperAnnouncement() {
    auto nakama = Facade();
    if (!nakama) return;
    const auto personal = nakama->PersonalDeveloperAnnouncements.Count();
    if (nakama->PublicDeveloperAnnouncements.Count() + personal + nakama->SpecialDeveloperAnnouncements.Count() == 0) return;
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    static const std::string kShown = "Popup_DeveloperAnnouncement";
    auto& shown = coordinator->ShownPopups;
    if (std::find(shown.begin(), shown.end(), kShown) != shown.end()) return;
    GlobalLogger::Log("PersonalDeveloperAnnouncements count : " + std::to_string(personal));
    shown.push_back(kShown);
    // Over the top dialog, so when several open the last is on top.
    if (auto* dialog = coordinator->OpenPopup<Popup_DeveloperAnnouncement>(true)) {
        dialog->Setup({AnnouncementScope::Special, AnnouncementScope::Personal, AnnouncementScope::Public},
                      AnnouncementMode::Auto);
    }
}

// Held daily login records that make a claim possible open the forced dialog, unless it is up.
void Panel_Main::CheckDailyLoginReward() {
    auto nakama = Facade();
    if (!nakama || !nakama->dailyLoginRewardRecords || !nakama->dailyLoginRewardRecords->CanClaimDailyLogin()) return;
    if (DailyLoginRewardDialogIsUp()) return;
    OpenDailyLoginRewardDialog(nakama->dailyLoginRewardRecords, true);
}

// Opened last, so it stands over the other opening dialogs; it has no close button.
void Panel_Main::CheckFreeProfileName() {
    auto* coordinator = ClientCoordinator::Instance();
    auto profile = Facade() ? Facade()->selfNakamaUserData : nullptr;
    if (!coordinator || coordinator->clientState != PemtarClientState::Online || !profile) return;
    if (profile->HasDisplayName() || coordinator->PopupIsUp<Popup_SetFreeProfileName>()) return;
    GlobalLogger::Log("Panel_Main :: no display name yet, opening " + std::string(Popup_SetFreeProfileName::kTemplateKey));
    if (auto* dialog = coordinator->OpenPopup<Popup_SetFreeProfileName>(true)) dialog->Setup(false);
}

void Panel_Main::CheckFirstGameWasLooser() {
    auto profile = Facade() ? Facade()->selfNakamaUserData : nullptr;
    if (!profile || profile->TotalPlayedMatch != 1 || profile->TotalLostMatch != 1) return;
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_NewUserTutorial>(true) : nullptr) dialog->Setup();
}
