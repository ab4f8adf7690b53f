/*
 * Shows the referral path, a column of reward levels with the invited players seated on them, and
 * lets the player claim rewards, share an invitation and copy the own code. Setup starts Fill,
 * which refreshes the facade's records step by step and ends in BuildPath; without a server
 * BuildPath runs at once on empty data. The records live in the facade's dictionaries, while the
 * dialog keeps the players' profiles, the row presenters and the seats by level. A tap on a reward
 * goes through ClaimReward to Claim, which reads the records again before UpdateRowsAfterClaim
 * moves the player between rows. The coroutines hold the dialog weakly and test it after their
 * waits.
 */
#include "referral/Popup_Referral.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/PlatformServices.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/ScrollToChild.h"
#include "referral/Popup_Referred.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"

namespace {

void LogStep(const char* step, const std::exception& e) {
    GlobalLogger::LogError(std::string("Popup_Referral: ") + step + " failed: " + e.what());
}

void Toast(const std::string& message) {
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(message));
}

// Switches the part's whole game object on or off, whatever component the reference points to.
template <typename T>
void ShowPart(const WeakRef<T>& part, bool shown) {
    if (auto* p = part.Get()) p->GetGameObject().SetActive(shown);
}

// The own data again once a claim has moved the rows; nobody waits for it.
Task<void> ReloadOwnData(std::shared_ptr<NakamaManager> nakama) {
    // Nobody awaits this task, so failures end here. When the profile fails to load, the inventory
    // and wallet are not read either.
    try {
        auto profile = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(profile);
        auto owned = nakama->GetInventoryWallet();
        co_await std::move(owned);
    } catch (const std::exception& e) {
        LogStep("reloading the own data", e);
    }
}

}  // namespace

Popup_Referral::Popup_Referral() : nakamaManager(ServiceLocator::TryFind<NakamaManager>()) {}

void Popup_Referral::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"yourInviteCodeText", yourInviteCodeText.Get() != nullptr},
                                     {"copyClipboardButton", copyClipboardButton.Get() != nullptr},
                                     {"copiedTick", copiedTick.Get() != nullptr},
                                     {"scrollRect", scrollRect.Get() != nullptr},
                                     {"content", content.Get() != nullptr},
                                     {"rowsParent", rowsParent.Get() != nullptr},
                                     {"inviteButton", inviteButton.Get() != nullptr},
                                     {"referredButton", referredButton.Get() != nullptr}});
#endif
}

void Popup_Referral::OnStart() {
    if (!isSetUp) Setup();
}

// Close stops the scroll too; this covers a dialog destroyed without Close being called.
void Popup_Referral::OnDestroyed() { scrollTween.Kill(); }

// Whoever calls first does the set-up. OnStart passes no callback, but it calls only while the
// dialog is not set up, so it cannot wipe out one an opener has handed over.
void Popup_Referral::Setup(std::function<void()> updateAction) {
    updateReferralMainPanelAction = std::move(updateAction);
    // Set up once; a later call (the opener's, after the dialog set itself up) only hands over
    // the callback, which the set-up calls once its records are in.
    if (isSetUp) return;
    isSetUp = true;
    InitCanvas("Popup");
    PlayPopupAnimation();
    // Switched on before any work starts. BuildPath switches it off, so every way on from here
    // that leaves the dialog open has to reach BuildPath.
    if (auto* overlay = loadingAnimation.Get()) overlay->EnableLoadingAnimation();
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        GlobalLogger::LogError("Popup_Referral: no game server; the path is drawn empty");
        BuildPath();
        return;
    }
    FireAndForget(nakama->UpdateSelfStatus(FriendStatus::Menu));
    FireAndForget(StartTask([self = WeakRef(this), nakama] { return Fill(self, nakama); }));
}

// The order is fixed by what each step reads: the checks run before the records are fetched, the
// records give the ids for the profiles, and the drawing needs both. Each step has its own try
// block, so one failure does not stop the later steps.
Task<void> Popup_Referral::Fill(WeakRef<Popup_Referral> self, std::shared_ptr<NakamaManager> nakama) {
    // A step that fails is logged and the path is drawn from what the facade holds: a dialog
    // left behind its overlay helps nobody.
    try {
        auto checking = nakama->ReferralCheckInvitedPlayers();
        const StatusTriple invited = co_await std::move(checking);
        if (invited.success) {
            auto rewards = nakama->ReferralCheckProgressionReward();
            (void)co_await std::move(rewards);
        }
    } catch (const std::exception& e) {
        LogStep("the referral checks", e);
    }
    // Tested again after each step: once the dialog is gone there is nothing left to draw, and the
    // remaining requests are not sent.
    if (!self) co_return;
    try {
        auto players = nakama->GetReferralInvitedPlayers();
        co_await std::move(players);
        auto rewards = nakama->GetReferralRewards();
        co_await std::move(rewards);
    } catch (const std::exception& e) {
        LogStep("reading the referral records", e);
    }
    if (!self) co_return;
    try {
        std::vector<std::string> ids;
        // The ids come from the dictionary that GetReferralInvitedPlayers has just merged into. If
        // that step failed, these are the players known from before.
        for (const auto& [userId, unused] : nakama->invitedPlayersDictionary) ids.push_back(userId);
        auto fetching = nakama->GetNakamaUserDatasByUserIdList(std::move(ids), false);
        auto profiles = co_await std::move(fetching);
        // Has to stand between the wait and the assignment, because the result is stored in the
        // dialog itself.
        if (!self) co_return;
        self->invitedUserIDNakamaUserDataDict = std::move(profiles);
    } catch (const std::exception& e) {
        LogStep("fetching the invited players' profiles", e);
    }
    if (!self) co_return;
    try {
        auto listing = nakama->GetAllNotificationsByCode(NakamaManager::kReferralRewardsNotificationCode, kNoticePage);
        // Kept on the facade and not in the dialog, since ClaimReferralReward searches this list
        // for the notice to delete.
        nakama->referralClaimableRewardsNotifications = co_await std::move(listing);
    } catch (const std::exception& e) {
        LogStep("reading the reward notices", e);
    }
    if (!self) co_return;
    // Called once the facade holds the new records and before the rows are drawn, so the callback
    // must not count on the rows.
    self->InvokeCallback();
    self->BuildPath();
}

// Creates the rows first, then seats the players on them, then fills in the code and binds the
// buttons. The scroll comes last because it picks its target from the rows' unclaimed-reward
// flags.
void Popup_Referral::BuildPath() {
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = rowsParent.Get();
    // Gives the reference below something to bind to that outlives the call when there is no
    // server. Both branches of the conditional are lvalues of the same map type, so the
    // configuration is not copied.
    static const std::map<std::string, ClaimableRewardData> kNoConfiguration;
    const auto& config = nakama ? nakama->claimableRewardDataReferralDictionary : kNoConfiguration;
    const size_t rewardedUsers = nakama ? nakama->userRewardsDictionary.size() : 0;
    auto self = WeakRef(this);
    // The rows keep these callbacks, so they hold the dialog weakly and do nothing once it is
    // gone.
    const auto claim = [self](std::shared_ptr<ReferralRewardItem> record) {
        if (self) self->ClaimReward(std::move(record));
    };
    const auto openPlayers = [self](int32_t level, bool fromRewardRow) {
        if (self) self->OpenReferredPlayers(level, fromRewardRow);
    };
    std::map<int32_t, bool> rowHasReward;
    // Runs from the top level down to 1. Without a catalogue or a parent no row is made, and the
    // rest of the method copes with an empty set of rows.
    for (int32_t level = kRows; level >= 1 && catalogue && parent; --level) {
        GameObject* made = catalogue->Instantiate(rowTemplate, parent);
        auto* row = made ? made->GetComponent<ReferralItemPresenter>() : nullptr;
        if (!row) {
            GlobalLogger::LogError("Popup_Referral: no row template " + rowTemplate);
            // All rows come from the same template, so the loop stops after one log line and does
            // not repeat the failure for each level.
            break;
        }
        referralItemPresenters[level] = WeakRef(row);
        const std::string name = ReferralPathPlacement::RewardNameOfRow(level, rewardedUsers);
        // An empty name means that this level has no reward, which is normal and not logged. A
        // name that the configuration lacks is logged below, and both cases end in SetupNormal.
        const auto found = name.empty() ? config.end() : config.find(name);
        if (found != config.end()) {
            row->SetupReward(level, found->second, claim, openPlayers);
            // Remembered for the seating below, where a player's record is kept only if the row
            // really shows a reward.
            rowHasReward[level] = true;
            continue;
        }
        if (!name.empty()) {
            GlobalLogger::LogWarning("Popup_Referral: no \"" + name + "\" in the referral configuration; row " +
                                     std::to_string(level) + " is drawn without its reward");
        }
        row->SetupNormal(level, openPlayers);
    }

    std::map<std::string, int32_t> levels;
    // Place needs just a level for each user, so the profiles are reduced to that.
    for (const auto& [userId, profile] : invitedUserIDNakamaUserDataDict) levels[userId] = profile.Level;
    const auto seats = nakama ? ReferralPathPlacement::Place(nakama->userRewardsDictionary, nakama->invitedPlayersDictionary, levels)
                              : ReferralPathPlacement::Seats{};
    for (const auto& [level, list] : seats) {
        auto& players = levelReferralRewardItemDict[level];
        for (const auto& seat : list) {
            // A row without its reward cannot claim: its players sit there without a record.
            auto record = rowHasReward.contains(level) ? seat.record : nullptr;
            // Relies on Place seating only users that appear in `levels`, which has the same keys
            // as the profile dictionary. A seat for any other user would make at() throw.
            players.emplace_back(std::move(record), invitedUserIDNakamaUserDataDict.at(seat.userId));
        }
    }
    // Each row gets its complete list in one call, after all the seats are collected. A level
    // whose row was not created is passed over.
    for (const auto& [level, players] : levelReferralRewardItemDict) {
        if (level > kRows) continue;  // above the path: shown on no row
        const auto row = referralItemPresenters.find(level);
        if (row != referralItemPresenters.end() && row->second) row->second->SetPlayer(players);
    }

    if (auto* text = yourInviteCodeText.Get()) text->text = OwnUsername();
    BindButtons();
    if (auto* overlay = loadingAnimation.Get()) overlay->DisableLoadingAnimation();
    ScrollToItem();
}

// Clears each button before adding its handler, so that binding again cannot make one press act
// twice.
void Popup_Referral::BindButtons() {
    auto self = WeakRef(this);
    if (auto* button = inviteButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            PlayDialogSound("BUTTON");
            if (self) self->ShareIntent();
        });
    }
    if (auto* button = referredButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            PlayDialogSound("BUTTON");
            if (!self) return;
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* list = coordinator ? coordinator->OpenPopup<Popup_Referred>(true) : nullptr) {
                // Passes kAllPlayers where OpenReferredPlayers passes a level, so this button's
                // list is not tied to one row.
                list->Setup(self->invitedUserIDNakamaUserDataDict, Popup_Referred::kAllPlayers);
            }
        });
    }
    if (auto* button = copyClipboardButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            PlayDialogSound("BUTTON");
            if (self) self->CopyToClipboard();
        });
    }
}

void Popup_Referral::InvokeCallback() const {
    // The callback is optional, and calling an empty std::function would throw.
    if (updateReferralMainPanelAction) updateReferralMainPanelAction();
}

// Gives an empty text when the server, the profile or the username is absent, so the callers need
// no test of their own.
std::string Popup_Referral::OwnUsername() const {
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    return nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Username.value_or("") : std::string();
}

bool Popup_Referral::IsAllRewardOfUserClaimed(const ReferralPathPlacement::Rewards& rewards) {
    return ReferralPathPlacement::IsAllRewardOfUserClaimed(rewards);
}

std::pair<std::optional<ReferralRewardItem>, int32_t> Popup_Referral::GetHighestUnclaimedReward(
    const ReferralPathPlacement::Rewards& rewards) {
    return ReferralPathPlacement::GetHighestUnclaimedReward(rewards);
}

// Scans all rows and falls back to level 1 when none has an unclaimed reward, which makes the
// first row the scroll target. With rewards waiting on rows 3 and 7 the result is 7. Rows whose
// weak reference has died are passed over.
int32_t Popup_Referral::GetGreatestUnclaimedRewardLevel() const {
    int32_t greatest = 0;
    for (const auto& [level, row] : referralItemPresenters) {
        if (row && row->isThereAnyUnclaimedReward) greatest = std::max(greatest, level);
    }
    return greatest == 0 ? 1 : greatest;
}

// Returns the first hit, which is the smallest level only as long as the container iterates in
// ascending order, as std::map does. With rows 3 and 7 waiting it gives 3.
int32_t Popup_Referral::GetSmallestUnclaimedRewardLevel() const {
    for (const auto& [level, row] : referralItemPresenters) {
        if (row && row->isThereAnyUnclaimedReward) return level;
    }
    return 1;
}

void Popup_Referral::ClaimReward(std::shared_ptr<ReferralRewardItem> toClaimReferralRewardItem) {
    // Players on a row without a reward are seated with a null record, so a null here means there
    // is nothing to claim.
    if (!toClaimReferralRewardItem) return;
    // One claim at a time: Claim clears the flag on each of its ways out, and taps in between are
    // dropped, not queued.
    if (claimInFlight) {
        GlobalLogger::Log("Popup_Referral: a claim is on its way; this tap is ignored");
        return;
    }
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) return;
    claimInFlight = true;
    // Not bound to the dialog: a claim the server has taken is revealed even when the dialog
    // was closed meanwhile.
    FireAndForget(Claim(WeakRef(this), std::move(nakama), std::move(toClaimReferralRewardItem)));
}

// Claims on the server, reads the rewards again, schedules the row update, reads the notices again
// and then opens the reveal. The facade is held strongly throughout, while each use of the dialog
// is guarded.
Task<void> Popup_Referral::Claim(WeakRef<Popup_Referral> self, std::shared_ptr<NakamaManager> nakama,
                                 std::shared_ptr<ReferralRewardItem> record) {
    const auto release = [&self] {
        if (self) self->claimInFlight = false;
    };
    std::optional<std::vector<VirtualCurrency>> rewards;
    try {
        auto claiming = nakama->ClaimReferralReward(*record);
        rewards = co_await std::move(claiming);
    } catch (const std::exception& e) {
        LogStep("the claim", e);
        release();
        co_return;
    }
    if (!rewards) {  // refused: the row stays ready, and the player may try again
        release();
        co_return;
    }
    try {
        // Has to finish before the row update is scheduled: UpdateRowsAfterClaim works out the
        // player's next row from userRewardsDictionary, which must already show this reward as
        // claimed.
        auto reading = nakama->GetReferralRewards();
        co_await std::move(reading);
    } catch (const std::exception& e) {
        LogStep("reading the rewards after the claim", e);
        release();
        co_return;
    }
    if (rewards->empty()) {
        GlobalLogger::LogWarning("Popup_Referral: the claim of \"" + record->RewardName() + "\" granted nothing to count");
    } else if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        const auto& first = rewards->front();
        // An item arrives with the amount 0 and is reported as 1, while 50 coins are reported as
        // 50.
        const bool currency = first.Type == CurrencyType::Coin || first.Type == CurrencyType::Gem;
        bi->GameAnalyticsResource(true, first.Type, currency ? first.Amount : 1, "Reward Claim", false, record->RewardName());
        bi->GameAnalyticsDesign("Referral", "Reward Claim", record->RewardName());
    }
    if (self) {
        // The callback takes its own copy of the record, because it runs after a delay and may
        // outlast this coroutine.
        Tween::DelayedCall(self.Get(), kRowUpdateSeconds, [self, claimed = *record] {
            if (self) self->UpdateRowsAfterClaim(claimed);
        });
    }
    try {
        auto listing = nakama->GetAllNotificationsByCode(NakamaManager::kReferralRewardsNotificationCode, kNoticePage);
        nakama->referralClaimableRewardsNotifications = co_await std::move(listing);
    } catch (const std::exception& e) {
        LogStep("reading the reward notices after the claim", e);
        release();
        co_return;
    }
    // The next claim is let in only after the notices are fresh, so its search does not run over
    // the list from before this claim. The opener's callback likewise sees the new list.
    release();
    if (self) self->InvokeCallback();
    // With nothing to reveal, no reveal will close and trigger the scroll, so it is started here.
    if (rewards->empty()) {
        if (self) self->ScrollToItem();
        co_return;
    }
    auto* coordinator = ClientCoordinator::Instance();
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(true) : nullptr;
    if (!reveal) co_return;
    // The list is moved away here, so the analytics above have to read it first. The callback also
    // tests IsCloseCalled, since a dialog that is already closing can still be a live object.
    reveal->Setup(std::move(*rewards), [self] {
        if (self && !self->IsCloseCalled) self->ScrollToItem();
    }, false);
}

// Moves one player after a claim without rebuilding the path. AfterClaim decides what changes, and
// this method applies it: mark or remove on the claimed row, add to another row, reload the own
// data. Without the player's profile nothing is touched.
void Popup_Referral::UpdateRowsAfterClaim(const ReferralRewardItem& claimed) {
    const std::string& userId = claimed.UserID();
    const auto profile = invitedUserIDNakamaUserDataDict.find(userId);
    if (profile == invitedUserIDNakamaUserDataDict.end()) {
        GlobalLogger::LogWarning("Popup_Referral: no profile of " + userId + "; the rows stay as they are");
        return;
    }
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    // Stays empty when there is no server or the user has no entry, and AfterClaim is then given
    // an empty list.
    ReferralPathPlacement::Rewards after;
    if (nakama) {
        if (const auto found = nakama->userRewardsDictionary.find(userId); found != nakama->userRewardsDictionary.end()) {
            after = found->second;
        }
    }
    const auto update = ReferralPathPlacement::AfterClaim(claimed, profile->second.Level, after);
    // Gives null both for a level without a row and for a row already destroyed, so each use below
    // has to test it.
    const auto rowOf = [this](int32_t level) -> ReferralItemPresenter* {
        const auto found = referralItemPresenters.find(level);
        return found == referralItemPresenters.end() ? nullptr : found->second.Get();
    };
    if (auto* row = rowOf(claimed.Level())) {
        if (update.markClaimed) row->SetAsClaimed(userId);
        if (update.removeFromRow) row->RemovePlayer(userId);
    }
    if (update.addTo) {
        const auto& [level, seat] = *update.addTo;
        Player player(seat.record, profile->second);
        // The seat is recorded even when the level has no row to show it, as with a level above
        // kRows.
        levelReferralRewardItemDict[level].push_back(player);
        if (auto* row = rowOf(level)) (void)row->AddPlayer(player.first, player.second);
    }
    if (update.reloadProfile && nakama) FireAndForget(ReloadOwnData(nakama));
}

// Opens the player list in one of two ways. The plain list passes the profiles with their own
// levels; a reward row passes altered copies.
void Popup_Referral::OpenReferredPlayers(int32_t level, bool getHighestUnclaimedReward) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    if (!getHighestUnclaimedReward) {
        if (auto* list = coordinator->OpenPopup<Popup_Referred>(true)) list->Setup(invitedUserIDNakamaUserDataDict, level);
        return;
    }
    // A reward row lists the players waiting on its reward: copies of the profiles carry the
    // row of their first unclaimed reward as their level, and the dialog's own keep theirs.
    auto copy = invitedUserIDNakamaUserDataDict;
    if (auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>()) {
        for (const auto& [userId, rewards] : nakama->userRewardsDictionary) {
            const auto [record, row] = ReferralPathPlacement::GetHighestUnclaimedReward(rewards);
            // A row of -1 leaves the copied profile at its own level.
            if (row == -1) continue;
            const auto found = copy.find(userId);
            if (found == copy.end()) {
                GlobalLogger::LogWarning("Popup_Referral: no profile of " + userId + " for the row's list");
                continue;
            }
            // For example, a player of level 12 whose reward is waiting on row 5 is listed with
            // level 5, while the dialog's own profile still says 12.
            found->second.Level = row;
        }
    }
    if (auto* list = coordinator->OpenPopup<Popup_Referred>(true)) list->Setup(std::move(copy), level);
}

std::string Popup_Referral::InvitationText(const std::string& username, const std::string& installLink) {
    const std::vector<std::string> lines{
        "Zelmora 🎮",
        " از طریق این لینک بازی رو نصب کن📲 ",
        " " + installLink + " ",
        " ",
        " این کد معرف من درون بازی هستش: ",
        " " + username,
        " ",
        " ",
        " بعد از نصب این کد رو وارد کن تا جایزتو بگیری 💯 ",
        " یادت باشه که هر چقدر بیشتر بازی کنی و سطحت بالاتر بره من جایزه بیشتری می گیرم 😊✅ ",
    };
    std::string text;
    // Each line, the last one included, ends in a carriage return and a line feed.
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

void Popup_Referral::ShareIntent() {
    const auto& sheet = PlatformServices::Shared().shareSheet;
    if (!sheet) {
        GlobalLogger::LogWarning("Popup_Referral: no share sheet on this platform");
        return;
    }
    const ShareRequest request{kShareSubject, InvitationText(OwnUsername(), DeploymentSettings::Shared().referralInstallLinkUrl),
                               kShareChooserTitle};
    // Only a share that ended on the clipboard gets a message, because the player would otherwise
    // not know where the text went. Other outcomes show nothing here.
    if (sheet->ShareText(request) == ShareOutcome::CopiedToClipboard) Toast(kInvitationCopiedText);
}

void Popup_Referral::CopyToClipboard() {
    // One copy per opening.
    if (auto* button = copyClipboardButton.Get()) button->onClick.RemoveAllListeners();
    if (const auto& clipboard = PlatformServices::Shared().clipboard) clipboard->SetText(OwnUsername());
    Toast(kCopiedText);
    // The button's object disappears and the tick is shown, and nothing in this class turns them
    // back.
    ShowPart(copyClipboardButton, false);
    if (auto* tick = copiedTick.Get()) tick->SetActive(true);
}

void Popup_Referral::ClickClaims() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* message = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(true) : nullptr) {
        message->Setup(kAlreadyClaimedText);
    }
}

void Popup_Referral::ScrollToItem() {
    auto* view = scrollRect.Get();
    auto* rect = content.Get();
    const auto found = referralItemPresenters.find(GetGreatestUnclaimedRewardLevel());
    auto* row = found == referralItemPresenters.end() ? nullptr : found->second.Get();
    // Any missing part cancels the scroll and leaves a running one alone, for instance when the
    // row template could not be created.
    if (!view || !rect || !row) return;
    // The old scroll is stopped first, so that two of them cannot pull the same content in
    // different directions.
    scrollTween.Kill();
    scrollTween = ScrollToChild(*this, *view, *rect, row->GetGameObject(), moveToSelfItemOffset, moveToSelfItemTime);
}

// Runs once. The flag also tells the reveal's callback in Claim not to start a scroll on a dialog
// that is closing.
void Popup_Referral::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    scrollTween.Kill();
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
