#pragma once
// The game-server facade as framework core sees it: NakamaManager behind IGameServer. Holds the
// facade weakly, so a reader kept past a reset does not keep the old facade alive.
#include <memory>

#include "framework/core/IGameServer.h"

class NakamaGameServer final : public IGameServer {
public:
    explicit NakamaGameServer(const std::shared_ptr<NakamaManager>& facade) : facade(facade) {}

    // The registered NakamaManager, or none.
    [[nodiscard]] static std::shared_ptr<IGameServer> FindRegistered();

    [[nodiscard]] std::shared_ptr<NakamaManager> Facade() const override { return facade.lock(); }
    [[nodiscard]] bool IsConnected() const override;
    void CloseSocket() override;
    [[nodiscard]] std::shared_ptr<const NakamaUserData> SelfUserData() const override;
    [[nodiscard]] std::shared_ptr<const Wallet> SelfWallet() const override;
    [[nodiscard]] std::string DeepLinkBaseUrl() const override;
    [[nodiscard]] std::shared_ptr<const StoreList> FindStoreList(EconomyCategoryType category) const override;
    [[nodiscard]] std::shared_ptr<const LevelTable> LevelXPTable() const override;
    [[nodiscard]] Task<void> UpdateSelfStatus(FriendStatus status) override;
    void TryRefreshConnection(bool internetAvailable) override;
    [[nodiscard]] std::optional<OfflineGameBotIntelligenceData> BotIntelligenceData() const override;
    [[nodiscard]] DeveloperAnnouncementCollections DeveloperAnnouncements() const override;
    [[nodiscard]] std::vector<std::string> SeenDeveloperAnnouncements() override;
    void AddSeenDeveloperAnnouncements(const std::vector<std::string>& ids) override;
    void DeleteNotificationId(const std::string& id) override;
    [[nodiscard]] Task<GiftCodeResult> RedeemGiftCode(std::string code) override;
    void ReloadSelfData() override;

private:
    std::weak_ptr<NakamaManager> facade;
};
