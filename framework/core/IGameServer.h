#pragma once
// What framework core reads of the game-server facade and asks of it. The facade
// (NakamaManager) belongs to a later subsystem, so core never includes it: the start-up wiring
// installs the finder, which answers with the registered facade behind this interface.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/OfflineGameBotIntelligenceData.h"
#include "economy/EconomyCategoryType.h"
#include "economy/StoreItem.h"
#include "engine/Task.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "server/VirtualCurrency.h"
#include "social/FriendStatus.h"

class NakamaManager;
struct NakamaUserData;
struct Wallet;

class IGameServer {
public:
    // Level to (XP at that level, XP at the next level).
    using LevelTable = std::map<int32_t, std::pair<int64_t, int64_t>>;
    using Finder = std::function<std::shared_ptr<IGameServer>()>;

    virtual ~IGameServer() = default;

    // The facade itself, for holders that keep it; none once it is gone.
    [[nodiscard]] virtual std::shared_ptr<NakamaManager> Facade() const = 0;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    // The signed-in player's profile; none until the login read the account.
    [[nodiscard]] virtual std::shared_ptr<const NakamaUserData> SelfUserData() const = 0;
    // The player's balances as last reported; none without a facade.
    [[nodiscard]] virtual std::shared_ptr<const Wallet> SelfWallet() const = 0;
    [[nodiscard]] virtual std::string DeepLinkBaseUrl() const = 0;
    // The server's store list of the category; none when it is not loaded. The list and the
    // table keep the facade alive while they are held.
    [[nodiscard]] virtual std::shared_ptr<const StoreList> FindStoreList(EconomyCategoryType category) const = 0;
    [[nodiscard]] virtual std::shared_ptr<const LevelTable> LevelXPTable() const = 0;
    // The player's own presence, as NakamaManager.UpdateSelfStatus sends it.
    [[nodiscard]] virtual Task<void> UpdateSelfStatus(FriendStatus status) = 0;
    // ---- Developer announcements
    [[nodiscard]] virtual DeveloperAnnouncementCollections DeveloperAnnouncements() const = 0;
    // The ids the player has seen (read from their file), and adding to them.
    [[nodiscard]] virtual std::vector<std::string> SeenDeveloperAnnouncements() = 0;
    virtual void AddSeenDeveloperAnnouncements(const std::vector<std::string>& ids) = 0;
    // Deletes the server notification that carried a personal announcement; nobody waits.
    virtual void DeleteNotificationId(const std::string& id) = 0;
    struct GiftCodeResult {
        bool success = false;
        int32_t status = 0;  // 200 redeemed, 403 already redeemed
        std::vector<VirtualCurrency> rewards;
    };
    // Redeems a gift code; a failed call ends with an error.
    [[nodiscard]] virtual Task<GiftCodeResult> RedeemGiftCode(std::string code) = 0;
    // Reads the player's profile and then the owned cosmetics again; nobody waits.
    virtual void ReloadSelfData() = 0;

    // The connectivity probe's verdict (NakamaManager.TryRefreshConnection).
    virtual void TryRefreshConnection(bool internetAvailable) = 0;
    // Starts closing the real-time socket (NakamaManager.CloseSocket); not awaited.
    virtual void CloseSocket() = 0;
    // The bot strengths of the game configuration; none until it has been read.
    [[nodiscard]] virtual std::optional<OfflineGameBotIntelligenceData> BotIntelligenceData() const = 0;

    // The facade of the service registry now; none without one (or before the wiring ran).
    [[nodiscard]] static std::shared_ptr<IGameServer> Find();
    // Set once by the start-up wiring; an empty finder finds nothing.
    static void InstallFinder(Finder finder);
};
