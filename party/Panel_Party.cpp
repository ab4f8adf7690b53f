/*
 * Runs the lobby a player waits in before a match, alone or with a party. Setup fills it for one
 * role and connects it to the buttons and the broker's party events; those events seat or remove
 * players by the manager's member table, where each Index is a seat and seat 0 is the player's
 * own. SwitchPartyState moves between lobby and match search, and coming back runs Setup again, so
 * Setup must bear repeating. The tip and timer loops end when their token is dropped. OnDestroyed
 * clears the shared party and table unless a newer lobby has taken over.
 */
#include "party/Panel_Party.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Application.h"
#include "engine/Cancellation.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "framework/core/ServiceLocator.h"
#include "party/PartyPlayerController.h"
#include "party/Popup_KickPartyPlayer.h"
#include "party/Popup_PartyExit.h"
#include "party/Popup_PartyInvitation.h"
#include "server/NakamaManager.h"

Panel_Party::Panel_Party()
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()),
      eventBroker(ServiceLocator::TryFind<EventBroker>()),
      assetLoader(ServiceLocator::TryFind<AssetLoader>()),
      biManager(ServiceLocator::TryFind<BIManager>()) {}

void Panel_Party::OnCreated() {
    auto self = WeakRef(this);
    pauseSubscription = Application::Shared().pauseChanged.Subscribe([self](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

std::string Panel_Party::ArenaName() const { return matchMakerData.ArenaItem ? matchMakerData.ArenaItem->name : ""; }

std::string Panel_Party::EventCategory() const {
    return matchMakerData.ArenaItem ? GameExtensions::ToEventCategoryName(*matchMakerData.ArenaItem) : "";
}

std::string Panel_Party::Level() const {
    return std::to_string(nakamaManager && nakamaManager->selfNakamaUserData ? nakamaManager->selfNakamaUserData->Level : 0);
}

// Integer division rounds down to steps of five seconds: 23 / 5 is 4, reported as 20.
std::string Panel_Party::TimeValue() const { return std::to_string(timer / 5 * 5); }

void Panel_Party::Design(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                         const std::string& e) {
    if (biManager) biManager->GameAnalyticsDesign(a, b, c, d, e);
}

// Hides the object again after the delay, through a weak reference as it may be destroyed first. A
// second call while it shows does not extend the time: the first delay still ends it.
void Panel_Party::ShowFor(const WeakRef<GameObject>& object, double seconds) {
    auto* o = object.Get();
    if (!o) return;
    o->SetActive(true);
    auto target = object;
    Tween::DelayedCall(this, seconds, [target] {
        if (auto* t = target.Get()) t->SetActive(false);
    });
}

namespace {

// The lobby set up last: a lobby opened in place of another is set up before the old one's
// deferred clean-up runs, and that clean-up then leaves the newer lobby's listeners and party.
WeakRef<Panel_Party>& NewestLobby() {
    // Held weakly, so a lobby that has been destroyed no longer counts as the newest and cannot
    // hold back another one's clean-up.
    static WeakRef<Panel_Party> newest;
    return newest;
}

}  // namespace

// Can run many times on one lobby, since SwitchPartyState calls it on the way back from a search.
// Listeners are therefore removed before they are added, and the seat count starts again.
void Panel_Party::Setup(MatchmakerData matchmakerData, PartyMemberState memberState, PartyState state) {
    auto nakama = nakamaManager;
    if (nakama) {
        nakama->ResetPartyInviteToGroupMessage();
        FireAndForget(nakama->UpdateSelfStatus(FriendStatus::Matchmaking));
    }
    NewestLobby() = WeakRef(this);
    matchMakerData = std::move(matchmakerData);
    partyMemberState = memberState;
    partyState = state;
    lastPlayerInListIndex = 0;
    const NakamaUserData self = nakama && nakama->selfNakamaUserData ? *nakama->selfNakamaUserData : NakamaUserData();
    if (self.Level <= 1 && !PlayerPrefsData::IsPopupNewUserTutorialShown()) {
        if (auto* coordinator = ClientCoordinator::Instance()) {
            if (auto* tutorial = coordinator->OpenPopup<Popup_NewUserTutorial>()) tutorial->Setup();
        }
    }
    GlobalLogger::Log("Panel_Party " + ArenaName() + " party " + matchMakerData.partyID);
    if (assetLoader && matchMakerData.ArenaItem) {
        auto icon = assetLoader->GetArenaTypeIconSprite(*matchMakerData.ArenaItem);
        if (auto* image = arenaImage.Get()) image->sprite = icon;
        if (auto* image = matchMakerMatchedArenaImage.Get()) image->sprite = icon;
    }
    if (auto* row = partyPlayerController.Get()) {
        // Arena 4_8_2 shows two seats whatever its playerCount says; the others take playerCount,
        // and without an arena it is two.
        const int32_t seats = ArenaName() == "4_8_2" ? 2 : (matchMakerData.ArenaItem ? matchMakerData.ArenaItem->playerCount : 2);
        row->Setup(seats, self, matchMakerData);
        row->StartAnimation(state);
    }
    InitializeRole();
    auto me = WeakRef(this);
    if (auto* back = backButton.Get()) {
        back->onClick.RemoveAllListeners();
        back->onClick.AddListener([me] { if (me) me->OnBackButtonClicked(); });
    }
    if (auto* chat = sendMsgButton.Get()) {
        chat->onClick.RemoveAllListeners();
        chat->onClick.AddListener([me] { if (me) me->OnSendMsgButton(); });
    }
    if (auto* input = sendMsgInputField.Get()) {
        input->onEndEdit.RemoveAllListeners();
        input->onEndEdit.AddListener([me](const std::string& text) { if (me) me->OnSendMsgEndEdit(text); });
    }
    if (eventBroker) {
        eventBroker->SocketOnReceivedPartyData.Assign(*this, &Panel_Party::OnReceivedPartyData);
        eventBroker->SocketOnReceivedPartyPresenceJoined.Assign(*this, &Panel_Party::OnReceivedPartyPresenceJoined);
        eventBroker->SocketOnReceivedPartyPresenceLeaved.Assign(*this, &Panel_Party::OnReceivedPartyPresenceLeaved);
        eventBroker->SocketOnReceivedMatchmakerMatched.Assign(*this, &Panel_Party::OnReceivedMatchmakerMatched);
        // Add would register the handler once more with each Setup, so the flag lets it through
        // once; Assign above sets one handler and needs no flag.
        if (!socketClosedSubscribed) {
            eventBroker->OnSocketClosed.Add(*this, &Panel_Party::OnSocketClosed);
            socketClosedSubscribed = true;
        }
    }
    // One tip loop: a new one replaces the running one.
    tipLoop = std::make_shared<int>(0);
    std::weak_ptr<int> tips = tipLoop;
    FireAndForget(StartTask([this, tips] { return TipLoop(tips); }));
    SwitchPartyStatus(PartyStatusEnum::OpenToJoin);
}

// The token is tested after each delay, so a replaced loop wakes once more and ends without
// showing a tip.
Task<void> Panel_Party::TipLoop(std::weak_ptr<int> loop) {
    while (!loop.expired()) {
        ShowTip();
        co_await Delay(kTipSeconds);
    }
}

void Panel_Party::ShowTip() {
    if (tipStringList.empty()) return;
    // This relies on the integer Range leaving its upper bound out, as the size itself is no valid
    // index.
    const auto pick = static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(tipStringList.size())));
    if (auto* text = tipText.Get()) text->text = GameExtensions::ToFixFarsi(tipStringList[pick]);
}

// The button names what a press will do, not the present state: a ready player sees red and a
// cancel text, the others green and a text to declare readiness.
void Panel_Party::ShowReadyButton() {
    auto* button = readyButton.Get();
    if (!button) return;
    if (auto* face = button->GetGameObject().GetComponent<Image>(); face && assetLoader) {
        face->sprite = assetLoader->GetSprite(selfReadyStatus ? redButtonSprite : greenButtonSprite);
    }
    if (auto* text = readyButtonText.Get()) {
        text->text = GameExtensions::ToFixFarsi(selfReadyStatus ? "انصراف" : "اعلام آمادگی");
    }
}

// Sets the buttons and seats for the role. A leader counts as ready and starts the match; a member
// gets the ready button in place of start; a locked player can start but has the other seats
// locked. Expects lastPlayerInListIndex at 0, since it places the members from seat 1.
void Panel_Party::InitializeRole() {
    auto nakama = nakamaManager;
    const NakamaUserData self = nakama && nakama->selfNakamaUserData ? *nakama->selfNakamaUserData : NakamaUserData();
    auto* row = partyPlayerController.Get();
    auto me = WeakRef(this);
    auto bindStart = [&] {
        if (auto* start = startMatchButton.Get()) {
            start->onClick.RemoveAllListeners();
            start->onClick.AddListener([me] { if (me) me->OnStartMatchButton(); });
            start->SetInteractable(true);
            start->GetGameObject().SetActive(true);
        }
    };
    switch (partyMemberState) {
        case PartyMemberState::Leader:
            if (auto* ready = readyButton.Get()) ready->GetGameObject().SetActive(false);
            selfReadyStatus = true;
            bindStart();
            if (row) row->InitializeLeader(self, [me] { if (me) me->InviteFriends(); });
            // On the first set-up the leader normally has no party yet; it is created with the
            // first invitation. After a search there may be one, and its members must be seated
            // again.
            if (nakama && nakama->currentParty) PlaceMembers();
            break;
        case PartyMemberState::Member:
            if (auto* ready = readyButton.Get()) {
                ready->GetGameObject().SetActive(true);
                ready->onClick.RemoveAllListeners();
                ready->onClick.AddListener([me] { if (me) me->OnReadyButton(); });
            }
            ShowReadyButton();
            if (auto* start = startMatchButton.Get()) {
                start->onClick.RemoveAllListeners();
                start->SetInteractable(false);
                start->GetGameObject().SetActive(false);
            }
            if (row) row->InitializeMember(self, selfReadyStatus);
            PlaceMembers();
            if (nakama) {
                if (auto* own = nakama->partyPlayerDictionary.Find(nakama->NakamaUserId)) {
                    own->Ready = selfReadyStatus;
                    if (row) row->SetReadyCheck(0, selfReadyStatus);
                }
            }
            break;
        case PartyMemberState::Locked:
            if (auto* ready = readyButton.Get()) ready->GetGameObject().SetActive(false);
            bindStart();
            if (row) row->InitializeLocked(self);
            break;
    }
}

void Panel_Party::PlaceMembers() {
    auto nakama = nakamaManager;
    if (!nakama || !nakama->currentParty) return;
    for (const auto& presence : nakama->currentParty->presences) {
        if (presence.userId != nakama->NakamaUserId) JoinPlayer(presence.userId);
    }
}

// Gives the user the next seat and stores it as the entry's Index, which LeavePlayer relies on.
// With a playerCount of 4 the guests' seats are 1 to 3, so a target of 4 is refused.
// lastPlayerInListIndex moves at the very end, so a user without a table entry uses up no seat.
void Panel_Party::JoinPlayer(const std::string& userId) {
    GlobalLogger::Log("JoinPlayer " + userId);
    auto nakama = nakamaManager;
    const int32_t players = matchMakerData.ArenaItem ? matchMakerData.ArenaItem->playerCount : 2;
    const int32_t target = lastPlayerInListIndex + 1;
    if (target > players - 1) {
        GlobalLogger::LogError("lastPlayerInListIndex + 1 > " + std::to_string(players - 1));
        return;
    }
    PlayDialogSound("FAKE-FOUND");
    if (!nakama) return;
    auto* entry = nakama->partyPlayerDictionary.Find(userId);
    if (!entry) return;
    entry->Index = target;
    const std::string leader = nakama->currentParty ? nakama->currentParty->leader.userId : std::string();
    auto me = WeakRef(this);
    if (auto* row = partyPlayerController.Get()) {
        // The id is copied into the callback because userId is a reference that may end with this
        // call.
        row->JoinPlayer(*entry, leader, nakama->NakamaUserId, [me, userId] { if (me) me->KickPlayer(userId); });
        row->SetReadyCheck(target, entry->Ready);
    }
    lastPlayerInListIndex = target;
}

void Panel_Party::OnReceivedPartyPresenceJoined(const std::vector<PartyPlayer>& players) {
    GlobalLogger::Log("OnReceivedPartyPresenceJoined " + std::to_string(players.size()));
    FireAndForget(PresenceJoined(players));
}

// Seats the newcomers, then a member that is not the leader repeats its own ready state, as a
// newcomer has not heard it. The second send after one second reaches a lobby that started
// listening in between.
Task<void> Panel_Party::PresenceJoined(std::vector<PartyPlayer> players) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    for (const auto& player : players) {
        if (!nakama || player.UserId != nakama->NakamaUserId) JoinPlayer(player.UserId);
    }
    if (!nakama || nakama->IsPartyLeader()) co_return;
    auto again = SendReadyCheckStatusAgain();
    co_await std::move(again);
    co_await Delay(1);
    if (!self) co_return;
    auto later = self->SendReadyCheckStatusAgain();
    co_await std::move(later);
}

void Panel_Party::OnReceivedPartyPresenceLeaved(const std::vector<PartyPlayer>& players) {
    GlobalLogger::Log("HandleLeaves : " + std::to_string(players.size()));
    for (const auto& player : players) LeavePlayer(player.UserId);
}

// Expects the leaver still in the member table, for the seat index, and erases the entry itself. A
// party of two just clears that seat. A larger one clears all guest seats and fills them anew in
// the old order: with A, B and C on 1, 2 and 3, A leaving puts B on 1 and C on 2, and
// lastPlayerInListIndex becomes 2.
void Panel_Party::LeavePlayer(const std::string& userId) {
    auto nakama = nakamaManager;
    auto* row = partyPlayerController.Get();
    auto me = WeakRef(this);
    auto invite = [me] { if (me) me->InviteFriends(); };
    if (nakama && nakama->partyPlayerDictionary.ContainsKey(userId)) {
        // A search under way is cancelled when a player leaves, the same way as by a press on
        // back.
        if (partyState == PartyState::MatchMaking) OnBackButtonClicked();
        PlayDialogSound("TOAST");
        const bool leads = nakama->IsPartyLeader();
        if (nakama->currentParty && nakama->currentParty->maxSize == 2) {
            const int32_t slot = nakama->partyPlayerDictionary.Find(userId)->Index;
            if (row) row->LeavePlayer(slot, leads, invite);
            nakama->partyPlayerDictionary.Erase(userId);
            lastPlayerInListIndex = std::max(0, lastPlayerInListIndex - 1);
        } else {
            nakama->partyPlayerDictionary.Erase(userId);
            const int32_t last = row ? static_cast<int32_t>(row->partyItemPresenters.size()) - 1 : 0;
            for (int32_t i = 1; i <= last; ++i) row->LeavePlayer(i, leads, invite);
            // The others move up in their old order.
            std::vector<std::pair<int32_t, std::string>> rest;
            for (const auto& [id, player] : nakama->partyPlayerDictionary) {
                if (id != nakama->NakamaUserId) rest.emplace_back(player.Index, id);
            }
            std::stable_sort(rest.begin(), rest.end());
            lastPlayerInListIndex = 0;
            for (const auto& [oldIndex, id] : rest) {
                auto* entry = nakama->partyPlayerDictionary.Find(id);
                entry->Index = ++lastPlayerInListIndex;
                const std::string leader = nakama->currentParty ? nakama->currentParty->leader.userId : std::string();
                const std::string kicked = id;
                if (row) row->JoinPlayer(*entry, leader, nakama->NakamaUserId, [me, kicked] { if (me) me->KickPlayer(kicked); });
            }
        }
    }
    SwitchPartyStatus(nakama && nakama->currentParty && nakama->IsPartyFull() ? PartyStatusEnum::Full
                                                                              : PartyStatusEnum::OpenToJoin);
}

void Panel_Party::InviteFriends() {
    PlayDialogSound("BUTTON");
    FireAndForget(InviteFriendsAsync());
}

// The party comes into being with the first invitation, and isPartyCreated keeps later ones from
// making another. Its size follows the arena's name: 2_8_0 and 4_8_2 give 2, 4_8_0 gives 4, and
// another name ends the call without a party or a dialog.
Task<void> Panel_Party::InviteFriendsAsync() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    if (!isPartyCreated) {
        const std::string arena = ArenaName();
        int32_t size = 0;
        if (arena == "2_8_0") size = 2;
        else if (arena == "4_8_0") size = 4;
        else if (arena == "4_8_2") size = 2;
        else co_return;
        auto creating = nakama->CreateParty(size);
        co_await std::move(creating);
        // CreateParty returns without an error when the connection is down, so the party itself is
        // the proof that it worked.
        if (!self || !nakama->currentParty) co_return;
        isPartyCreated = true;
    }
    if (!nakama->currentParty) co_return;
    matchMakerData.isParty = true;
    matchMakerData.partyID = nakama->currentParty->partyId;
    GlobalLogger::Log("InviteFriends party " + matchMakerData.partyID);
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_PartyInvitation>() : nullptr;
    if (!dialog) co_return;
    dialog->Setup(matchMakerData, [self] { if (self) self->SendInviteToGroup(); });
}

void Panel_Party::KickPlayer(const std::string& userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    auto* dialog = coordinator->OpenPopup<Popup_KickPartyPlayer>();
    if (!dialog) return;
    // The dialog holds the manager and not the lobby, so a confirmed kick is still sent when the
    // lobby has closed meanwhile.
    std::weak_ptr<NakamaManager> weak = nakamaManager;
    dialog->Setup([weak, userId] {
        if (auto nakama = weak.lock()) FireAndForget(nakama->KickPartyPlayer(userId));
    });
}

void Panel_Party::SwitchPartyStatus(PartyStatusEnum status) {
    // Nothing is sent for an unchanged status, so Setup and LeavePlayer can report it freely.
    if (status == partyStatusEnum) return;
    partyStatusEnum = status;
    GlobalLogger::Log("SwitchPartyStatus " + std::to_string(static_cast<int32_t>(status)));
    auto nakama = nakamaManager;
    // Rewrites only an invitation this player posted in the group chat.
    if (nakama && nakama->currentParty) {
        StartGroupCall(nakama->UpdatePartyInviteToGroup(matchMakerData, status, nakama->currentParty->partyId));
    }
}

void Panel_Party::SendInviteToGroup() {
    auto nakama = nakamaManager;
    if (!nakama || !nakama->currentParty) return;
    StartGroupCall(nakama->SendPartyInviteToGroup(matchMakerData, partyStatusEnum, nakama->currentParty->partyId));
}

void Panel_Party::StartGroupCall(Task<void> call) {
    FireAndForget(StartOwned(CancellationToken::None(), [&] { return LoggedGroupCall(std::move(call)); }));
}

// The call is the facade's own work and ends with the facade; the lobby may be gone by then (it
// rewrites the post with MatchStarted as it goes).
Task<void> Panel_Party::LoggedGroupCall(Task<void> call) {
    try {
        co_await std::move(call);
    } catch (const TaskCanceledError&) {
        co_return;  // the facade went first
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("Panel_Party :: the party's invitation in the group chat: ") + error.what());
    }
}

// Going into a search hides chat, start and ready and shows the tips and the clock. Coming back
// empties the seats and runs Setup, which seats the party again and, through InitializeRole,
// decides on the start button; so that button is not touched on the way back. partyState is set
// first because other handlers read it.
void Panel_Party::SwitchPartyState(PartyState state) {
    partyState = state;
    auto nakama = nakamaManager;
    auto* row = partyPlayerController.Get();
    auto show = [](auto& ref, bool on) {
        if (auto* o = ref.Get()) o->GetGameObject().SetActive(on);
    };
    if (state == PartyState::MatchMaking) {
        if (auto* audio = AudioManager::Instance()) audio->Play("LOOP-MATCHMAKING");
        if (nakama && nakama->currentParty) {
            Design("Match", "Online", "Start_Matchmaking", EventCategory(), Level());
            nakama->PrintParty();
            if (row) row->SwitchState(state, partyMemberState, nakama->currentParty, nakama->partyPlayerDictionary);
        } else if (row) {
            // Without a party the row still gets a table, holding just the player, so it can treat
            // both cases alike.
            OrderedDictionary<std::string, PartyPlayer> alone;
            PartyPlayer own(nakama ? nakama->NakamaUserId : std::string(), true);
            if (nakama && nakama->selfNakamaUserData) own.NakamaUserData = *nakama->selfNakamaUserData;
            alone.TryAdd(own.UserId, own);
            row->SwitchState(state, partyMemberState, std::nullopt, alone);
        }
        show(sendMsgButton, false);
        show(sendMsgInputField, false);
        show(startMatchButton, false);
        show(readyButton, false);
        if (auto* tips = tipGameObject.Get()) tips->SetActive(true);
        show(timePassedText, true);
        if (row) row->StartAnimation(PartyState::MatchMaking);
        StartTimer();
        if (auto* back = backButton.Get()) back->SetInteractable(true);
        return;
    }
    if (auto* audio = AudioManager::Instance()) audio->Stop("LOOP-MATCHMAKING");
    show(sendMsgButton, true);
    show(sendMsgInputField, true);
    show(readyButton, partyMemberState == PartyMemberState::Member);
    if (auto* tips = tipGameObject.Get()) tips->SetActive(false);
    show(timePassedText, false);
    if (row) {
        // Must come before Setup, which puts players into these seats again.
        for (const auto& slot : row->partyItemPresenters) {
            if (auto* s = slot.Get()) s->SetEmpty();
        }
    }
    Setup(matchMakerData, partyMemberState, PartyState::Party);
    if (auto* back = backButton.Get()) {
        // A member who has declared readiness cannot go back; a leader, a player without a party
        // or a member not yet ready can.
        back->SetInteractable(!nakama || !nakama->currentParty || nakama->IsPartyLeader() || !selfReadyStatus);
    }
    // Dropping the token ends TimerLoop at its next second.
    timerLoop.reset();
}

// The new token replaces an older one, so a loop from an earlier search stops by itself. The first
// text is written here because the loop waits a second before its first count.
void Panel_Party::StartTimer() {
    timer = 0;
    timerLoop = std::make_shared<int>(0);
    auto write = [this] {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", timer);
        if (auto* text = timePassedText.Get()) {
            text->text = GameExtensions::ToFixFarsi(std::string("زمان سپری شده: ") + digits + " ثانیه");
        }
    };
    write();
    firstFoundMoment = Random::Shared().Range(4, 30);
    secondFoundMoment = Random::Shared().Range(30, 60);
    std::weak_ptr<int> loop = timerLoop;
    FireAndForget(StartTask([this, loop] { return TimerLoop(loop); }));
}

Task<void> Panel_Party::TimerLoop(std::weak_ptr<int> loop) {
    while (true) {
        co_await Delay(1);
        // Tested before counting, or an old loop would add its own seconds to the new search's
        // timer.
        if (loop.expired()) co_return;
        ++timer;
        char digits[16];
        std::snprintf(digits, sizeof digits, "%02d", timer);
        if (auto* text = timePassedText.Get()) {
            text->text = GameExtensions::ToFixFarsi(std::string("زمان سپری شده: ") + digits + " ثانیه");
        }
        const std::string arena = ArenaName();
        if (arena == "2_8_0" || arena == "4_8_2") continue;
        int32_t target = 0;
        if (timer == firstFoundMoment) target = 1;
        if (timer == secondFoundMoment) target = 2;
        if (target == 0) continue;
        auto nakama = nakamaManager;
        if (nakama && nakama->currentParty) {
            // With a party the member count picks the seat instead of the moment: one entry marks
            // seat 1, two entries mark seat 2, and three or more mark none. A player without a
            // party gets seat 1 at the first moment and seat 2 at the second.
            const auto count = nakama->partyPlayerDictionary.Count();
            target = count == 1 ? 1 : count == 2 ? 2 : 0;
        }
        if (target == 0) continue;
        if (auto* row = partyPlayerController.Get()) {
            if (auto* slot = row->Slot(target)) slot->SetReady(true, true);
        }
        PlayDialogSound("FAKE-FOUND");
    }
}

void Panel_Party::OnBackButtonClicked() {
    if (partyState == PartyState::MatchMaking) {
        OnMatchMakerBackButtonClicked();
        GlobalLogger::Log("OnMatchMakerBackButtonClicked");
        return;
    }
    Close();
    GlobalLogger::Log("OnPartyBackButtonClicked");
}

void Panel_Party::OnPartyBackButtonClicked() { Close(); }

void Panel_Party::OnSendMsgButton() {
    if (partyMemberState == PartyMemberState::Locked) {
        // The notice is not started again while it still shows, or the first delay would hide the
        // second showing early.
        auto* notice = lockedMessageGameObject.Get();
        if (notice && !notice->ActiveSelf()) ShowFor(lockedMessageGameObject, 3.7);
        return;
    }
    if (auto* input = sendMsgInputField.Get()) {
        // The button just clears and opens the field; the text is handled when editing ends.
        // Clearing without notice keeps this from counting as a change by the player.
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
}

void Panel_Party::Close() {
    PlayDialogSound("BUTTON");
    FireAndForget(CloseAsync());
}

// Not owned by the lobby: the main screen that replaces it still gets its set-up.
Task<void> Panel_Party::CloseAsync() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    auto* coordinator = ClientCoordinator::Instance();
    // With somebody in the party the exit dialog asks first and nothing is closed here. Otherwise
    // CloseParty runs, which does nothing without a party, and the main screen opens.
    if (nakama && nakama->currentParty && !nakama->currentParty->presences.empty()) {
        if (coordinator) {
            if (auto* exit = coordinator->OpenPopup<Popup_PartyExit>()) exit->Setup(nakama->IsPartyLeader());
        }
    } else {
        if (nakama) {
            auto closing = nakama->CloseParty();
            co_await std::move(closing);
        }
        // The lobby may have been replaced while the party was closing, and then this must not
        // open the main screen over its successor.
        if (!self) co_return;
        if (coordinator) {
            auto opening = coordinator->OpenMainScreen({.awaitSetUp = false});
            (void)co_await std::move(opening);
        }
    }
    if (auto* audio = AudioManager::Instance()) audio->Stop("LOOP-MATCHMAKING");
}

void Panel_Party::OnSocketClosed() {
    // Just a search that is under way counts as cancelled by the lost connection; the event goes
    // out under two labels with the time in steps of five seconds.
    if (partyState != PartyState::MatchMaking || !matchMakerData.ArenaItem) return;
    const auto& arena = *matchMakerData.ArenaItem;
    const std::string label = MemberName(arena.arenaType) + "_" + std::to_string(arena.boxCount) + "_" +
                              std::to_string(arena.playerCount);
    Design("Match", "Online", "Cancel_Matchmaking", label, TimeValue());
    Design("Match", "Online", "Cancel_Matchmaking", EventCategory(), TimeValue());
}

void Panel_Party::OnApplicationPause(bool paused) {
    FireAndForget(PauseAsync(paused));
}

// A member that goes to the background leaves the party and lands on the main screen. A leader
// with a party stays. Without a party a running search is cancelled, and that test does not look
// at paused, so it also holds on the return.
Task<void> Panel_Party::PauseAsync(bool paused) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (paused && nakama && nakama->currentParty && !nakama->IsPartyLeader()) {
        auto leaving = nakama->LeaveParty();
        co_await std::move(leaving);
        if (!self) co_return;
        if (auto* navigator = ClientCoordinator::Instance()) {
            auto home = navigator->OpenMainScreen();
            (void)co_await std::move(home);
        }
        co_return;
    }
    if ((!nakama || !nakama->currentParty) && partyState == PartyState::MatchMaking) OnMatchMakerBackButtonClicked();
}

void Panel_Party::OnDestroyed() {
    // AssignNone below would take away the newer lobby's handlers, and the resets its party, so
    // this one leaves both alone.
    if (auto* newer = NewestLobby().Get(); newer && newer != this) {
        GlobalLogger::Log("Panel_Party :: replaced by a newer lobby; its listeners and party stay");
        return;
    }
    // Has to run while currentParty is still there, since the group chat's post is rewritten with
    // its party id.
    SwitchPartyStatus(PartyStatusEnum::MatchStarted);
    if (eventBroker) {
        eventBroker->SocketOnReceivedPartyData.AssignNone();
        eventBroker->SocketOnReceivedPartyPresenceJoined.AssignNone();
        eventBroker->SocketOnReceivedPartyPresenceLeaved.AssignNone();
        eventBroker->SocketOnReceivedMatchmakerMatched.AssignNone();
        eventBroker->OnSocketClosed.Remove(*this, &Panel_Party::OnSocketClosed);
    }
    if (nakamaManager) {
        // Clears the local state only; no request to leave or close the party goes out from here.
        nakamaManager->currentParty.reset();
        nakamaManager->partyPlayerDictionary.Clear();
    }
    if (auto* audio = AudioManager::Instance()) audio->Stop("LOOP-MATCHMAKING");
}
