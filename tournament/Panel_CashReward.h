#pragma once
// The cash-reward tournament screen: a strip of banners that moves on by itself and a countdown
// to the tournament's end above two tabs. The quests tab lists the player's quests, the key
// progress toward the current chest (or its claim) and a countdown to the quests' refresh; the
// board tab fills the top of the tournament's board a few rows a frame, with prizes beside ranks
// 1 to 10 and the player's own row pinned on screen. The end of either countdown closes the
// screen; the quests' refresh also joins the tournament again for the new quests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "framework/core/Panel.h"
#include "progression/LeaderboardUserData.h"
#include "tournament/CashRewardCountdown.h"
#include "tournament/CashRewardQuestConfigScriptableObject.h"
#include "tournament/PlayerCashRewardData.h"

class AssetLoader;
class Button;
class CashRewardChestPresenter;
class CashRewardLeaderboardItem;
class CashRewardQuestItem;
class GameObject;
class Image;
class LoadingAnimation;
class NakamaManager;
class PagedScrollView;
class RectTransform;
class Slider;
class Sprite;
class Text;

class Panel_CashReward : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_CashReward";
    static constexpr double kBannerCheckSeconds = 5.2;
    static constexpr double kBannerPageSeconds = 5;
    static constexpr double kSliderSeconds = 0.2;
    static constexpr int kRowsPerFrame = 5;
    static inline const std::string kBannerKey = "cash_reward_banner";
    static constexpr float kBannerWidth = 1137, kBannerHeight = 597;

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<const CashRewardQuestConfigScriptableObject> questConfigScriptableObject;
    PlayerCashRewardData PalyerCashRewardData;

    // Editor-set.
    std::string leaderboardItem = "CashRewardLeaderboardItem";  // template of a board row
    WeakRef<CashRewardLeaderboardItem> leaderboardPlayerItem;
    std::vector<WeakRef<CashRewardLeaderboardItem>> leaderboardItemInstances;
    std::string questItem = "CashRewardQuestItem";  // template of a quest row
    std::vector<WeakRef<CashRewardQuestItem>> questItemInstances;
    WeakRef<Text> tournamentTimer;
    std::shared_ptr<const Sprite> activeTabSprite;
    std::shared_ptr<const Sprite> deactiveTabSprite;
    std::vector<std::shared_ptr<const Sprite>> chestSprites;
    Color activeTabFontColor;
    Color deactiveTabFontColor;
    WeakRef<GameObject> questTab;
    WeakRef<Image> questTabButtonImage;
    WeakRef<Text> questTabButtonText;
    WeakRef<Text> questTimer;
    WeakRef<GameObject> questTimerSection;
    WeakRef<GameObject> chestProgressSection;
    WeakRef<GameObject> chestClaimSection;
    WeakRef<Slider> progressSlider;
    WeakRef<Text> chestProgressText;
    WeakRef<GameObject> questParent;
    WeakRef<Button> chestButton;
    WeakRef<CashRewardChestPresenter> questChest;
    WeakRef<GameObject> leaderboardTab;
    WeakRef<GameObject> leaderboardParent;
    WeakRef<RectTransform> topPos;
    WeakRef<RectTransform> bottomPos;
    WeakRef<RectTransform> player;
    WeakRef<Image> leaderboardTabButtonImage;
    WeakRef<Text> leaderboardTabButtonText;
    WeakRef<LoadingAnimation> loading;
    WeakRef<RectTransform> targetPos;
    WeakRef<Image> mainBanner;
    WeakRef<Image> secondaryBanner;
    WeakRef<PagedScrollView> bannerScroll;
    int32_t bannersCount = 3;
    std::vector<WeakRef<Image>> bannerPageDots;
    Color dotOnColor;
    Color dotOffColor;

    int32_t currentTab = -1;
    Tween progressAnimationID;  // the running slider tween, none when inactive
    double lastBannerScroll = 0;  // real seconds of the loop at the last page change
    int32_t nextPage = 0;

    [[nodiscard]] Task<void> Setup();
    void SwitchTab(int32_t tabIndex);
    void SetupQuestTab();
    [[nodiscard]] Task<void> SetupLeaderboardTab();
    void SetupChest();
    // Opens the chest dialog over the screen on chest `index`.
    void OpenChestPopup(int32_t index);
    [[nodiscard]] Task<void> SetupRecords(std::optional<std::vector<LeaderboardUserData>> rows,
                                          std::optional<std::vector<LeaderboardUserData>> ownRows);
    void OnLeaderboardScroll();
    void SetupBanners();
    void ScrollBanners();
    void BannerScroll_onPageChange(int32_t page);
    void StartQuetsTimer(int64_t seconds);
    void StartTournamentTimer(int64_t seconds);
    void OpenPopupTutorial();
    void Close() override;
    void OnEscapeButton() override;

    // Whether a banner may be downloaded from `address`: https on a host the build allows.
    [[nodiscard]] static bool IsAllowedBannerAddress(const std::string& address);
    // The moment of the next quest refresh: the refresh time's date and clock time plus one day,
    // read as the phone's local time (Unix seconds).
    [[nodiscard]] static int64_t NextQuestRefresh(const DateTime& questRefreshTime);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    [[nodiscard]] Task<void> RotateBanners();
    void ShowTab(bool quests);

    CashRewardCountdown questCountdown;
    CashRewardCountdown tournamentCountdown;
    bool bannersStarted = false;
    uint64_t boardShowing = 0;  // counts the board tabs shown; a fill started for an older one stops
};
