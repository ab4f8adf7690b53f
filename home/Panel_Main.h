#pragma once
// The main screen: the top bar (the player's cosmetics, level, XP bar, coins, gems and the
// server's notice), five tabs (0 group, 1 friends, 2 home, 3 inventory, 4 shop) of which the
// home tab holds the two game buttons and the arena section, and the ways to the settings, the
// leaderboards, the inbox and the own profile.
//
// Online, Setup reads the server data, lights the red dots, listens to six events and opens the
// dialogs that wait for the player; offline (SetupOffline, or Setup in the offline state) it
// reads nothing and every online-only button opens the no-internet dialog instead.
// It sits above every feature (home/) and calls the game-server facade and the features' screens
// and dialogs directly; the features reach it through the coordinator (MainScreenPanel).
// Its set-up steps are in Panel_Main.cpp, the tabs and the back rules in Panel_MainTabs.cpp,
// the red dots, events and opening dialogs in Panel_MainAlerts.cpp, the diagnostics in
// Panel_MainDiagnostics.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "economy/InventoryItemType.h"
#include "home/NetworkInterfaceView.h"
#include "framework/core/MainScreenPanel.h"

class AnimationFriendPage;
class AnimationTopSection;
class GameObject;
class GroupPage;
class ReferralButton;
class TabManager;
struct ChannelMessage;
struct Notification;
struct PartyInviteData;
struct NakamaUserData;
struct Wallet;

class Panel_Main final : public MainScreenPanel {
public:
    static constexpr const char* kTemplateKey = "Panel_Main";
    static constexpr int kGroupTab = 0, kFriendsTab = 1, kHomeTab = 2, kInventoryTab = 3, kShopTab = 4;
    static constexpr double kWalletLockSeconds = 2;
    static constexpr double kEscapeDelaySeconds = 0.5;

    // Editor-set.
    WeakRef<TabManager> tabManager;
    WeakRef<Text> gemAmountText, coinAmountText;
    WeakRef<Button> gemAmountButton, coinAmountButton;
    WeakRef<Slider> xpSlider;
    WeakRef<Text> xpSliderText;
    WeakRef<Button> xpButton;
    WeakRef<Image> avatarImage, frameImage, bannerImage, logoImage;
    WeakRef<Text> serverNotificationText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Text> nameText;  // the player's display name beside the avatar
    WeakRef<Button> avatarBtn, notificationButton, settingButton, leaderboardButton;
    WeakRef<GameObject> notificationAlertMarkGameObject;
    WeakRef<ReferralButton> referralButton;  // the inviter's way to the referral dialog
    WeakRef<GameObject> selectGameGO;
    WeakRef<Button> onlineBtn, offlineBtn;
    WeakRef<GameObject> arenaSectionGO;
    WeakRef<Button> arenaBackBtn;
    WeakRef<GameObject> tabButtonsGO;
    WeakRef<GameObject> friendTabButtonAlertGameObject;
    WeakRef<GameObject> groupTabButtonAlertGameObject;
    WeakRef<GameObject> inventoryPage, groupPage, shopPage;
    WeakRef<AnimationTopSection> animationTopSection;
    WeakRef<AnimationFriendPage> animationFriendPage;

    // ---- set-up and top bar
    // Owned by the screen: a screen destroyed while a step waits drops the rest. A server step
    // that fails is logged and the set-up goes on with what the facade holds.
    [[nodiscard]] Task<void> Setup() override;
    // Awaitable for the connection-failed dialog's offline choice; it completes at once.
    [[nodiscard]] Task<void> SetupOffline() override;
    void onUpdateWallet(const std::shared_ptr<Wallet>& wallet);
    void onSelfNakamaUserDataUpdated();
    [[nodiscard]] Task<void> OnInspectProfile();
    void CloseSocket();

    // ---- tabs and navigation
    void SwitchTabs(int index);
    // The inventory tab on the sub-tab of a cosmetic kind; not gated by the client state.
    void InventorySwitchTabs(InventoryItemType type) override;
    void OpenShopButtonClick_WithoutBack();
    void OpenGroupPageButtonClick_WithoutBack();
    // Shop and group as their two calls above; any other tab as a tap on it (SwitchTabs).
    void LandOn(MainScreenTab tab) override;
    void StartFriendTabAlertCheck() override { StartCheck(&Panel_Main::InitFriendAlertGameObject); }
    void BackButtonClick();
    void BackButton() override;
    void OnEscapeButton() override;
    [[nodiscard]] bool ArenaSectionOpen() const;
    [[nodiscard]] int CurrentTab() const;
    // The group tab's page component; none without the page.
    [[nodiscard]] GroupPage* GroupTabPage() const;

    // ---- red dots, events and opening dialogs
    // One mutual friend, in the friend dictionary's order, with its stored direct-chat record.
    struct FriendChat {
        std::string userId;
        std::optional<std::string> channelId;  // none without a stored record
        std::string lastSeenMessageId;
    };
    // Whether a friend's newest direct message (`fetchLastMessageId` of its channel: none when
    // the channel has none) is not the one last seen. Friends without a record are skipped; the
    // first unseen one ends the walk.
    template <typename Fetch>
    [[nodiscard]] static Task<bool> AnyUnseenDirectMessage(std::vector<FriendChat> chats, Fetch fetchLastMessageId);
    // The notification dot: the newest received friend request is not the one the inbox saw last.
    [[nodiscard]] static bool NotificationDotLit(const std::vector<std::string>& requestSenders,
                                                 const std::string& lastSeenSender);
    [[nodiscard]] Task<void> CheckForAnyNotSeenNotification();
    [[nodiscard]] Task<void> InitFriendAlertGameObject();
    void SetFriendTapAlertActive(bool active);
    [[nodiscard]] Task<void> CheckGroupChatLastSeenMessageID();
    void OnNotificationButtonClick();
    void OnReceivePartyInvite(const PartyInviteData& invite);
    void OnReceivedNewFriendRequestNotification(const NakamaUserData& sender);
    void OnReceivedReferralInvitedNotification(const Notification& notification);
    void OnReceivedChannelMessage(const ChannelMessage& message);
    void CheckShowPopupEnterReferralCode();
    void CheckDeveloperAnnouncement();
    void CheckDailyLoginReward();
    void CheckFirstGameWasLooser();
    // A player without a display name (a new account) chooses one before anything else.
    void CheckFreeProfileName();

    // ---- network diagnostics: nothing in the game calls them
    std::vector<NetworkInterfaceView> networkInterfaceViewList;
    std::vector<SystemNetworkInterface> networkInterfaceList;
    // Lists the system's interfaces and logs the first one that is up with its first address.
    void LoadNetInterfaces();
    // The public address that the lookup service at ipAddressServiceUrl sees, read from its
    // short HTML reply; "InValid" on any failure.
    [[nodiscard]] static Task<std::string> GetIPAddress();
    static inline std::string ipAddressServiceUrl;  // none is set in this build
    static constexpr double kIpAddressTimeoutSeconds = 10;

    int setupCount = 0;  // how many times Setup ran, for the navigation's checks

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The wiring of a button: code-added listeners go, `action` comes; the template's stay.
    static void Wire(const WeakRef<Button>& button, std::function<void()> action);
    void WireOffline();
    void OpenNoInternet();
    void OnWalletButton();
public:
    // The settings dialog over the top dialog, in its main-screen form; the offline options in
    // place of the top dialog. Wired by the layout.
    void OnSettingButton();
    void OnOfflineButton();

private:
    void OnOnlineButton();
    [[nodiscard]] Task<void> OnLeaderboardButton();
    void OpenSuggestEmail();
    [[nodiscard]] Task<void> LoadCosmetics(std::shared_ptr<const NakamaUserData> profile);
    void ShowLevel(const NakamaUserData& profile);
    void ShowXp(const NakamaUserData& profile);
    void Subscribe();
    void Unsubscribe();
    // A check started without waiting for it: owned by the screen, an error ends it with a log.
    void StartCheck(Task<void> (Panel_Main::*check)());

    [[nodiscard]] Task<void> RunSetup();

    bool subscribed = false;
    uint64_t partyListener = 0;
};

template <typename Fetch>
Task<bool> Panel_Main::AnyUnseenDirectMessage(std::vector<FriendChat> chats, Fetch fetchLastMessageId) {
    for (const auto& chat : chats) {
        if (!chat.channelId) continue;
        auto last = co_await fetchLastMessageId(*chat.channelId);
        if (last && *last != chat.lastSeenMessageId) co_return true;
    }
    co_return false;
}
