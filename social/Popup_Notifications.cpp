/*
 * Runs the inbox popup, which fills one list with party invitations and another with friend
 * requests, from the server on opening and from broker events while it is up. Setup shows the
 * spinner and starts RunSetup, which fetches, builds the invitation rows, starts the request
 * listing and then subscribes. Rows call back into accept and reject methods, which ask the server
 * first and drop the row afterwards. Two dictionaries, keyed by notification id and by sender id,
 * say which rows exist and prevent duplicates. Coroutines hold a weak reference to the popup and
 * check it after waiting, since it may be gone by then.
 */
#include "social/Popup_Notifications.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"
#include "party/PartyInviteRules.h"
#include "party/PartyLobbyOpening.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"

namespace {

// A rejected row grows to 1.05 in 0.2 s, then shrinks to 0 in 0.4 s, so its dictionary entry
// outlives the server's answer by about 0.6 s.
constexpr double kGrowSeconds = 0.2;
constexpr double kShrinkSeconds = 0.4;
constexpr float kGrownScale = 1.05f;

// Instantiates the template under the parent and returns its Row component. It throws when the
// catalogue, the parent or the component is missing, so callers use the result without a null
// check. The object is renamed to key_id, which tells the rows apart in the hierarchy.
template <typename Row>
Row* MakeRow(const std::string& key, GameObject* parent, const std::string& id) {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue || !parent) throw std::runtime_error("Popup_Notifications: no place for the rows");
    auto* object = catalogue->Instantiate(key, parent);
    auto* row = object ? object->GetComponent<Row>() : nullptr;
    if (!row) throw std::runtime_error("Popup_Notifications: no row template " + key);
    object->SetName(key + "_" + id);
    return row;
}

// Destroys the row's object if it still lives and erases its entry either way. An unknown id is
// ignored, so a late callback may name a row that has already gone.
template <typename Row>
void DestroyRow(std::map<std::string, WeakRef<Row>>& rows, const std::string& id) {
    auto it = rows.find(id);
    if (it == rows.end()) return;
    if (auto* row = it->second.Get()) row->GetGameObject().Destroy();
    rows.erase(it);
}

// The login again after the no-connection message: nobody's task, as every dialog goes.
Task<void> LogInAgain() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_Authenticate>();
    auto* login = co_await std::move(opening);
    if (login) {
        auto setting = login->Setup();
        co_await std::move(setting);
    }
    // The coordinator is looked up again because the one found above may have gone during the
    // waits. The popups are closed even when no login panel could be opened.
    if (auto* again = ClientCoordinator::Instance()) again->CloseAllPopup();
}

}  // namespace

void Popup_Notifications::OnCreated() {
    Popup::OnCreated();
    // Either service may be absent, in which case the pointer is null; the methods below test it
    // before use.
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"contentObject", contentObject.Get() != nullptr},
                                     {"tabManager", tabManager.Get() != nullptr},
                                     {"alertItemsParent", alertItemsParent.Get() != nullptr},
                                     {"inviteTabAlert", inviteTabAlert.Get() != nullptr},
                                     {"inviteItemsParent", inviteItemsParent.Get() != nullptr},
                                     {"friendRequestTabAlert", friendRequestTabAlert.Get() != nullptr},
                                     {"friendRequestItemsParent", friendRequestItemsParent.Get() != nullptr},
                                     {"nothingText", nothingText.Get() != nullptr}});
#endif
}

// Covers a popup destroyed without Close. After Close this does nothing, because the subscribed
// flag is already down.
void Popup_Notifications::OnDestroyed() { Unsubscribe(); }

void Popup_Notifications::Unsubscribe() {
    if (!subscribed || !eventBroker) return;
    // The flag pairs each Add in RunSetup with one Remove. Object and method must be the same ones
    // that were added, or the handler stays registered.
    subscribed = false;
    eventBroker->ReceivedNewFriendRequestNotification.Remove(*this, &Popup_Notifications::OnNewFriendRequestNotification);
    eventBroker->OnReceivedNewPartyInvitation.Remove(*this, &Popup_Notifications::OnNewPartyInviteNotification);
}

// Starts work that nobody waits for. The lambdas passed in capture their arguments by value, and
// the coroutines they call take those by value again, so the data survives both the caller and the
// lambda.
void Popup_Notifications::Start(std::function<Task<void>()> work) {
    FireAndForget(StartTask([work = std::move(work)] { return work(); }));
}

// Content and spinner are opposites: while one shows, the other is hidden. Code that passes true
// has to pass false later to bring the lists back.
void Popup_Notifications::ShowWorking(bool working) {
    if (auto* content = contentObject.Get()) content->SetActive(!working);
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(working);
}

Popup_Notifications::TabAlert Popup_Notifications::WhichTabAlert(const std::optional<std::string>& newestInvitationId,
                                                                 const std::string& lastSeenInvitationId,
                                                                 const std::optional<std::string>& newestRequestSenderId,
                                                                 const std::string& lastSeenRequestSenderId) {
    // Invitations are tested first, so at most one tab is marked. With newest invitation "n5"
    // already seen and newest request "u2" against last seen "u1", the result is FriendRequests;
    // were "n5" unseen too, it would be Invitations. A missing newest id means an empty list and
    // raises no mark.
    if (newestInvitationId && *newestInvitationId != lastSeenInvitationId) return TabAlert::Invitations;
    if (newestRequestSenderId && *newestRequestSenderId != lastSeenRequestSenderId) return TabAlert::FriendRequests;
    return TabAlert::None;
}

// ---- opening ----------------------------------------------------------------------------------

void Popup_Notifications::Setup(std::function<void()> onClose) {
    onCloseAction = std::move(onClose);
    // Set before the opening animation, so the popup comes up with the spinner; RunSetup shows the
    // content once the invitations are in.
    ShowWorking(true);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    Start([this] { return RunSetup(); });
}

Task<void> Popup_Notifications::RunSetup() {
    auto self = WeakRef(this);
    // Runs as a task of its own, with its own fetches, so the marks do not hold up the lists.
    CheckTabAlerts();
    if (auto* tabs = tabManager.Get()) {
        // The tab bar keeps this callback, so it holds a weak reference; Close clears it at the
        // end.
        tabs->OnTabSwitched = [self](int previous, int next) {
            if (self) self->TabChanged(previous, next);
        };
    }
    if (!nakamaManager) throw std::runtime_error("Popup_Notifications: no game server");
    auto fetching = nakamaManager->FetchPartyInviteNotifications(kPageSize);
    co_await std::move(fetching);
    if (!self) co_return;
    SetupInviteContent();
    // Only starts the listing. The content is shown below without waiting for it, and the request
    // rows may appear one by one afterwards.
    SetupFriendRequestContent();
    // Subscribing after the first fill keeps live events from adding rows while the invitations
    // are still being fetched. The flag prevents a second registration, which would handle an
    // event twice.
    if (eventBroker && !subscribed) {
        subscribed = true;
        eventBroker->ReceivedNewFriendRequestNotification.Add(*this, &Popup_Notifications::OnNewFriendRequestNotification);
        eventBroker->OnReceivedNewPartyInvitation.Add(*this, &Popup_Notifications::OnNewPartyInviteNotification);
    }
    ShowWorking(false);
}

// Shown only with neither kind of row, once both lists have been read, and never where the game
// offers purchases.
void Popup_Notifications::UpdateNothingText() {
    if (!listsIn) return;
    auto* coordinator = ClientCoordinator::Instance();
    // With no coordinator to ask, purchases count as offered, so the text stays hidden.
    const bool purchasing = coordinator ? coordinator->hasPurchase : true;
    const bool empty = inviteNotifItemPresenterDictionary.empty() && friendRequestItemPresenterDictionary.empty();
    if (auto* nothing = nothingText.Get()) nothing->SetActive(empty && !purchasing);
}

void Popup_Notifications::SetupInviteContent() {
    // The list is rebuilt from the store on each call, but the rows are not: ids that already have
    // a row are skipped below. A caller that wants the rows in fresh order must clear the
    // dictionary first, as RunNewPartyInvite does.
    inviteNotifItemList.clear();
    if (nakamaManager) {
        for (const auto& [id, entry] : nakamaManager->receivedPartyInviteDictionary) {
            const auto& [notification, invitation] = entry;
            inviteNotifItemList.push_back(InviteNotificationItemData{invitation.selfNakamaUserData, invitation.ArenaName,
                                                                     invitation.partyId, notification.createTime,
                                                                     notification.id, notification.senderId});
        }
    }
    auto self = WeakRef(this);
    // The store's last entry counts as the newest, so the walk goes backwards: entries a, b, c
    // give rows c, b, a from the top.
    for (auto it = inviteNotifItemList.rbegin(); it != inviteNotifItemList.rend(); ++it) {
        if (inviteNotifItemPresenterDictionary.contains(it->notificationId)) continue;
        auto* row = MakeRow<InviteNotificationItemPresenter>(inviteItemTemplate, inviteItemsParent.Get(), it->notificationId);
        row->Setup(
            *it, [self](InviteNotificationItemData data) { if (self) self->OnAcceptPartyInvite(std::move(data)); },
            [self](std::string notificationId, std::string partyId, std::string senderId) {
                if (self) self->OnRejectPartyInvite(std::move(notificationId), std::move(partyId), std::move(senderId));
            });
        inviteNotifItemPresenterDictionary[it->notificationId] = WeakRef(row);
    }
}

void Popup_Notifications::SetupFriendRequestContent() {
    Start([this] { return RunFriendRequestContent(); });
}

Task<void> Popup_Notifications::RunFriendRequestContent() {
    auto self = WeakRef(this);
    try {
        if (!nakamaManager) throw std::runtime_error("no game server");
        auto listing = nakamaManager->GetFriendRequestList();
        auto requests = co_await std::move(listing);
        if (!self) co_return;
        // Kept as a member because TabChanged takes the last-seen marker from it.
        friendRequests = std::move(requests);
        // The loop suspends while a row is filled, so it walks its own copy instead of a member
        // that could change in between.
        const std::vector<Friend> fetched = friendRequests;
        for (auto it = fetched.rbegin(); it != fetched.rend(); ++it) {
            auto profile = NakamaExtension::GetNakamaUserData(*it);
            if (!profile.ok()) {
                // One unreadable request is logged and passed over, so the others still get their
                // rows.
                GlobalLogger::LogWarning("Popup_Notifications: a friend request that reads as no player: " + it->user.id);
                continue;
            }
            auto adding = AddFriendRequestRow(profile.value);
            co_await std::move(adding);
            if (!self) co_return;
        }
    } catch (const std::exception& error) {
        // Takes in a failed fetch as well as a throw from MakeRow. Rows made before the failure
        // stay.
        GlobalLogger::LogError(std::string("Popup_Notifications: the friend requests were not listed: ") + error.what());
        if (!self) co_return;
    }
    // Reached after a failure too: from here on the lists count as read, and the empty text may
    // show.
    listsIn = true;
    UpdateNothingText();
}

// A sender with a row already gets none; a new row comes last.
Task<void> Popup_Notifications::AddFriendRequestRow(NakamaUserData sender) {
    auto self = WeakRef(this);
    const std::string userId = sender.UserID.value_or("");
    // A request without a user id could be neither keyed nor answered, so it gets no row.
    if (userId.empty() || friendRequestItemPresenterDictionary.contains(userId)) co_return;
    auto* row = MakeRow<RequestNotificationItemPresenter>(friendRequestItemTemplate, friendRequestItemsParent.Get(), userId);
    // Recorded before the fill, so a second announcement of the sender meanwhile adds none.
    friendRequestItemPresenterDictionary[userId] = WeakRef(row);
    auto filling = row->Setup(
        std::move(sender), [self](std::string id) { if (self) self->AcceptRequest(std::move(id)); },
        [self](std::string id) { if (self) self->RemoveRequest(std::move(id)); });
    co_await std::move(filling);
}

// ---- red marks and tabs -----------------------------------------------------------------------

void Popup_Notifications::CheckTabAlerts() {
    Start([this] { return RunCheckTabAlerts(); });
}

Task<void> Popup_Notifications::RunCheckTabAlerts() {
    auto self = WeakRef(this);
    // Both marks go down before the fetches, so an old mark does not linger while waiting, and
    // without a server both stay off.
    if (auto* mark = inviteTabAlert.Get()) mark->SetActive(false);
    if (auto* mark = friendRequestTabAlert.Get()) mark->SetActive(false);
    if (!nakamaManager) co_return;
    auto fetching = nakamaManager->FetchPartyInviteNotifications(kPageSize);
    co_await std::move(fetching);
    if (!self) co_return;
    auto listing = nakamaManager->GetFriendRequestList();
    const auto requests = co_await std::move(listing);
    if (!self) co_return;
    const auto& store = nakamaManager->receivedPartyInviteDictionary;
    std::optional<std::string> newestInvitation;
    // The same end of the store that SetupInviteContent puts in the first row, so the mark and the
    // marker stored by TabChanged compare the same entry.
    if (!store.empty()) newestInvitation = store.rbegin()->first;
    std::optional<std::string> newestRequest;
    if (!requests.empty()) newestRequest = requests.back().user.id;
    // The last-seen ids are read after both waits, so a marker stored by TabChanged in the
    // meantime already counts.
    switch (WhichTabAlert(newestInvitation, nakamaManager->LastSeenInviteNotificationId(), newestRequest,
                          nakamaManager->LastSeenFriendRequestNotificationUserID())) {
        case TabAlert::Invitations:
            if (auto* mark = inviteTabAlert.Get()) mark->SetActive(true);
            break;
        case TabAlert::FriendRequests:
            if (auto* mark = friendRequestTabAlert.Get()) mark->SetActive(true);
            break;
        case TabAlert::None:
            break;
    }
}

// The markers name the first row of the lists as they were read: the invitations' list until its
// next rebuild, the requests as fetched when the inbox opened.
void Popup_Notifications::TabChanged(int, int next) {
    CheckTabAlerts();
    if (!nakamaManager) return;
    if (next == kInviteTab) {
        // With the list a, b, c this stores c, the id of the top row. An empty list leaves the old
        // marker as it was.
        if (!inviteNotifItemList.empty()) nakamaManager->LastSeenInviteNotificationId(inviteNotifItemList.back().notificationId);
    } else if (next == kFriendRequestTab) {
        if (!friendRequests.empty()) nakamaManager->LastSeenFriendRequestNotificationUserID(friendRequests.back().user.id);
    } else {
        GlobalLogger::Log("Tab Switched To alert");
    }
}

// ---- friend requests --------------------------------------------------------------------------

void Popup_Notifications::OpenNoConnectionMessage() {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(false);
    auto* coordinator = ClientCoordinator::Instance();
    auto* message = coordinator ? coordinator->OpenPopup<Popup_Message>(true) : nullptr;
    if (!message) return;
    message->Setup(kErrorTitle, kNoConnectionText, [] {
        // LogInAgain ends by closing all popups, this one among them. A scope without a
        // cancellation token keeps the login from being tied to their lifetime, and the handler
        // captures nothing of this popup.
        TaskScope unowned(CancellationToken::None());
        FireAndForget(LogInAgain());
    }, false);
}

void Popup_Notifications::AcceptRequest(std::string userId) {
    Start([this, userId = std::move(userId)] { return RunAcceptRequest(userId); });
}

Task<void> Popup_Notifications::RunAcceptRequest(std::string userId) {
    auto self = WeakRef(this);
    if (!nakamaManager || !nakamaManager->IsConnected) {
        OpenNoConnectionMessage();
        co_return;
    }
    // Accepting means sending a friend request back to the sender. When the answer is false the
    // row stays, so the player can try again.
    auto sending = nakamaManager->SendFriendRequest(userId);
    const bool added = co_await std::move(sending);
    if (!self || !added) co_return;
    DestroyRow(friendRequestItemPresenterDictionary, userId);
    UpdateNothingText();
    // Following and joining the chats come after the row has gone, so the list does not wait for
    // these two calls.
    auto following = nakamaManager->FollowAllFriends();
    co_await std::move(following);
    if (!self) co_return;
    auto joining = nakamaManager->JoinDirectChatAllMutualFriend();
    co_await std::move(joining);
}

void Popup_Notifications::RemoveRequest(std::string userId) {
    Start([this, userId = std::move(userId)] { return RunRemoveRequest(userId); });
}

Task<void> Popup_Notifications::RunRemoveRequest(std::string userId) {
    auto self = WeakRef(this);
    // A second tap after the row has been removed ends here, without another server call.
    if (!friendRequestItemPresenterDictionary.contains(userId) || !nakamaManager) co_return;
    auto removing = nakamaManager->RemoveFriendRequestByUserID(userId);
    // The row is dropped after the server call, so a call that throws leaves it in the list.
    co_await std::move(removing);
    if (!self) co_return;
    DestroyRow(friendRequestItemPresenterDictionary, userId);
    UpdateNothingText();
}

// ---- party invitations ------------------------------------------------------------------------

void Popup_Notifications::OnAcceptPartyInvite(InviteNotificationItemData data) {
    Start([this, data = std::move(data)] { return RunAcceptPartyInvite(data); });
}

Task<void> Popup_Notifications::RunAcceptPartyInvite(InviteNotificationItemData data) {
    auto self = WeakRef(this);
    PlayDialogSound("BUTTON");
    ShowWorking(true);
    auto* coordinator = ClientCoordinator::Instance();
    if (!nakamaManager || !coordinator) co_return;
    // The checks run from local to remote: arena, fee, connection, then the join itself. A failed
    // check therefore ends the attempt before the party is touched.
    auto arena = nakamaManager->arenaItemDictionary.find(data.ArenaName);
    if (arena == nakamaManager->arenaItemDictionary.end()) {
        // An arena this build does not know: no fee to check and no lobby to open.
        GlobalLogger::LogError("OnAcceptPartyInvite error");
        ShowWorking(false);
        if (auto* message = coordinator->OpenPopup<Popup_Message>(true)) message->Setup(kErrorTitle, kUnknownArenaText);
        co_return;
    }
    // A copy, because the arena is needed again after the waits, when the iterator into the
    // manager's dictionary may no longer hold.
    const ArenaItem chosen = arena->second;
    switch (CheckPartyInviteFee(chosen, *nakamaManager->Wallet)) {
        case PartyInviteFee::Short:
            // Too little money leads to the shop. All popups close first, this one included, so
            // nothing after this point may rely on it.
            coordinator->CloseAllPopup();
            coordinator->LandMainScreenOn(MainScreenTab::Shop);
            co_return;
        case PartyInviteFee::Unpayable:
            // Here the shop is not opened; the player gets the lists back and the invitation keeps
            // its row.
            ShowWorking(false);
            co_return;
        case PartyInviteFee::Enough:
            break;
    }
    if (!nakamaManager->IsConnected) {
        OpenNoConnectionMessage();
        co_return;
    }
    auto joining = nakamaManager->JoinParty(data.partyId);
    const JoinPartyStatus status = co_await std::move(joining);
    if (!self) co_return;
    if (status == JoinPartyStatus::Ok) {
        // Once joined, the invitation is used up, so its notification is deleted before the lobby
        // opens. A failed join skips this and keeps it for a retry.
        auto deleting = nakamaManager->DeleteNotificationId(data.notificationId);
        co_await std::move(deleting);
        if (!self) co_return;
        auto opening = OpenPartyLobbyAsMember(nakamaManager, chosen);
        co_await std::move(opening);
        if (!self) co_return;
        // Closing waits until the lobby has been opened, so the spinner covers the whole change of
        // screen.
        Close();
        co_return;
    }
    ShowWorking(false);
    coordinator = ClientCoordinator::Instance();
    auto* failed = coordinator ? coordinator->OpenPopup<Popup_ConnectionFailed>(true) : nullptr;
    if (!failed) co_return;
    // The retry runs the whole acceptance again, fee and connection checks included, on its own
    // copy of the invitation. It does nothing if the inbox has gone by then.
    failed->SetupHandleParty(JoinPartyFailureMessage(status), [self, data] {
        if (self) self->OnAcceptPartyInvite(data);
    });
}

void Popup_Notifications::OnRejectPartyInvite(std::string notificationId, std::string, std::string) {
    // The notification id is enough to reject; the party and sender ids passed by the row are not
    // used.
    Start([this, notificationId = std::move(notificationId)] { return RunRejectPartyInvite(notificationId); });
}

Task<void> Popup_Notifications::RunRejectPartyInvite(std::string notificationId) {
    auto self = WeakRef(this);
    PlayDialogSound("BUTTON");
    if (!nakamaManager) co_return;
    auto deleting = nakamaManager->DeleteNotificationId(notificationId);
    co_await std::move(deleting);
    if (!self) co_return;
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        // The level is reported as 0 while the player's own data is not loaded.
        const int32_t level = nakamaManager->selfNakamaUserData ? nakamaManager->selfNakamaUserData->Level : 0;
        bi->GameAnalyticsDesign("Party", "Invite Rejected", "", "", std::to_string(level));
    }
    // Looked up only after the wait, because a new invitation may have rebuilt the rows meanwhile.
    // Without a row there is nothing to animate.
    auto it = inviteNotifItemPresenterDictionary.find(notificationId);
    auto* row = it != inviteNotifItemPresenterDictionary.end() ? it->second.Get() : nullptr;
    if (!row) co_return;
    auto& object = row->GetGameObject();
    Sequence::Create(&object)
        .Append(Tween::Scale(object, kGrownScale, kGrowSeconds))
        .Append(Tween::Scale(object, 0.0f, kShrinkSeconds))
        .OnComplete([self, notificationId] {
            // The entry is erased when the animation ends, so the empty text cannot show while the
            // last row is still shrinking. The row is named by id, not by pointer, as it may
            // already have gone.
            if (!self) return;
            DestroyRow(self->inviteNotifItemPresenterDictionary, notificationId);
            self->UpdateNothingText();
        });
}

// ---- live additions ---------------------------------------------------------------------------

void Popup_Notifications::OnNewFriendRequestNotification(const NakamaUserData& sender) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator || !coordinator->PopupIsUp<Popup_Notifications>()) return;
    // The event lends the sender by reference; the capture copies it, so the task can use it after
    // the event has returned.
    Start([this, sender] { return RunNewFriendRequest(sender); });
}

Task<void> Popup_Notifications::RunNewFriendRequest(NakamaUserData sender) {
    auto self = WeakRef(this);
    ShowWorking(true);
    auto adding = AddFriendRequestRow(std::move(sender));
    co_await std::move(adding);
    // A sender who already has a row adds nothing; the content simply comes back.
    if (!self) co_return;
    ShowWorking(false);
    UpdateNothingText();
}

void Popup_Notifications::OnNewPartyInviteNotification(const PartyInviteData&) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator || !coordinator->PopupIsUp<Popup_Notifications>()) return;
    Start([this] { return RunNewPartyInvite(); });
}

// The rows come from the refreshed store, not from the event's invitation.
Task<void> Popup_Notifications::RunNewPartyInvite() {
    auto self = WeakRef(this);
    ShowWorking(true);
    // All rows go before the refetch. SetupInviteContent skips existing ids and adds new rows
    // last, so keeping the old ones would put the newest invitation at the bottom.
    for (auto& [id, row] : inviteNotifItemPresenterDictionary) {
        if (auto* shown = row.Get()) shown->GetGameObject().Destroy();
    }
    inviteNotifItemPresenterDictionary.clear();
    if (!nakamaManager) co_return;
    auto fetching = nakamaManager->FetchPartyInviteNotifications(kPageSize);
    co_await std::move(fetching);
    if (!self) co_return;
    SetupInviteContent();
    ShowWorking(false);
    UpdateNothingText();
}

// ---- closing ----------------------------------------------------------------------------------

void Popup_Notifications::Close() {
    // A second call returns here, so the close action and the sounds run once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    // Unsubscribed first, so an event raised by the close action or the teardown starts no new
    // work on a closing popup.
    Unsubscribe();
    if (onCloseAction) onCloseAction();
    if (auto* content = contentObject.Get()) content->SetActive(false);
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    // The base Close may end this object's life, so the tab bar's reference is copied to a local
    // first and no member is touched afterwards.
    auto tabs = tabManager;
    Popup::Close();
    if (auto* bar = tabs.Get()) bar->OnTabSwitched = nullptr;
}
