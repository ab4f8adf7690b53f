// The lobby's side of the party's messages: the ready check, the chat, kicking, the leader's
// start (alone, as a party, or the full party's own match), cancelling a search from any role,
// and the hand-over of a found or created match to the match screen for every member.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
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
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "framework/settings/onboardingStates.h"
#include "match/Panel_OnlineGame.h"
#include "match/PhotonVoicePlayerStates.h"
#include "party/Panel_Party.h"
#include "party/PartyPlayerController.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::ordered_json;

// The length of a line as the chat limit counts it: UTF-16 units.
size_t Utf16Units(const std::string& text) {
    // Walks the text by lead bytes and steps over the bytes that follow each one. A four-letter
    // Persian word of 8 bytes gives 4, a single four-byte emoji gives 2. Empty text gives 0.
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of its UTF-8 sequence. A sequence cut short at the end of
        // the text still ends the loop, as i then merely passes size().
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Only four-byte sequences lie beyond the 16-bit range and take a surrogate pair, so they
        // count twice.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// After the match-found view's 3 seconds, the match screen in place of whatever is up.
Task<void> HandOver(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config, std::string matchId,
                    std::vector<NakamaUserData> others, NakamaUserData self, MatchmakerData data) {
    // The parameters are taken by value because the coroutine keeps them across this wait, when
    // the caller's own copies may be gone.
    co_await Delay(Panel_Party::kHandOverSeconds);
    // Looked up after the wait, not before, so a coordinator that went away in those seconds is
    // seen as null.
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_OnlineGame>();
    Panel_OnlineGame* screen = co_await std::move(opening);
    if (!screen) co_return;
    auto setup = screen->SetupWaitGameGetReady(std::move(config), std::move(matchId), std::move(others),
                                               std::move(self), std::move(data));
    co_await std::move(setup);
}

// Expects a JSON string, quotes included: "abc" in quotes gives abc, a bare abc gives an empty
// string. Parsing is told not to throw, so malformed data also ends up empty. CreatedFullMatch
// carries its match id in the same form and is read through here too.
std::string UserIdFrom(const std::string& data) {
    const auto parsed = json::parse(data, nullptr, false);
    return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

}  // namespace

// Flips the local mark, paints it on slot 0, the player's own, and then tells the party. The
// dictionary entry that IsMembersReady reads is updated by the send methods, not here.
void Panel_Party::OnReadyButton() {
    selfReadyStatus = !selfReadyStatus;
    auto* row = partyPlayerController.Get();
    if (row) row->SetReadyCheck(0, selfReadyStatus);
    ShowReadyButton();
    if (selfReadyStatus) {
        FireAndForget(SendReadyCheckStatus());
        if (auto* box = readyMessageBoxGameObject.Get()) box->SetActive(false);
    } else {
        FireAndForget(SendNotReadyCheckStatus());
    }
    // A ready member has to take the mark back before this button lets them out of the lobby.
    if (auto* back = backButton.Get()) back->SetInteractable(!selfReadyStatus);
}

// Marks the own dictionary entry first, so IsMembersReady counts it without waiting for the
// message to go round. The payload is the bare user id as a JSON string, which the receivers read
// with UserIdFrom.
Task<void> Panel_Party::SendReadyCheckStatus() {
    // This local shared pointer keeps the manager alive through the await, even if the lobby and
    // its member pointer are gone by then. The other coroutines here do the same.
    auto nakama = nakamaManager;
    if (!nakama || !nakama->currentParty) co_return;
    if (auto* own = nakama->partyPlayerDictionary.Find(nakama->currentParty->self.userId)) own->Ready = true;
    auto sending = nakama->SendPartyOpCode(PartyOpCodes::ReadyStatus, json(nakama->NakamaUserId));
    co_await std::move(sending);
}

Task<void> Panel_Party::SendNotReadyCheckStatus() {
    auto nakama = nakamaManager;
    if (!nakama || !nakama->currentParty) co_return;
    if (auto* own = nakama->partyPlayerDictionary.Find(nakama->currentParty->self.userId)) own->Ready = false;
    auto sending = nakama->SendPartyOpCode(PartyOpCodes::NotReadyStatus, json(nakama->NakamaUserId));
    co_await std::move(sending);
}

// Repeats the current mark to the party without flipping it, unlike OnReadyButton.
Task<void> Panel_Party::SendReadyCheckStatusAgain() {
    GlobalLogger::Log(std::string("SendReadyCheckStatusAgain ") + (selfReadyStatus ? "ready" : "not ready"));
    auto sending = selfReadyStatus ? SendReadyCheckStatus() : SendNotReadyCheckStatus();
    co_await std::move(sending);
}

// Without a manager, or with no one in the dictionary, the answer is true. The loop runs to the
// end instead of stopping at the first unready player, so that unready receives all of them; it is
// appended to, not cleared.
bool Panel_Party::IsMembersReady(std::vector<PartyPlayer>* unready) const {
    bool all = true;
    if (!nakamaManager) return true;
    for (const auto& [id, player] : nakamaManager->partyPlayerDictionary) {
        if (player.Ready) continue;
        all = false;
        if (unready) unready->push_back(player);
    }
    return all;
}

void Panel_Party::OnSendMsgEndEdit(const std::string& text) {
    auto* row = partyPlayerController.Get();
    // Exactly 48 units still pass, 49 do not. The refusal appears on the own slot only and nothing
    // is sent.
    if (Utf16Units(text) > kMaxChatUnits) {
        if (row) row->ShowPartyMessage(0, "!!!طول پیام باید کمتر از 48 حرف باشه!!!");
        return;
    }
    // SendMessageAsync takes the text by value, so its copy outlives the reference the input field
    // handed in.
    FireAndForget(SendMessageAsync(text));
}

// Sends the line when there is a party and something besides whitespace in it, then shows it on
// the own slot. Outside a party only the local display remains.
Task<void> Panel_Party::SendMessageAsync(std::string text) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (nakama && nakama->currentParty && !blank) {
        GlobalLogger::Log("SendMsgParty " + text);
        json message{{"userId", nakama->NakamaUserId}, {"msg", text}};
        auto sending = nakama->SendPartyOpCode(PartyOpCodes::SendMessage, std::move(message));
        co_await std::move(sending);
        // The lobby can be destroyed while the message is under way; without this check the next
        // lines would reach into a dead panel.
        if (!self) co_return;
    }
    GlobalLogger::Log("SendMsgDummy " + text);
    if (auto* row = self->partyPlayerController.Get()) row->ShowPartyMessage(0, text);
}

void Panel_Party::OnStartMatchButton() {
    if (biManager) biManager->OnboardingActionHappened(onboardingStates::TapMatchMake);
    FireAndForget(StartAsync());
}

// Picks one of three starts: the solo search, the party search, or a match created directly for a
// full party. The order of the checks matters, since a locked lobby must not be held up by ready
// marks.
Task<void> Panel_Party::StartAsync() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (partyMemberState == PartyMemberState::Locked) {
        StartNormalMatchmaking();
        co_return;
    }
    if (!IsMembersReady()) {
        // The starter sees the hint for 2 seconds, while the alert makes each member who is not
        // ready show the ready box for 3.7 seconds.
        ShowFor(startMatchMessageBoxGameObject, 2);
        if (nakama && nakama->currentParty) {
            auto alert = nakama->SendPartyOpCode(PartyOpCodes::ReadyStatusAlert);
            co_await std::move(alert);
        }
        co_return;
    }
    if (!nakama || !nakama->currentParty) {
        StartNormalMatchmaking();
        co_return;
    }
    SwitchPartyStatus(PartyStatusEnum::MatchStarted);
    // A full party needs no strangers, so it gets its own match without a search. The arena 4_8_2
    // is the exception: there even a full party goes on to the checks below and searches.
    if (nakama->IsPartyFull() && ArenaName() != "4_8_2") {
        GlobalLogger::Log("Party is fulllll must StartFullPartyMatch");
        auto full = StartFullPartyMatch();
        // Two or more present search as a party; a leader alone in the party falls through to the
        // solo search.
        co_await std::move(full);
    } else if (nakama->currentParty->presences.size() >= 2) {
        auto party = StartPartyMatchmaking();
        co_await std::move(party);
    } else {
        StartNormalMatchmaking();
    }
}

void Panel_Party::StartNormalMatchmaking() {
    // The state changes before the request goes out because OnReceivedMatchmakerMatched drops any
    // match that arrives while partyState is not MatchMaking.
    SwitchPartyState(PartyState::MatchMaking);
    if (biManager) biManager->OnboardingActionHappened(onboardingStates::StartMatchMake);
    Design("Match", "Online", "Start_Matchmaking", EventCategory(), Level());
    if (nakamaManager && matchMakerData.ArenaItem) nakamaManager->AddToMatchMaker(*matchMakerData.ArenaItem);
}

Task<void> Panel_Party::StartPartyMatchmaking() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama || !nakama->currentParty) co_return;
    // The others may have left since the caller counted them, and a party of one searches solo.
    if (nakama->currentParty->presences.size() == 1) {
        StartNormalMatchmaking();
        co_return;
    }
    // Members are told before the leader joins the matchmaker, which gives their lobbies time to
    // enter the MatchMaking state; one still in the Party state would ignore a found match.
    auto start = nakama->SendPartyOpCode(PartyOpCodes::StartPartyMatchMaker);
    co_await std::move(start);
    if (!self) co_return;
    SwitchPartyState(PartyState::MatchMaking);
    // The party is checked again because it can dissolve during the send, and its id is needed
    // here.
    if (matchMakerData.ArenaItem && nakama->currentParty) {
        nakama->AddToMatchMakerParty(*matchMakerData.ArenaItem, nakama->currentParty->partyId);
    }
}

// Creates the match, runs the leader's own match-found view and then passes the match id on to the
// members, who run MatchFound themselves on CreatedFullMatch.
Task<void> Panel_Party::StartFullPartyMatch() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama || !matchMakerData.ArenaItem) co_return;
    std::pair<bool, std::string> created{false, {}};
    try {
        auto creating = nakama->CreateFullMatch(*matchMakerData.ArenaItem);
        // The pair holds whether the creation succeeded and, if so, the match id.
        created = co_await std::move(creating);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("StartFullPartyMatch: ") + error.what());
        co_return;
    }
    if (!self || !created.first || !nakama->currentParty) co_return;
    std::vector<std::string> others;
    for (const auto& p : nakama->currentParty->presences) {
        // MatchFound wants only the other players; the own profile is added separately at the
        // hand-over.
        if (p.userId != nakama->currentParty->self.userId) others.push_back(p.userId);
    }
    const std::string matchId = created.second;
    auto found = MatchFound(matchId, others, matchMakerData.ArenaItem->boxCount);
    co_await std::move(found);
    // From here on only locals are used, so the message still goes out if the lobby has closed in
    // the meantime.
    auto tell = nakama->SendPartyOpCode(PartyOpCodes::CreatedFullMatch, json(matchId));
    co_await std::move(tell);
}

void Panel_Party::OnMatchMakerBackButtonClicked() { FireAndForget(CancelSearchAsync()); }

// What is withdrawn depends on the role. Without a party, or as its leader, both the solo and the
// party search are removed, whichever one was running. A member only reports leaving, and the
// leader's lobby withdraws the search on receiving that.
Task<void> Panel_Party::CancelSearchAsync() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    if (!nakama->currentParty) {
        auto solo = nakama->RemoveMatchMaker();
        co_await std::move(solo);
        auto party = nakama->RemoveMatchMakerParty();
        co_await std::move(party);
    } else if (nakama->IsPartyLeader()) {
        auto solo = nakama->RemoveMatchMaker();
        co_await std::move(solo);
        auto party = nakama->RemoveMatchMakerParty();
        co_await std::move(party);
        auto tell = nakama->SendPartyOpCode(PartyOpCodes::PartyLeaderLeftMatchmaking);
        co_await std::move(tell);
    } else {
        GlobalLogger::Log("OnMatchMakerBackButtonClicked member");
        // The ready mark lives in two places, this flag and the dictionary entry, and both have to
        // be cleared to agree.
        selfReadyStatus = false;
        if (auto* own = nakama->partyPlayerDictionary.Find(nakama->NakamaUserId)) own->Ready = false;
        auto tell = nakama->SendPartyOpCode(PartyOpCodes::PartyMemberLeftMatchmaking, json(nakama->NakamaUserId));
        co_await std::move(tell);
    }
    // The withdrawal and the message are finished even when the lobby has closed; only the report
    // and the change of view need it alive.
    if (!self) co_return;
    Design("Match", "Online", "Cancel_Matchmaking", EventCategory(), TimeValue());
    SwitchPartyState(PartyState::Party);
}

void Panel_Party::OnReceivedPartyData(PartyOpCodes code, const std::string& data) {
    GlobalLogger::Log("OnReceivedPartyData " + MemberName(code) + " " + data);
    // The data is copied into the coroutine, as the reference may not last beyond this call.
    FireAndForget(ReceivedAsync(code, data));
}

Task<void> Panel_Party::ReceivedAsync(PartyOpCodes code, std::string data) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    // Valid only until the first await. The cases that suspend use it before they do so, and a new
    // await placed ahead of a use would need a fresh Get().
    auto* row = partyPlayerController.Get();
    switch (code) {
        case PartyOpCodes::StartPartyMatchMaker:
            // Members only change their view here; joining the matchmaker is left to the leader in
            // StartPartyMatchmaking.
            SwitchPartyState(PartyState::MatchMaking);
            break;
        case PartyOpCodes::SendMessage: {
            const auto message = json::parse(data, nullptr, false);
            // Malformed JSON and anything but an object are dropped. The sender must also be in
            // the dictionary, whose Index says which slot shows the line.
            if (!message.is_object()) break;
            const std::string sender = message.value("userId", std::string());
            if (const auto* entry = nakama->partyPlayerDictionary.Find(sender); entry && row) {
                row->ShowPartyMessage(entry->Index, message.value("msg", std::string()));
            }
            break;
        }
        case PartyOpCodes::ReadyStatus:
        case PartyOpCodes::NotReadyStatus: {
            const bool ready = code == PartyOpCodes::ReadyStatus;
            if (auto* entry = nakama->partyPlayerDictionary.Find(UserIdFrom(data))) {
                entry->Ready = ready;
                if (row) row->SetReadyCheck(entry->Index, ready);
            }
            PlayDialogSound(ready ? "FAKE-FOUND" : "TOAST");
            break;
        }
        case PartyOpCodes::ReadyStatusAlert:
            // Members already ready have nothing to do and see no box.
            if (!selfReadyStatus) ShowFor(readyMessageBoxGameObject, 3.7);
            break;
        case PartyOpCodes::PartyLeaderLeftMatchmaking:
            SwitchPartyState(PartyState::Party);
            // When the leader withdraws, the own entry and slot are put back to ready, so this
            // member does not hold up the next start.
            if (auto* own = nakama->partyPlayerDictionary.Find(nakama->NakamaUserId)) own->Ready = true;
            if (auto* r = partyPlayerController.Get()) r->SetReadyCheck(0, true);
            // The leader has reported its cancel in CancelSearchAsync already, so only the others
            // report it here.
            if (!nakama->IsPartyLeader()) Design("Match", "Online", "Cancel_Matchmaking", EventCategory(), TimeValue());
            break;
        case PartyOpCodes::PartyMemberLeftMatchmaking: {
            const std::string member = UserIdFrom(data);
            if (auto* entry = nakama->partyPlayerDictionary.Find(member)) {
                // With this mark cleared, IsMembersReady holds back the next start until the
                // member is ready again.
                entry->Ready = false;
                if (row) row->SetReadyCheck(entry->Index, false);
            }
            if (member != nakama->NakamaUserId) Design("Match", "Online", "Cancel_Matchmaking", EventCategory(), TimeValue());
            // The leaving member cannot withdraw the party's search, so the leader does it on
            // receiving the message. Both kinds are removed, as in CancelSearchAsync.
            if (nakama->IsPartyLeader()) {
                auto solo = nakama->RemoveMatchMaker();
                co_await std::move(solo);
                auto party = nakama->RemoveMatchMakerParty();
                co_await std::move(party);
                if (!self) co_return;
            }
            SwitchPartyState(PartyState::Party);
            break;
        }
        case PartyOpCodes::LeaderKickedMember: {
            auto kicked = KickedAsync(UserIdFrom(data));
            co_await std::move(kicked);
            break;
        }
        case PartyOpCodes::CreatedFullMatch: {
            if (!nakama->currentParty || !matchMakerData.ArenaItem) break;
            std::vector<std::string> others;
            // Each member builds this list from its own point of view, leaving itself out, so the
            // lists differ from player to player.
            for (const auto& p : nakama->currentParty->presences) {
                if (p.userId != nakama->currentParty->self.userId) others.push_back(p.userId);
            }
            auto found = MatchFound(UserIdFrom(data), others, matchMakerData.ArenaItem->boxCount);
            co_await std::move(found);
            break;
        }
        default:
            break;
    }
}

// Every member receives this, and the roles part ways after the profile is found: the leader
// stops, the others only log the name, and the kicked player leaves the party and returns to the
// main screen.
Task<void> Panel_Party::KickedAsync(std::string userId) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    GlobalLogger::Log("LeaderKickedMember " + userId);
    NakamaUserData kicked;
    // The profile comes from the nearest source: the own data, then the dictionary, and only for
    // someone in neither a request to the server, the one branch that suspends.
    if (userId == nakama->NakamaUserId && nakama->selfNakamaUserData) {
        kicked = *nakama->selfNakamaUserData;
    } else if (const auto* entry = nakama->partyPlayerDictionary.Find(userId)) {
        kicked = entry->NakamaUserData;
    } else {
        auto fetching = nakama->GetNakamaUserDataByUserId(userId);
        kicked = co_await std::move(fetching);
        if (!self) co_return;
    }
    if (nakama->IsPartyLeader()) co_return;
    const std::string name = kicked.DisplayName.value_or("");
    if (userId != nakama->NakamaUserId) {
        GlobalLogger::Log("مدیر " + name + " را از بازی دوستانه اخراج کرد");
        co_return;
    }
    GlobalLogger::Log("مدیر از بازی دوستانه اخراجت کرد! " + name);
    // The party is left before the main screen opens, and this completes even if the lobby is gone
    // afterwards.
    auto leaving = nakama->LeaveParty();
    co_await std::move(leaving);
    if (!self) co_return;
    if (auto* navigator = ClientCoordinator::Instance()) {
        auto home = navigator->OpenMainScreen();
        (void)co_await std::move(home);
    }
}

void Panel_Party::OnReceivedMatchmakerMatched(const MatchmakerMatched& matched) {
    // A lobby gathering again (its search withdrawn) no longer waits for a match.
    if (partyState != PartyState::MatchMaking) {
        GlobalLogger::Log("OnReceivedMatchmakerMatched ignored: the lobby is not searching (" + matched.matchId + ")");
        return;
    }
    FireAndForget(MatchedAsync(matched));
}

Task<void> Panel_Party::MatchedAsync(MatchmakerMatched matched) {
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    const auto difficulty = [](const MatchmakerUser& user) {
        auto it = user.stringProperties.find("difficulty");
        // A missing property reads as an empty string, so players without one match each other but
        // not a player who has a value.
        return it == user.stringProperties.end() ? std::string() : it->second;
    };
    const std::string own = difficulty(matched.self);
    bool same = true;
    // One differing user is enough to turn the flag off: own "a" against "a", "a", "b" gives false
    // and is reported as "Off".
    for (const auto& user : matched.users) same = same && difficulty(user) == own;
    Design("MMR", MemberName(nakama->playerTier), MemberName(nakama->matchDifficulty), same ? "On" : "Off");
    if (biManager) biManager->OnboardingActionHappened(onboardingStates::FinishMatchMake);
    GlobalLogger::Log("OnReceivedMatchmakerMatched " + matched.matchId + " arena " + ArenaName());
    Design("Match", "Online", "Find_Matchmaking", EventCategory(), TimeValue());
    if (nakama->currentParty) {
        Design("Party", "Party Match", std::to_string(nakama->currentParty->presences.size()), "", Level());
    }
    if (auto* audio = AudioManager::Instance()) audio->Stop("LOOP-MATCHMAKING");
    std::vector<std::string> others;
    for (const auto& user : matched.users) {
        if (user.presence.userId != nakama->NakamaUserId) others.push_back(user.presence.userId);
    }
    // Without a match id the token takes its place. The box count is fixed at 8 on this path,
    // whereas full-party matches take it from the arena.
    auto found = MatchFound(matched.matchId.empty() ? matched.token : matched.matchId, others, 8);
    co_await std::move(found);
}

// Clears the lobby's controls, gathers the other players' profiles, fills the match-found view and
// hands everything to HandOver. Both searched and directly created matches end up here.
Task<void> Panel_Party::MatchFound(std::string matchId, std::vector<std::string> otherUserIds, int32_t boxCount) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama || handingOver) co_return;
    // Set before the first await, so a second found match arriving while profiles load returns
    // above and cannot open a second match screen.
    handingOver = true;
    PlayDialogSound("MATCH-FOUND");
    // Generic because the references are of different component types; each is hidden through its
    // game object. The tip is a game object itself and is handled apart.
    auto hide = [](auto& ref) {
        if (auto* o = ref.Get()) o->GetGameObject().SetActive(false);
    };
    hide(backButton);
    hide(sendMsgButton);
    hide(sendMsgInputField);
    hide(timePassedText);
    if (auto* tips = tipGameObject.Get()) tips->SetActive(false);
    auto* row = partyPlayerController.Get();
    if (row) {
        row->OnMatchMakerMatched();
    }
    // The voice mute choices of the last match do not carry into this one.
    PhotonVoicePlayerStates::Delete();
    if (row) {
        if (auto* slot = row->Slot(0)) slot->SetEntryCostTo(0);
    }
    std::vector<NakamaUserData> others;
    for (const auto& userId : otherUserIds) {
        // Party members are known already and sit in a slot, so no request is made for them. The
        // entry is used up before any await, during which the dictionary could change.
        if (const auto* entry = nakama->partyPlayerDictionary.Find(userId)) {
            if (auto* r = self->partyPlayerController.Get()) {
                if (auto* slot = r->Slot(entry->Index)) slot->SetEntryCostTo(0);
            }
            others.push_back(entry->NakamaUserData);
            continue;
        }
        // Profiles are fetched one after another, which keeps others in the order of otherUserIds.
        // The match-found view therefore waits for the last of them.
        auto fetching = nakama->GetNakamaUserDataByUserId(userId);
        NakamaUserData user = co_await std::move(fetching);
        if (!self) co_return;
        others.push_back(user);
        // Strangers take the slots after the last occupied one. With lastPlayerInListIndex at 1,
        // two of them go to slots 2 and 3.
        ++lastPlayerInListIndex;
        if (auto* r = partyPlayerController.Get()) {
            if (auto* slot = r->Slot(lastPlayerInListIndex)) {
                slot->GetGameObject().SetActive(true);
                slot->SetMatchFoundNakamaUserData(user);
            }
        }
    }
    if (auto* view = matchMakerMatchedGameObject.Get()) view->SetActive(true);
    if (matchMakerData.ArenaItem && assetLoader) {
        const auto& rewards = matchMakerData.ArenaItem->virtualCurrencyWinnerFirst;
        // The view shows the first coin reward with its amount. An arena without one gets the gem
        // picture and leaves the reward text as it was.
        auto coin = std::find_if(rewards.begin(), rewards.end(),
                                 [](const VirtualCurrency& v) { return v.Type == CurrencyType::Coin; });
        if (coin != rewards.end()) {
            if (auto* image = rewardImage.Get()) image->sprite = assetLoader->GetShopIconSprite(ShopCurrencyTypeEnum::Coin_03);
            if (auto* text = rewardText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(coin->Amount));
        } else if (auto* image = rewardImage.Get()) {
            image->sprite = assetLoader->GetShopIconSprite(ShopCurrencyTypeEnum::Gem_02);
        }
    }
    if (auto* reward = rewardGameObject.Get()) reward->SetActive(true);
    if (biManager && matchMakerData.ArenaItem) {
        biManager->GameAnalyticsResource(false, CurrencyType::Coin, matchMakerData.ArenaItem->feeCurrencyData.Amount,
                                         "MatchEntry", false, EventCategory());
    }
    // The hand-over runs even if the lobby changed meanwhile.
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
    // The presenter config is chosen by the box count; without an asset loader it stays null and
    // is passed on that way.
    if (assetLoader) config = assetLoader->GetPemtarPresenterConfigScriptableObject<PemtarPresenterConfigScriptableObject>(boxCount).asset;
    // An own profile that has not been loaded is replaced by a default one.
    const NakamaUserData own = nakama->selfNakamaUserData ? *nakama->selfNakamaUserData : NakamaUserData();
    // Owned by the coordinator, which outlives the lobby the match screen replaces.
    if (auto* coordinator = ClientCoordinator::Instance()) {
        // Everything is captured by value and the panel itself is not, so the task never touches
        // the lobby, and later changes to matchMakerData do not reach it.
        FireAndForget(coordinator->StartTask([config, matchId, others, own, data = matchMakerData] {
            // The lambda is no coroutine itself: it returns HandOver's task, whose by-value
            // parameters hold their own copies and do not depend on the lambda living on.
            return HandOver(config, matchId, others, own, data);
        }));
    }
}
