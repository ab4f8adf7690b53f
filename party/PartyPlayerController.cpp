/*
 * Drives a row of slot presenters held by weak reference: the slots are hidden and the mode
 * picture chosen first, then shown and flown in, and filled with models whose marks are set right
 * after. Setup has to come before the rest, because the entrance, the arena checks and the
 * searching view read the seat count, the arena and the local player's data it stores. The local
 * player is put in slot 0, and other members go by the Index the lobby gave them. Slots are looked
 * up through one checked accessor, so a missing presenter is skipped.
 */
#include "party/PartyPlayerController.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"

// Null stands for both an index outside the row and a presenter that is gone, so callers need a
// single check. The sign is tested before the cast, since -1 as size_t would become a huge number.
PartyItemPresenter* PartyPlayerController::Slot(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= partyItemPresenters.size()) return nullptr;
    return partyItemPresenters[static_cast<size_t>(index)].Get();
}

// Without an arena the name is empty and matches neither "4_8_2" nor "2_8_0", so Setup picks the
// vs picture and InitializeLeader leaves the empty slots invitable.
std::string PartyPlayerController::ArenaName() const {
    return matchMakerData.ArenaItem ? matchMakerData.ArenaItem->name : std::string();
}

// Moves the model into the presenter; when the index has no presenter the model is simply dropped.
void PartyPlayerController::Fill(int32_t index, PartyModelItem model) {
    if (auto* slot = Slot(index)) slot->Setup(std::move(model));
}

// The two null arguments are the places of the invite and kick actions, so the local player's own
// slot offers neither.
PartyModelItem PartyPlayerController::SelfModel(PartyMemberState role, const NakamaUserData& self) const {
    return PartyModelItem(role, self.ShownName(), self.Level, self.AvatarName.value_or(""), nullptr,
                          nullptr, self);
}

// Hides the whole row, also the slots beyond playerNumber. FlySlotsIn shows the first
// playerNunmber again, so going from four seats to two leaves slots 2 and 3 hidden.
void PartyPlayerController::Setup(int32_t playerNumber, const NakamaUserData& self, const MatchmakerData& data) {
    playerNunmber = playerNumber;
    selfNakamauserData = self;
    matchMakerData = data;
    for (const auto& slot : partyItemPresenters) {
        if (auto* s = slot.Get()) s->GetGameObject().SetActive(false);
    }
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    if (auto* image = modeImage.Get(); image && assets) {
        image->sprite = assets->GetSprite(ArenaName() == "4_8_2" ? andModeSprite : vsModeSprite);
    }
}

// Runs before a new entrance, so that two runs do not pull the same slots in different directions.
// Clearing also drops the handles of finished tweens, which stay in the list during a run.
void PartyPlayerController::KillEntrance() {
    for (auto& tween : entrance) tween.Kill();
    entrance.clear();
}

// The sign is for PartyState::Party and the searching indicator for PartyState::MatchMaking. The
// sign's growth is started in either state, because its end is what sends the slots in.
void PartyPlayerController::StartAnimation(PartyState partyState) {
    KillEntrance();
    auto* sign = vsImageGameObject.Get();
    if (sign) sign->SetActive(partyState == PartyState::Party);
    if (auto* finding = findingGameObject.Get()) finding->SetActive(partyState == PartyState::MatchMaking);
    // With no sign there is no tween whose end could start the second half, so the slots set off
    // at once.
    if (!sign) {
        FlySlotsIn();
        return;
    }
    // The callback runs later and the component may be gone by then, hence the weak reference
    // checked inside.
    auto self = WeakRef(this);
    entrance.push_back(Tween::Scale(*sign, 1.5f, kSignGrowSeconds).OnComplete([self] {
        if (self) self->FlySlotsIn();
    }));
}

// Moves the slots in two legs, from the start to the out position and from there to the idle one.
// With the default times that is 0.25 s plus 0.1 s, so they rest after 0.35 s.
void PartyPlayerController::FlySlotsIn() {
    // The sign and the searching indicator shrink while the slots fly out, then grow back.
    for (const auto& part : {vsImageGameObject, findingGameObject}) {
        auto* object = part.Get();
        if (!object) continue;
        entrance.push_back(Tween::Scale(*object, 0.8f, ItemsOutgoingTime));
        // The delay equals the shrink's length, so the two scalings follow one another: 0.8 is
        // reached at 0.25 s and 1.0 at 0.35 s, in step with the slots.
        entrance.push_back(Tween::Scale(*object, 1.0f, ItemsIngoingTime).SetDelay(ItemsOutgoingTime));
    }
    auto* start = startLocationTransform.Get();
    // Exactly four seats use the four-seat positions; every other count uses the two-seat ones.
    const bool four = playerNunmber == 4;
    for (int32_t i = 0; i < playerNunmber; ++i) {
        auto* slot = Slot(i);
        if (!slot) continue;
        // Shown before the positions are checked, so a slot without them still appears, standing
        // where it is.
        slot->GetGameObject().SetActive(true);
        auto* rect = slot->GetGameObject().GetComponent<RectTransform>();
        auto* out = (four ? slot->fourOutLocationTransform : slot->twoOutLocationTransform).Get();
        auto* idle = (four ? slot->fourIdleLocationTransform : slot->twoIdleLocationTransform).Get();
        if (!rect || !out || !idle) continue;
        if (start) rect->SetAnchoredPosition(start->AnchoredPosition());
        // Copied as a value now, because the second leg starts after this loop has ended and must
        // not depend on its local pointers.
        const Vector2 rest = idle->AnchoredPosition();
        const double settle = ItemsIngoingTime;
        WeakRef<RectTransform> moving(rect);
        auto self = WeakRef(this);
        auto arrive = [self, moving, rest, settle] {
            auto* r = moving.Get();
            // The second leg joins the same list, so KillEntrance can stop it as well as the
            // first.
            if (self && r) self->entrance.push_back(Tween::AnchoredMove(*r, rest, settle));
        };
        entrance.push_back(Tween::AnchoredMove(*rect, out->AnchoredPosition(), ItemsOutgoingTime).OnComplete(arrive));
    }
}

// Fills a row in which nobody can be invited: the local player leads and is ready, and the other
// slots are locked and get no action.
void PartyPlayerController::InitializeLocked(const NakamaUserData& self) {
    Fill(0, SelfModel(PartyMemberState::Locked, self));
    if (auto* slot = Slot(0)) {
        slot->SetLeader(true);
        slot->SetReady(true, true);
    }
    // Runs over the whole row and not over playerNunmber, so hidden slots get a model too. Slot 0
    // is left out because it holds the local player.
    for (int32_t i = 1; i < static_cast<int32_t>(partyItemPresenters.size()); ++i) {
        Fill(i, PartyModelItem(PartyMemberState::Locked, "", 0, kEmptyAvatar, nullptr, nullptr, self));
        if (auto* slot = Slot(i)) slot->SetLocked(true);
    }
}

void PartyPlayerController::InitializeLeader(const NakamaUserData& self, std::function<void()> invite) {
    Fill(0, SelfModel(PartyMemberState::Leader, self));
    if (auto* slot = Slot(0)) {
        slot->SetLeader(true);
        slot->SetReady(true, false);
    }
    for (int32_t i = 1; i < static_cast<int32_t>(partyItemPresenters.size()); ++i) {
        // The action is copied into each slot; moving it would leave nothing for the slots after
        // the first.
        Fill(i, PartyModelItem(PartyMemberState::Leader, "", 0, kEmptyAvatar, invite, nullptr, std::nullopt));
        // In the arena "2_8_0" the slots are set as not invitable, although their models still
        // hold the invite action.
        if (auto* slot = Slot(i)) slot->SetInvitable(ArenaName() != "2_8_0");
    }
}

// A member may not invite, so the empty slots get no action; the local ready mark comes from the
// caller, where the other two roles start as ready.
void PartyPlayerController::InitializeMember(const NakamaUserData& self, bool ready) {
    Fill(0, SelfModel(PartyMemberState::Member, self));
    if (auto* slot = Slot(0)) {
        slot->SetMember(true);
        slot->SetReady(ready, true);
    }
    for (int32_t i = 1; i < static_cast<int32_t>(partyItemPresenters.size()); ++i) {
        Fill(i, PartyModelItem(PartyMemberState::Member, "", 0, kEmptyAvatar, nullptr, nullptr, std::nullopt));
    }
}

// What a slot offers depends on who is looking: the leader gets the kick action and its mark,
// others see the newcomer as leader or member. Index must be assigned beforehand, since its
// default of 0 would overwrite the local player's slot.
void PartyPlayerController::JoinPlayer(const PartyPlayer& partyPlayer, const std::string& leaderUserId,
                                       const std::string& selfUserId, std::function<void()> kick) {
    GlobalLogger::Log("JoinPlayer PartyPlayerController");
    const auto& user = partyPlayer.NakamaUserData;
    const std::string name = user.ShownName();
    const std::string avatar = user.AvatarName.value_or("");
    auto* slot = Slot(partyPlayer.Index);
    if (leaderUserId == selfUserId) {
        Fill(partyPlayer.Index, PartyModelItem(PartyMemberState::Leader, name, user.Level, avatar, nullptr, kick, user));
        if (!slot) return;
        slot->SetMember(true);
        slot->SetKick(true);
        slot->SetReady(partyPlayer.Ready, true);
        return;
    }
    Fill(partyPlayer.Index, PartyModelItem(PartyMemberState::Member, name, user.Level, avatar, nullptr, nullptr, user));
    if (!slot) return;
    // The profile's id is preferred, and the id from the party stands in when the profile has
    // none, so the leader is still recognised.
    const bool leads = user.UserID.value_or(partyPlayer.UserId) == leaderUserId;
    if (leads) {
        slot->SetLeader(true);
        // The leader counts as ready here whatever partyPlayer.Ready says.
        slot->SetReady(true, true);
    } else {
        slot->SetMember(false);
        slot->SetReady(partyPlayer.Ready, true);
    }
    GlobalLogger::Log("JoinPlayer nakamaUserData.UserID : " + partyPlayer.UserId + (leads ? " is leader" : " is not leader"));
}

// Turns the slot back into an empty one for the viewer's role. JoinPlayer sets the kick mark in
// the leader's view only, so only that branch takes it back.
void PartyPlayerController::LeavePlayer(int32_t targetIndex, bool isSelfLeader, std::function<void()> invite) {
    GlobalLogger::Log("LeavePlayer PartyPlayerController 1 ");
    auto* slot = Slot(targetIndex);
    if (isSelfLeader) {
        GlobalLogger::Log("LeavePlayer PartyPlayerController 2 ");
        Fill(targetIndex, PartyModelItem(PartyMemberState::Leader, "", 0, kEmptyAvatar, invite, nullptr, std::nullopt));
        if (slot) {
            slot->SetInvitable(true);
            slot->SetKick(false);
        }
    } else {
        GlobalLogger::Log("LeavePlayer PartyPlayerController 3 ");
        Fill(targetIndex, PartyModelItem(PartyMemberState::Member, "", 0, kEmptyAvatar, nullptr, nullptr, std::nullopt));
    }
    // The ready mark belonged to the member who left, so it is dropped in both views.
    if (slot) slot->SetReady(false, false);
}

void PartyPlayerController::ShowPartyMessage(int32_t index, const std::string& message) {
    if (auto* slot = Slot(index)) slot->ShowChatMsg(message);
}

void PartyPlayerController::SetReadyCheck(int32_t index, bool isReadyCheck) {
    if (auto* slot = Slot(index)) slot->SetReady(isReadyCheck, true);
}

// Changes the row for the search and returns at once for other states. It works in two passes: the
// first blanks the slots, the second brings back those in the dictionary.
void PartyPlayerController::SwitchState(PartyState partyState, PartyMemberState, const std::optional<Party>& party,
                                        const OrderedDictionary<std::string, PartyPlayer>& partyPlayerDictionary) {
    if (partyState != PartyState::MatchMaking) return;
    // Must come before the members' pass, which would otherwise have its avatars and marks wiped.
    for (const auto& weak : partyItemPresenters) {
        auto* slot = weak.Get();
        if (!slot) continue;
        slot->SetEmpty();
        slot->SetAvatar(true, false);
        slot->SetOpponentAvatar();
    }
    const int32_t fee = matchMakerData.ArenaItem ? matchMakerData.ArenaItem->feeCurrencyData.Amount : 0;
    const std::string selfId = selfNakamauserData.UserID.value_or("");
    for (const auto& [userId, player] : partyPlayerDictionary) {
        auto* slot = Slot(player.Index);
        if (!slot) continue;
        // The slot keeps its member's model: avatar, frame, name and level come back from it.
        slot->SetAvatar(true, false);
        slot->SetLevel(true);
        slot->SetPlayerName(true);
        slot->DisplayBetAmount(std::to_string(fee));
        slot->SetKick(false);
        if (party) {
            if (userId == party->leader.userId) {
                slot->SetLeader(true);
                // The mark is true when the local player leads the party. For a leader A and a
                // member B, A's client shows A as ready, while B's client shows neither as ready.
                slot->SetReady(party->leader.userId == selfId, false);
            } else {
                slot->SetMember(false);
                slot->SetReady(false, false);
            }
        } else if (userId == selfId) {
            slot->SetLeader(true);
            slot->SetReady(true, false);
        }
    }
}

void PartyPlayerController::OnMatchMakerMatched() {
    if (auto* finding = findingGameObject.Get()) finding->SetActive(false);
}
