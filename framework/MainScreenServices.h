#pragma once
// What the main screen reads of the game-server facade and the dialogs of later subsystems it
// opens. Both belong to folders above framework core, so the composition root fills these in
// (app/MainScreenWiring.cpp); a call left empty is a feature this build does not have yet: an
// awaited step completes at once, a read answers nothing, a dialog logs and stays shut.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/InventoryItemType.h"
#include "engine/Task.h"
#include "social/FriendStatus.h"

struct NakamaUserData;
struct Wallet;

struct MainScreenServices {
    // ---- the facade (NakamaManager)
    std::function<Task<void>()> getServerTime;
    std::function<Task<void>(FriendStatus)> updateSelfStatus;
    std::function<Task<void>()> closeParty;
    // Reloads the account, the profile and the wallet and raises WalletUpdated and
    // SelfNakamaUserDataUpdated.
    std::function<Task<void>()> getSelfNakamaUserData;
    std::function<std::shared_ptr<const NakamaUserData>()> selfNakamaUserData;
    std::function<std::shared_ptr<Wallet>()> wallet;
    std::function<std::string()> alertMessage;
    std::function<std::string()> nakamaUserId;
    std::function<bool()> isConnected;

    // ---- what the red dots read
    std::function<Task<void>()> revalidateNotifications;
    std::function<Task<void>(int)> getListOfNotifications;
    // The senders' user ids of the received friend requests, in the list's order.
    std::function<Task<std::vector<std::string>>(int)> getFriendRequestSenders;
    std::function<std::string()> lastSeenFriendRequestNotificationUserID;
    // One mutual friend, in the friend dictionary's order, with the stored direct-chat record.
    struct FriendChat {
        std::string userId;
        std::optional<std::string> channelId;  // none without a stored record
        std::string lastSeenMessageId;
    };
    std::function<std::vector<FriendChat>()> mutualFriendChats;
    std::function<std::string()> mutualFriendsJson;
    // The id of the newest message of the channel; none when it has none.
    std::function<Task<std::optional<std::string>>(std::string)> fetchLastMessageId;
    std::function<Task<bool>()> checkForNotSeenGroupChatChannelMessage;
    std::function<bool()> hasGroup;

    // ---- what the opening dialogs read
    std::function<int()> publicAnnouncementCount;
    std::function<int()> personalAnnouncementCount;
    std::function<int()> specialAnnouncementCount;
    // Daily-login records are set and a streak or days-active reward can be claimed.
    std::function<bool()> dailyLoginRewardEligible;

    // ---- dialogs and screens of later subsystems, each set up as its owner says
    std::function<void()> openSuggestEmail;
    std::function<void(std::function<void()> closeAction)> openNotifications;
    std::function<Task<void>()> openLeaderboard;
    std::function<void()> openEnterReferralCode;
    std::function<void()> openDeveloperAnnouncements;  // scopes Special, Personal, Public; mode Auto
    std::function<void()> openDailyLoginReward;        // force to claim
    std::function<bool()> dailyLoginRewardIsUp;
    std::function<void()> openNewUserTutorial;
    std::function<void()> updateReferralButton;

    // ---- the pages of later subsystems
    std::function<void(InventoryItemType)> inventoryPageSwitchTabs;  // the inventory's sub-tab of a kind
    std::function<void(bool force)> groupPageSetup;                  // forced: set up again even if done

    [[nodiscard]] static MainScreenServices& Shared();
};
