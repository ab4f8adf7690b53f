#pragma once
// The main screen: the top bar (the player's cosmetics, level, XP bar, coins, gems and the
// server's notice), five tabs (0 group, 1 friends, 2 home, 3 inventory, 4 shop) of which the
// home tab holds the two game buttons and the arena section, and the ways to the settings, the
// leaderboards, the inbox and the own profile.
//
// Online, Setup reads the server data, lights the red dots, listens to six events and opens the
// dialogs that wait for the player; offline (SetupOffline, or Setup in the offline state) it
// reads nothing and every online-only button opens the no-internet dialog instead.
// Its set-up steps are in Panel_Main.cpp, the tabs and the back rules in Panel_MainTabs.cpp,
// the red dots, events and opening dialogs in Panel_MainAlerts.cpp, the diagnostics in
// Panel_MainDiagnostics.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "economy/InventoryItemType.h"
#include "framework/NetworkInterfaceView.h"
#include "framework/Panel.h"

class AnimationFriendPage;
class AnimationTopSection;
class GameObject;
class TabManager;
struct ChannelMessage;
struct Notification;
struct PartyInviteData;
struct NakamaUserData;
struct Wallet;

class Panel_Main : public Panel {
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
    WeakRef<GameObject> selectGameGO;
    WeakRef<Button> onlineBtn, offlineBtn;
    WeakRef<GameObject> arenaSectionGO;
    WeakRef<Button> arenaBackBtn;
    WeakRef<GameObject> tabButtonsGO;
    WeakRef<GameObject> friendTabButtonAlertGameObject;
    WeakRef<GameObject> groupTabButtonAlertGameObject;
    WeakRef<GameObject> inventoryPage, groupPage;
    WeakRef<AnimationTopSection> animationTopSection;
    WeakRef<AnimationFriendPage> animationFriendPage;

    // ---- set-up and top bar
    // Owned by the screen: a screen destroyed while a step waits drops the rest.
    [[nodiscard]] Task<void> Setup();
    // Awaitable for the connection-failed dialog's offline choice; it completes at once.
    [[nodiscard]] Task<void> SetupOffline();
    void onUpdateWallet(const std::shared_ptr<Wallet>& wallet);
    void onSelfNakamaUserDataUpdated();
    [[nodiscard]] Task<void> OnInspectProfile();
    void CloseSocket();

    // ---- tabs and navigation
    void SwitchTabs(int index);
    // The inventory tab on the sub-tab of a cosmetic kind; not gated by the client state.
    void InventorySwitchTabs(InventoryItemType type);
    void OpenShopButtonClick_WithoutBack();
    void OpenGroupPageButtonClick_WithoutBack();
    void BackButtonClick();
    void BackButton();
    void OnEscapeButton() override;
    [[nodiscard]] bool ArenaSectionOpen() const;
    [[nodiscard]] int CurrentTab() const;

    // ---- red dots, events and opening dialogs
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
