#pragma once
// The coin leaderboards: three tabs (seasonal, monthly, weekly; the weekly one first), each
// showing ranks 1 to 3 on the podium with their prizes, the other rows in its list, the player's
// own row pinned below and the countdown to the end of the period. Each tab shown reads its
// board again and schedules the period's reminder.
//
// A read belongs to the showing of the tab it was started for: when the player has switched tabs
// or closed the screen by the time it ends, it draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Panel.h"
#include "progression/LeaderboardTypeEnum.h"
#include "progression/LeaderboardUserData.h"
#include "server/NakamaManager.h"

class GameObject;
class LeaderBoardTimer;
class LeaderBoardTop3Item;
class List_LeaderboardItem;
class TripleTabManager;

class Panel_Leaderboard : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Leaderboard";

    // Editor-set.
    std::string rowTemplate = "List_LeaderboardItem";
    WeakRef<TripleTabManager> tripleTabManager;
    std::vector<WeakRef<GameObject>> scrollContents;  // per tab index
    std::vector<WeakRef<GameObject>> loadingObjects;
    WeakRef<GameObject> selfRecordParent;
    WeakRef<LeaderBoardTimer> currentTimer;
    WeakRef<LeaderBoardTop3Item> rankOneItem;
    WeakRef<LeaderBoardTop3Item> rankTwoItem;
    WeakRef<LeaderBoardTop3Item> rankThreeItem;

    std::shared_ptr<NakamaManager> nakamaManager;
    WeakRef<GameObject> currentScrollContent;
    WeakRef<GameObject> currentLoadingObject;
    std::vector<WeakRef<List_LeaderboardItem>> currentList;
    WeakRef<List_LeaderboardItem> currentSelfRecord;

    // Awaitable; the player's status, the prize table, then the weekly board. A failed status or
    // prize table ends it with that error before any tab is shown.
    [[nodiscard]] Task<void> Setup();
    void SwitchState(int32_t index);
    void ClearCurrentTab();
    void GenerateLeaderboardItems(LeaderboardTypeEnum type, const NakamaManager::LeaderboardRows& rows);
    void GenerateSelfLeaderboardItem(const LeaderboardUserData& row);

    void Close() override;
    void OnEscapeButton() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    // Reads the board of `type` for the showing `showing` of a tab.
    [[nodiscard]] Task<void> Get(LeaderboardTypeEnum type, uint64_t showing);
    [[nodiscard]] Task<void> ShowExpiry(LeaderboardTypeEnum type, std::string expiry, uint64_t showing);
    [[nodiscard]] bool StillShowing(uint64_t showing) const { return !IsCloseCalled && showing == shownTab; }
    [[nodiscard]] LeaderBoardTop3Item* PodiumPlace(const std::string& rank) const;
    [[nodiscard]] LeaderboardUserData OwnRowWithoutRecord() const;

    uint64_t shownTab = 0;  // counts the tabs shown; a read started for an older one is dropped
};
