/*
 * Shows one period board at a time and drops what a slower read brings for a tab no longer shown.
 * Setup waits for the player's status and the prize table, then opens the first tab through
 * SwitchState, which later tab presses also use. SwitchState empties the shared podium and the old
 * rows, advances shownTab and starts Get with that count. Get reads the board through
 * NakamaManager, sets the countdown, and fills the podium, the list and the player's own row.
 * After a wait, the count and the closed flag decide whether drawing may go on.
 */
#include "progression/Panel_Leaderboard.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/NotificationManager.h"
#include "framework/core/ServiceLocator.h"
#include "progression/LeaderBoardTimer.h"
#include "progression/LeaderBoardTop3Item.h"
#include "progression/List_LeaderboardItem.h"
#include "progression/TripleTabManager.h"

namespace {

constexpr int32_t kTabCount = 3;
// The pause between a board's arrival and its drawing, in game time.
constexpr double kDrawDelaySeconds = 0.5;

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Accepts null, so a caller can pass on the result of a failed Instantiate without testing it.
void Discard(GameObject* object) {
    if (!object) return;
    // Hidden now, so the rows drawn next never stand beside it for the rest of the frame.
    object->SetActive(false);
    Component::Destroy(object);
}

}  // namespace

void Panel_Leaderboard::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

Task<void> Panel_Leaderboard::Setup() {
    auto self = WeakRef(this);
    if (auto* tabs = tripleTabManager.Get()) {
        // The handler holds a weak reference because the tab manager may call it when the screen
        // no longer exists.
        tabs->OnTabSwitched = [self](int32_t, int32_t index) {
            if (self) self->SwitchState(index);
        };
    }
    // A local share of the manager, so that it outlives the waits below even if the screen is
    // destroyed meanwhile.
    auto nakama = nakamaManager;
    if (!nakama) {
        GlobalLogger::LogError("Panel_Leaderboard : no game-server facade");
        co_return;
    }
    auto status = nakama->UpdateSelfStatus(FriendStatus::Menu);
    co_await std::move(status);
    auto prizes = nakama->GetLeaderboardRewardData();
    co_await std::move(prizes);
    if (!self) co_return;
    // Index 2 is the weekly tab. It is opened after the prize table has arrived because
    // GenerateLeaderboardItems looks the prizes up in that table while drawing.
    SwitchState(2);
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [id, data] : nakama->leaderboardRewardDataDictionary) table[id] = data;
    GlobalLogger::Log("GetLeaderboardRewardData : " + table.dump());
}

void Panel_Leaderboard::SwitchState(int32_t index) {
    PlayDialogSound("BUTTON");
    // Must run before the current references are changed below: it hides the loading sign of the
    // tab being left through currentLoadingObject.
    ClearCurrentTab();
    // From here on, StillShowing is false for reads started earlier, so they end without drawing.
    ++shownTab;
    // Tested before the converted index is used, since -1 would become a huge size_t. An unknown
    // index leaves the screen cleared and starts no read.
    const bool known = index >= 0 && index < kTabCount;
    const auto at = static_cast<size_t>(index);
    currentScrollContent = known && at < scrollContents.size() ? scrollContents[at] : nullptr;
    currentLoadingObject = known && at < loadingObjects.size() ? loadingObjects[at] : nullptr;
    if (auto* timer = currentTimer.Get()) timer->StopTimer();
    // The three podium places are shared by the tabs, so they are emptied instead of leaving the
    // old period's players visible during the read.
    for (auto* place : {rankOneItem.Get(), rankTwoItem.Get(), rankThreeItem.Get()}) {
        if (place) place->SetEmpty();
    }
    if (!known) return;
    // Tabs and periods run in opposite order: index 2 gives value 0, the weekly board, and index 0
    // gives value 2, the seasonal one.
    const auto type = static_cast<LeaderboardTypeEnum>(2 - index);
    FireAndForget(StartTask([this, type, showing = shownTab] { return Get(type, showing); }));
}

void Panel_Leaderboard::ClearCurrentTab() {
    for (auto& row : currentList) {
        if (auto* item = row.Get()) Discard(&item->GetGameObject());
    }
    currentList.clear();
    Show(currentLoadingObject, false);
    if (auto* own = currentSelfRecord.Get()) Discard(&own->GetGameObject());
    currentSelfRecord = nullptr;
}

// Reads one board and draws it. The result is kept in locals until both waits after the read are
// over, and the screen's members are used again only once self and the showing have been checked.
Task<void> Panel_Leaderboard::Get(LeaderboardTypeEnum type, uint64_t showing) {
    if (IsCloseCalled) co_return;
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    Show(currentLoadingObject, true);
    std::string expiry;
    std::optional<NakamaManager::LeaderboardRows> rows;
    if (nakama) {
        try {
            auto reading = type == LeaderboardTypeEnum::Weekly    ? nakama->ProcessWeeklyLeaderboard()
                           : type == LeaderboardTypeEnum::Monthly ? nakama->ProcessMonthlyLeaderboard()
                                                                  : nakama->ProcessSeasonalLeaderboard();
            rows = co_await std::move(reading);
            // Read after the wait, because the manager sets this text during the read. It is
            // copied into expiry since another read of the same board may change it before it is
            // shown.
            const auto& text = type == LeaderboardTypeEnum::Weekly    ? nakama->WeeklyExpireTimeString
                               : type == LeaderboardTypeEnum::Monthly ? nakama->MonthlyExpireTimeString
                                                                      : nakama->SeasonalExpireTimeString;
            expiry = text.value_or("");
        } catch (const std::exception& error) {
            // An unreadable board shows as no board.
            GlobalLogger::LogError(std::string("Panel_Leaderboard : the board could not be read: ") + error.what());
            rows.reset();
            expiry.clear();
        }
    }
    co_await Delay(kDrawDelaySeconds);
    if (!self || !StillShowing(showing)) co_return;
    auto expiryShown = ShowExpiry(type, expiry, showing);
    co_await std::move(expiryShown);
    if (!self || !StillShowing(showing)) co_return;
    // Without rows the podium stays as SwitchState emptied it, and neither list rows nor an own
    // row are made.
    if (rows) {
        GenerateLeaderboardItems(type, *rows);
        // The player's row is pinned below even when it also stands in the list or on the podium.
        // A player with no record gets a row made from the profile.
        const auto* own = nakama ? rows->Find(nakama->NakamaUserId) : nullptr;
        GenerateSelfLeaderboardItem(own ? *own : OwnRowWithoutRecord());
    }
    Show(currentLoadingObject, false);
}

Task<void> Panel_Leaderboard::ShowExpiry(LeaderboardTypeEnum type, std::string expiry, uint64_t showing) {
    auto self = WeakRef(this);
    auto* timer = currentTimer.Get();
    const auto end = DateTime::ParseIso(expiry);
    if (!timer) co_return;
    // A text that is no valid time hides the countdown and schedules no reminder.
    if (!end) {
        timer->GetGameObject().SetActive(false);
        co_return;
    }
    timer->GetGameObject().SetActive(true);
    // The countdown takes the end in local time, while the reminder below uses the instant itself.
    auto counting = timer->Setup(end->ToLocalTime());
    co_await std::move(counting);
    // Setting up the timer is another wait, so the tab may have changed; without this test a
    // reminder would be registered for a showing already left.
    if (!self || !StillShowing(showing)) co_return;
    // A period already over by the server's clock has no reminder to give.
    if (!currentTimer || currentTimer->Remaining() <= 0) co_return;
    auto notifications = ServiceLocator::TryFind<NotificationManager>();
    if (!notifications) co_return;
    const auto fire = std::chrono::system_clock::time_point(end->instant.time_since_epoch());
    switch (type) {
        case LeaderboardTypeEnum::Weekly: notifications->RegisterWeeklyLeaderboardNotification(fire); break;
        case LeaderboardTypeEnum::Monthly: notifications->RegisterMonthlyLeaderboardNotification(fire); break;
        case LeaderboardTypeEnum::Seasonal: notifications->RegisterSeasonalLeaderboardNotification(fire); break;
    }
}

void Panel_Leaderboard::GenerateLeaderboardItems(LeaderboardTypeEnum type, const NakamaManager::LeaderboardRows& rows) {
    auto* catalogue = AssetCatalogue::Current();
    const std::string self = nakamaManager ? nakamaManager->NakamaUserId : "";
    for (const auto& [userId, row] : rows) {
        const bool own = !self.empty() && userId == self;
        // Ranks 1 to 3 fill the podium and make no list row; the others become list rows in the
        // order of rows. A podium reference that is not set also gives null, and that player then
        // goes into the list.
        if (auto* place = PodiumPlace(row.Rank)) {
            place->Setup(row, CurrencyType::Coin, own);
            place->SetReward(nakamaManager ? nakamaManager->GetLeaderboardRewardDataByRank(type, row.NumRank)
                                           : std::nullopt);
            continue;
        }
        auto* parent = currentScrollContent.Get();
        GameObject* object = catalogue && parent ? catalogue->Instantiate(rowTemplate, parent) : nullptr;
        auto* item = object ? object->GetComponent<List_LeaderboardItem>() : nullptr;
        if (!item) {
            GlobalLogger::LogError("Panel_Leaderboard : the row template " + rowTemplate + " has no row");
            Discard(object);
            // The remaining rows would use the same template and parent, so the loop stops after
            // one logged error.
            return;
        }
        item->Setup(row, CurrencyType::Coin, own);
        currentList.push_back(WeakRef(item));
    }
}

void Panel_Leaderboard::GenerateSelfLeaderboardItem(const LeaderboardUserData& row) {
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = selfRecordParent.Get();
    GameObject* object = catalogue && parent ? catalogue->Instantiate(rowTemplate, parent) : nullptr;
    auto* item = object ? object->GetComponent<List_LeaderboardItem>() : nullptr;
    if (!item) {
        Discard(object);
        return;
    }
    item->Setup(row, CurrencyType::Coin, true);
    currentSelfRecord = WeakRef(item);
}

// Compares the whole text, so "10" is not taken for "1", and an empty rank belongs to no place.
LeaderBoardTop3Item* Panel_Leaderboard::PodiumPlace(const std::string& rank) const {
    if (rank == "1") return rankOneItem.Get();
    if (rank == "2") return rankTwoItem.Get();
    if (rank == "3") return rankThreeItem.Get();
    return nullptr;
}

// The rank and score texts are left empty because there is no record to take them from. Without a
// loaded profile the name falls back to the one an empty podium place uses.
LeaderboardUserData Panel_Leaderboard::OwnRowWithoutRecord() const {
    const auto profile = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    const std::string userId = nakamaManager ? nakamaManager->NakamaUserId : "";
    if (!profile) return LeaderboardUserData(userId, LeaderBoardTop3Item::kEmptyName, "", "", "", 0, "", 0);
    return LeaderboardUserData(userId, profile->ShownName(), profile->AvatarName.value_or(""),
                               profile->Frame.value_or(""), "", 0, "", 0);
}

void Panel_Leaderboard::Close() {
    if (IsCloseCalled) return;
    // Set before the rest of the closing: it makes StillShowing false for reads in progress, and a
    // second Close returns at once.
    IsCloseCalled = true;
    // Dropped so that a tab switch during closing does not start another read.
    if (auto* tabs = tripleTabManager.Get()) tabs->OnTabSwitched = nullptr;
    PlayDialogSound("BUTTON");
    Panel::Close();
}

void Panel_Leaderboard::OnEscapeButton() { Close(); }
