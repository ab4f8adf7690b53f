/*
 * Drives the tournament screen: a quest tab with its chest, a leaderboard filled over several
 * frames, a rotating banner strip and two countdowns that close the screen. OnEnabled starts the
 * banners, while Setup reads the player's state through the manager, copies it into
 * PalyerCashRewardData, opens the quest tab and starts the tournament countdown. Callbacks given
 * to the quest rows and the chest popup lead back to SetupChest, which takes the manager's newest
 * state again. Both tab setups advance boardShowing, so a leaderboard fill that was overtaken by a
 * tab change stops at its next check.
 */
#include "tournament/Panel_CashReward.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>
#include <utility>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/files/FileUtils.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/PagedScrollView.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardAddress.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/CashRewardClock.h"
#include "tournament/CashRewardLeaderboardItem.h"
#include "tournament/CashRewardQuestItem.h"
#include "tournament/CashRewardText.h"
#include "tournament/CashRewardTutorial.h"
#include "tournament/CashRewardViews.h"
#include "tournament/Popup_CashRewardChest.h"

namespace {

using CashRewardViews::Overlay;
using CashRewardViews::Show;

// A row made from `key` under `parent`; null (logged) when the template makes none.
template <typename Row>
Row* MakeRow(const std::string& key, const WeakRef<GameObject>& parent) {
    auto* catalogue = AssetCatalogue::Current();
    GameObject* object = catalogue && parent ? catalogue->Instantiate(key, parent.Get()) : nullptr;
    // A missing catalogue, parent, instance or component all end in null with the same error line,
    // so callers need just one check.
    auto* row = object ? object->GetComponent<Row>() : nullptr;
    if (!row) GlobalLogger::LogError("Panel_CashReward : the template " + key + " has no row");
    return row;
}

}  // namespace

void Panel_CashReward::OnCreated() {
    // Either service may be absent, so later uses test the pointer first.
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
#ifndef NDEBUG
    // Debug builds only: reports which fields were left unset in the template. Release builds rely
    // on the null checks at each use.
    CheckEditorFields(kTemplateKey, {{"leaderboardPlayerItem", leaderboardPlayerItem.Get() != nullptr},
                                     {"tournamentTimer", tournamentTimer.Get() != nullptr},
                                     {"chestSprites", !chestSprites.empty()},
                                     {"questTab", questTab.Get() != nullptr},
                                     {"questTimer", questTimer.Get() != nullptr},
                                     {"chestProgressSection", chestProgressSection.Get() != nullptr},
                                     {"chestClaimSection", chestClaimSection.Get() != nullptr},
                                     {"progressSlider", progressSlider.Get() != nullptr},
                                     {"questParent", questParent.Get() != nullptr},
                                     {"questChest", questChest.Get() != nullptr},
                                     {"leaderboardTab", leaderboardTab.Get() != nullptr},
                                     {"leaderboardParent", leaderboardParent.Get() != nullptr},
                                     {"topPos", topPos.Get() != nullptr},
                                     {"bottomPos", bottomPos.Get() != nullptr},
                                     {"loading", loading.Get() != nullptr},
                                     {"bannerScroll", bannerScroll.Get() != nullptr},
                                     {"bannerPageDots", bannerPageDots.size() >= 2}});
#endif
}

void Panel_CashReward::OnEnabled() {
    // Enabling can happen more than once; the flag keeps it to one page listener and one rotation
    // loop.
    if (bannersStarted) return;
    bannersStarted = true;
    SetupBanners();
    if (auto* strip = bannerScroll.Get()) {
        // Read after SetupBanners, which lowers the count to one when there is no second banner to
        // show.
        strip->pageCount = bannersCount;
        auto self = WeakRef(this);
        // Attached before the jump to page 0, so a page change raised by that jump already reaches
        // the dots and the rotation clock.
        strip->onPageChange.AddListener([self](int32_t page) {
            if (self) self->BannerScroll_onPageChange(page);
        });
    }
    // The strip lands on its first page: the rotation moves on from there.
    if (auto* strip = bannerScroll.Get()) strip->JumpToPage(0);
    FireAndForget(StartTask([this] { return RotateBanners(); }));
}

Task<void> Panel_CashReward::Setup() {
    auto self = WeakRef(this);
    // Loaded on the first Setup and kept, so opening the panel again does not ask the loader
    // twice.
    if (!questConfigScriptableObject && assetLoader) {
        questConfigScriptableObject =
            assetLoader->GetCashRewardQuestConfigScriptableObject<CashRewardQuestConfigScriptableObject>().asset;
    }
    Overlay(loading, true);
    auto nakama = nakamaManager;
    if (nakama) {
        try {
            auto reading = nakama->GetPlayerCRTournamentQuests();
            (void)co_await std::move(reading);
        } catch (const std::exception& error) {
            // The screen then shows the state held from before.
            GlobalLogger::LogError(std::string("Panel_CashReward : the quests could not be read: ") + error.what());
        }
    }
    // The panel may have been destroyed during the wait, so none of its members are used before
    // this check.
    if (!self) co_return;
    // Copies the state even when the read failed, which then is whatever the manager held before.
    // With none held, the panel keeps its own copy.
    if (nakama && nakama->PalyerCashRewardData) PalyerCashRewardData = *nakama->PalyerCashRewardData;
    Overlay(loading, false);
    SwitchTab(0);
    // Showing the quest tab starts the quest countdown, whose end closes the panel, so both
    // conditions are checked before another countdown begins.
    if (!self || IsCloseCalled) co_return;
    StartTournamentTimer(PalyerCashRewardData.TournamentEndDate - CashRewardUnixNow());
}

void Panel_CashReward::SwitchTab(int32_t tabIndex) {
    // Pressing the tab that is already open does nothing: no sound, no rebuild and no new board
    // request.
    if (tabIndex == currentTab) return;
    currentTab = tabIndex;
    PlayDialogSound("BUTTON");
    if (tabIndex == 1) {
        // The board waits for the server and so runs as a task, while the quest tab is built at
        // once from the state already held.
        FireAndForget(StartTask([this] { return SetupLeaderboardTab(); }));
    } else if (tabIndex == 0) {
        SetupQuestTab();
    }
}

void Panel_CashReward::ShowTab(bool quests) {
    Show(questTab, quests);
    Show(questTimerSection, quests);
    Show(leaderboardTab, !quests);
    if (auto* image = questTabButtonImage.Get()) image->sprite = quests ? activeTabSprite : deactiveTabSprite;
    if (auto* text = questTabButtonText.Get()) text->color = quests ? activeTabFontColor : deactiveTabFontColor;
    if (auto* image = leaderboardTabButtonImage.Get()) image->sprite = quests ? deactiveTabSprite : activeTabSprite;
    if (auto* text = leaderboardTabButtonText.Get()) text->color = quests ? deactiveTabFontColor : activeTabFontColor;
}

void Panel_CashReward::SetupQuestTab() {
    ShowTab(true);
    // A board fill still waiting sees the changed number and stops, so it does not go on working
    // behind the quest tab.
    ++boardShowing;
    StartQuetsTimer(NextQuestRefresh(PalyerCashRewardData.QuestRefreshTime) - CashRewardUnixNow());
    // The countdown's end callback closes the panel; if that has already happened, no rows are
    // built.
    if (IsCloseCalled) return;
    auto self = WeakRef(this);
    const auto& quests = PalyerCashRewardData.Quests;
    for (size_t i = 0; i < quests.size(); ++i) {
        // Rows are pooled by position, so row i shows quest i. With three rows held and five
        // quests, two are made; with two quests, the third row is hidden below.
        if (questItemInstances.size() < i + 1) {
            auto* row = MakeRow<CashRewardQuestItem>(questItem, questParent);
            // A template that yields no row would fail for the remaining quests too, so the loop
            // ends and the rows made so far stay.
            if (!row) break;
            questItemInstances.push_back(WeakRef(row));
        }
        if (auto* row = questItemInstances[i].Get()) {
            row->Setup(quests[i], questConfigScriptableObject, PalyerCashRewardData.Stage, loading,
                       [self] {
                           if (self) self->SetupChest();
                       },
                       i);
        }
    }
    // Rows of quests the state no longer holds.
    for (size_t i = quests.size(); i < questItemInstances.size(); ++i) {
        // Hidden rather than destroyed, so the row keeps its place in the pool.
        if (auto* row = questItemInstances[i].Get()) row->GetGameObject().SetActive(false);
    }
    SetupChest();
}

void Panel_CashReward::SetupChest() {
    // Runs again from the row and popup callbacks, so the copy is refreshed first: the manager's
    // state is the one that claims update.
    if (nakamaManager && nakamaManager->PalyerCashRewardData) PalyerCashRewardData = *nakamaManager->PalyerCashRewardData;
    const int32_t last = std::max(static_cast<int32_t>(chestSprites.size()) - 1, 0);
    // The number of claimed chests is also the index of the next one, held to the last sprite.
    // With five sprites, 2 claimed gives index 2 and 7 claimed gives 4. An empty sprite list gives
    // 0, which keeps the clamp's bounds in order.
    const int32_t index = std::clamp(PalyerCashRewardData.ClaimedChests, 0, last);
    const auto* config = nakamaManager && nakamaManager->cRRewardConfig ? &*nakamaManager->cRRewardConfig : nullptr;
    const auto* chests = config && config->QuestChests ? &*config->QuestChests : nullptr;
    if (!chests || static_cast<size_t>(index) >= chests->size()) {
        // No chest configured at this place: neither progress nor a claim to offer.
        GlobalLogger::LogWarning("Panel_CashReward : no chest " + std::to_string(index) + " in the chest configuration");
        Show(chestClaimSection, false);
        Show(chestProgressSection, false);
        if (auto* button = chestButton.Get()) button->SetInteractable(false);
        return;
    }
    const CRChestData& chest = (*chests)[static_cast<size_t>(index)];
    // Reaching the count exactly is enough to claim: for a chest of 10 keys, 9 show the progress
    // section and 10 the claim section.
    if (PalyerCashRewardData.Keys < chest.Key) {
        Show(chestClaimSection, false);
        Show(chestProgressSection, true);
        // The needed count is passed first and the held count second, so 4 of 10 keys is built as
        // "10/4".
        if (auto* text = chestProgressText.Get()) text->text = CashRewardText::Fraction(chest.Key, PalyerCashRewardData.Keys);
        CashRewardViews::ShowKeys(progressSlider, progressAnimationID, chest.Key, PalyerCashRewardData.Keys);
    } else {
        Show(chestClaimSection, true);
        Show(chestProgressSection, false);
    }
    // Stages count from 1 and the prize list from 0, so stage 3 reads entry 2. A stage below 1 or
    // past the list shows a prize of 0 instead of reading outside it.
    const int32_t stageSlot = PalyerCashRewardData.Stage - 1;
    const int32_t prize = stageSlot >= 0 && static_cast<size_t>(stageSlot) < chest.Crc.size()
                              ? chest.Crc[static_cast<size_t>(stageSlot)]
                              : 0;
    if (auto* presenter = questChest.Get()) presenter->SetupActive(index, prize);
    if (auto* button = chestButton.Get()) {
        // This method runs after each callback, so the earlier listener is removed; otherwise one
        // press would open a popup per refresh.
        button->onClick.RemoveAllListeners();
        button->SetInteractable(true);
        // The index is captured by value, so a press opens the chest that was on show when the
        // button was wired.
        button->onClick.AddListener([self = WeakRef(this), index] {
            if (self) self->OpenChestPopup(index);
        });
    }
}

void Panel_CashReward::OpenChestPopup(int32_t index) {
    PlayDialogSound("BUTTON");
    // Looked up again at the press rather than captured, since a later load replaces the
    // configuration as a whole.
    const auto* config = nakamaManager && nakamaManager->cRRewardConfig ? &*nakamaManager->cRRewardConfig : nullptr;
    if (!config || !config->QuestChests) return;
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_CashRewardChest>(true) : nullptr;
    if (!dialog) return;
    auto self = WeakRef(this);
    // The popup works with the state as the panel holds it now; its callback redraws the chest
    // from the manager's newer state.
    dialog->Setup(index, PalyerCashRewardData, *config->QuestChests, loading, [self] {
        if (self) self->SetupChest();
    });
}

Task<void> Panel_CashReward::SetupLeaderboardTab() {
    // The tab changes before the request goes out, so the press takes effect at once and not when
    // the server answers.
    ShowTab(false);
    auto self = WeakRef(this);
    // Each showing takes its own number. If this one is 2, going back to the quests makes it 3 and
    // reopening the board 4, so a late reply for 2 no longer matches.
    const uint64_t showing = ++boardShowing;
    auto nakama = nakamaManager;
    NakamaManager::CRLeaderboardRows rows;
    if (nakama) {
        try {
            auto reading = nakama->ProcessCRLeaderboard();
            rows = co_await std::move(reading);
        } catch (const std::exception& error) {
            // A record that does not read shows as no board.
            GlobalLogger::LogError(std::string("Panel_CashReward : the board could not be read: ") + error.what());
            // After a failure the rows are emptied explicitly, and the fill below runs with them
            // as for a board without data.
            rows = {};
        }
    }
    if (!self || showing != boardShowing) co_return;
    auto filling = SetupRecords(std::move(rows.first), std::move(rows.second));
    co_await std::move(filling);
}

Task<void> Panel_CashReward::SetupRecords(std::optional<std::vector<LeaderboardUserData>> rows,
                                          std::optional<std::vector<LeaderboardUserData>> ownRows) {
    auto self = WeakRef(this);
    const uint64_t showing = boardShowing;
    // The pinned own row stays hidden until the list is filled, because its position depends on
    // where the player's row ends up.
    Show(leaderboardPlayerItem, false);
    if (!rows) co_return;
    Overlay(loading, true);
    const bool own = ownRows && !ownRows->empty();
    std::string ownRank;
    if (own) {
        if (auto* pinned = leaderboardPlayerItem.Get()) pinned->Setup(ownRows->front(), CurrencyType::CRC, true);
        ownRank = ownRows->front().Rank;
    }
    // Cleared before the fill, so that the pinned row does not follow a pooled row that now shows
    // someone else.
    targetPos = nullptr;
    for (size_t i = 0; i < rows->size(); ++i) {
        if (i >= leaderboardItemInstances.size()) {
            auto* row = MakeRow<CashRewardLeaderboardItem>(leaderboardItem, leaderboardParent);
            if (!row) break;
            leaderboardItemInstances.push_back(WeakRef(row));
        }
        if (auto* row = leaderboardItemInstances[i].Get()) {
            row->GetGameObject().SetActive(true);
            row->Setup((*rows)[i], CurrencyType::CRC, false);
            // The player's row is found by comparing rank texts. When they are not in the list,
            // there is no target and OnLeaderboardScroll leaves the pinned row where it is.
            if (own && (*rows)[i].Rank == ownRank) targetPos = WeakRef(row->GetGameObject().GetComponent<RectTransform>());
        }
        // Spreads the work over frames. If kRowsPerFrame were 10, the pauses would follow rows 0,
        // 10 and 20.
        if (i % kRowsPerFrame == 0) {
            co_await NextFrame();
            // Checked after each pause, since the panel may be gone or another tab may have been
            // opened in the meantime.
            if (!self || showing != boardShowing) co_return;
        }
    }
    for (size_t i = rows->size(); i < leaderboardItemInstances.size(); ++i) {
        if (auto* row = leaderboardItemInstances[i].Get()) row->GetGameObject().SetActive(false);
    }
    Overlay(loading, false);
    Show(leaderboardPlayerItem, own);
    // Rows take their final positions only in layout, so two frames pass before the target's
    // position is read.
    co_await NextFrame();
    co_await NextFrame();
    if (!self || showing != boardShowing) co_return;
    OnLeaderboardScroll();
    Canvas::ForceUpdateCanvases();
}

// Lets the pinned row follow the player's row while that is between the two markers and hold at
// the nearer marker once it is scrolled out. With markers at 100 and 500, a row at 300 puts it at
// 300 and a row at 620 at 500.
void Panel_CashReward::OnLeaderboardScroll() {
    auto* target = targetPos.Get();
    auto* pinned = player.Get();
    auto* top = topPos.Get();
    auto* bottom = bottomPos.Get();
    if (!target || !pinned || !top || !bottom) return;
    // Sorting the markers' heights first meets the clamp's requirement that the low bound is not
    // above the high one.
    const float low = std::min(bottom->GetGameObject().Position().y, top->GetGameObject().Position().y);
    const float high = std::max(bottom->GetGameObject().Position().y, top->GetGameObject().Position().y);
    Vector3 at = pinned->GetGameObject().Position();
    at.y = std::clamp(target->GetGameObject().Position().y, low, high);
    pinned->GetGameObject().SetPosition(at);
}

bool Panel_CashReward::IsAllowedBannerAddress(const std::string& address) {
    return IsAllowedHttpsAddress(address, DeploymentSettings::Shared().tournamentBannerHosts);
}

int64_t Panel_CashReward::NextQuestRefresh(const DateTime& questRefreshTime) {
    // The date and clock time as read: a time with an offset is read into the phone's local
    // time, one in UTC or without a zone is taken as written. One day later, that date and clock
    // time is read as the phone's local time.
    const auto t = static_cast<std::time_t>(questRefreshTime.ToUnixSeconds());
    std::tm fields{};
    if (questRefreshTime.kind == DateTimeKind::Local) {
        localtime_r(&t, &fields);
    } else {
        gmtime_r(&t, &fields);
    }
    // The day may run past the month's end; mktime carries it over, so 31 January plus one becomes
    // 1 February.
    fields.tm_mday += 1;
    // Lets mktime decide whether daylight saving applies on the new date. The clock time is then
    // kept across a change, and the span may be 23 or 25 hours instead of 24.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}

void Panel_CashReward::SetupBanners() {
    const auto* config = nakamaManager && nakamaManager->cRRewardConfig ? &*nakamaManager->cRRewardConfig : nullptr;
    const std::string address = config && config->RewardBannerUrl ? *config->RewardBannerUrl : "";
    // An address that is missing and one that is refused both lead to a single banner; only the
    // refused one is worth a warning.
    const bool allowed = !address.empty() && IsAllowedBannerAddress(address);
    if (!address.empty() && !allowed) {
        GlobalLogger::LogWarning("Panel_CashReward : the banner address is not https on an allowed host; one banner shown");
    }
    if (!allowed) {
        Show(secondaryBanner, false);
        // With a count of one, the next page works out as page 0 again, so the rotation stays on
        // the first banner.
        bannersCount = 1;
        if (bannerPageDots.size() > 1) Show(bannerPageDots[1], false);
        return;
    }
    // The download can outlast the panel, so the callback gets a weak reference to the image alone
    // and does nothing once that is gone.
    WeakRef<Image> banner = secondaryBanner;
    FireAndForget(StartTask([banner, address] {
        return FileUtils::GetSpriteFromData(kBannerKey, kBannerWidth, kBannerHeight, address,
                                            [banner](std::shared_ptr<const Sprite> sprite) {
                                                if (auto* image = banner.Get()) image->sprite = std::move(sprite);
                                            });
    }));
}

Task<void> Panel_CashReward::RotateBanners() {
    auto self = WeakRef(this);
    // The loop ends when the panel is destroyed. The delay runs in real time, so a changed game
    // time scale does not slow it.
    while (self) {
        ScrollBanners();
        co_await DelayRealtime(kBannerCheckSeconds);
    }
}

void Panel_CashReward::ScrollBanners() {
    auto* loop = MainLoop::Current();
    // The loop only wakes to check; a page turns once more than kBannerPageSeconds have passed
    // since the last change, which can be up to about one check interval late.
    if (!loop || loop->UnscaledTime() - lastBannerScroll <= kBannerPageSeconds) return;
    // The time of the turn is not noted here but in BannerScroll_onPageChange, so a page changed
    // by hand also restarts the wait.
    if (auto* strip = bannerScroll.Get()) strip->GoToPage(nextPage);
}

void Panel_CashReward::BannerScroll_onPageChange(int32_t page) {
    for (size_t i = 0; i < bannerPageDots.size(); ++i) {
        if (auto* dot = bannerPageDots[i].Get()) dot->color = static_cast<int32_t>(i) == page ? dotOnColor : dotOffColor;
    }
    // With two banners page 0 leads to 1 and page 1 back to 0; a count of zero is kept out of the
    // modulo.
    nextPage = bannersCount > 0 ? (page + 1) % bannersCount : 0;
    if (auto* loop = MainLoop::Current()) lastBannerScroll = loop->UnscaledTime();
}

void Panel_CashReward::StartQuetsTimer(int64_t seconds) {
    auto self = WeakRef(this);
    questCountdown.Start(*this, seconds, questTimer, [self] {
        if (!self) return;
        // Copied before Close, because closing may end the panel's life and the join still needs
        // the manager.
        auto nakama = self->nakamaManager;
        self->Close();
        if (!nakama) return;
        // The new day's quests: nobody waits for the join, the home button reads what it brings.
        FireAndForget(StartOwned(CancellationToken{}, [nakama] { return nakama->JoinCashRewardTournament(); }));
    });
}

void Panel_CashReward::StartTournamentTimer(int64_t seconds) {
    auto self = WeakRef(this);
    // The end of the tournament only closes the screen; unlike the quest countdown, it starts no
    // new join.
    tournamentCountdown.Start(*this, seconds, tournamentTimer, [self] {
        if (self) self->Close();
    });
}

void Panel_CashReward::OpenPopupTutorial() { OpenCashRewardTutorial(); }

void Panel_CashReward::Close() {
    // The button, the escape key and both countdowns can all arrive here; only the first call
    // acts, so the sound plays once.
    if (IsCloseCalled) return;
    // Set before the countdowns stop and the base class closes, so a call made from within either
    // returns at once. Setup and SetupQuestTab read it to stop early.
    IsCloseCalled = true;
    questCountdown.Stop();
    tournamentCountdown.Stop();
    PlayDialogSound("BUTTON");
    Panel::Close();
}

void Panel_CashReward::OnEscapeButton() { Close(); }
