/*
 * Forwards IGameServer calls to NakamaManager, locking the weak pointer afresh for each one and
 * caching nothing. Once the manager is gone, reads give null, false or empty values and commands
 * do nothing; RedeemGiftCode throws instead. Deleting a notification and redeeming a code drop
 * their strong reference before they wait on the server, so a slow reply does not make them hold a
 * replaced manager.
 */
#include "app/NakamaGameServer.h"

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

std::shared_ptr<IGameServer> NakamaGameServer::FindRegistered() {
    auto facade = ServiceLocator::TryFind<NakamaManager>();
    // Each call makes a new adapter, so two results can be different objects over the same
    // manager; do not compare the pointers.
    return facade ? std::make_shared<NakamaGameServer>(facade) : nullptr;
}

bool NakamaGameServer::IsConnected() const {
    auto nakama = facade.lock();
    return nakama && nakama->IsConnected;
}

void NakamaGameServer::CloseSocket() {
    if (auto nakama = facade.lock()) nakama->CloseSocket();
}

std::shared_ptr<const NakamaUserData> NakamaGameServer::SelfUserData() const {
    auto nakama = facade.lock();
    return nakama ? nakama->selfNakamaUserData : nullptr;
}

std::shared_ptr<const Wallet> NakamaGameServer::SelfWallet() const {
    auto nakama = facade.lock();
    return nakama ? nakama->Wallet : nullptr;
}

std::string NakamaGameServer::DeepLinkBaseUrl() const {
    auto nakama = facade.lock();
    return nakama ? nakama->DeepLinkBaseUrl : std::string{};
}

std::shared_ptr<const StoreList> NakamaGameServer::FindStoreList(EconomyCategoryType category) const {
    auto nakama = facade.lock();
    if (!nakama) return nullptr;
    auto found = nakama->economyDictionary.find(category);
    if (found == nakama->economyDictionary.end()) return nullptr;
    // Points at the map's entry but shares ownership of the manager, so the entry's storage cannot
    // go with the manager while a caller reads it. Holding the result therefore keeps the whole
    // manager alive: use it briefly.
    return {nakama, &found->second};
}

std::shared_ptr<const IGameServer::LevelTable> NakamaGameServer::LevelXPTable() const {
    auto nakama = facade.lock();
    if (!nakama) return nullptr;
    // Shares ownership as in FindStoreList. Null means there is no manager; an empty table still
    // gives a valid pointer.
    return {nakama, &nakama->levelXPDictionary};
}

Task<void> NakamaGameServer::UpdateSelfStatus(FriendStatus status) {
    auto nakama = facade.lock();
    // A finished task, so callers can await the result without a test of their own.
    if (!nakama) return CompletedTask();
    return nakama->UpdateSelfStatus(status);
}

void NakamaGameServer::TryRefreshConnection(bool internetAvailable) {
    if (auto nakama = facade.lock()) nakama->TryRefreshConnection(internetAvailable);
}

std::optional<OfflineGameBotIntelligenceData> NakamaGameServer::BotIntelligenceData() const {
    auto nakama = facade.lock();
    return nakama ? nakama->BotIntelligenceData : std::nullopt;
}

DeveloperAnnouncementCollections NakamaGameServer::DeveloperAnnouncements() const {
    auto nakama = facade.lock();
    return nakama ? nakama->DeveloperAnnouncementCollectionsNow() : DeveloperAnnouncementCollections{};
}

std::vector<std::string> NakamaGameServer::SeenDeveloperAnnouncements() {
    auto nakama = facade.lock();
    return nakama ? nakama->SeenDeveloperAnnouncements() : std::vector<std::string>{};
}

void NakamaGameServer::AddSeenDeveloperAnnouncements(const std::vector<std::string>& ids) {
    // NakamaManager uses one name both ways: with ids it adds, without arguments it reads.
    if (auto nakama = facade.lock()) nakama->SeenDeveloperAnnouncements(ids);
}

namespace {

// Takes both arguments by value: nobody awaits this task, and it can outlast the caller's string.
Task<void> DeleteNotification(std::shared_ptr<NakamaManager> nakama, std::string id) {
    if (!nakama->client || !nakama->session) co_return;
    auto living = nakama->LiveSession();
    // From here on the login holds the client and session that the request needs.
    nakama.reset();
    const NakamaManager::LiveLogin login = co_await std::move(living);
    // Copies the id, because the warning below still needs it after the list is moved away.
    NakamaClient::Ids ids{id};
    auto deleting = login.client->DeleteNotifications(login.session, std::move(ids));
    auto result = co_await std::move(deleting);
    if (!result.ok()) GlobalLogger::LogWarning("notification " + id + " not deleted: " + result.error.ToString());
}

Task<void> ReloadSelf(std::weak_ptr<NakamaManager> weak) {
    // Locks once per step, so the wallet is not asked for if the manager went away during the
    // first request.
    if (auto nakama = weak.lock()) (void)co_await nakama->GetSelfNakamaUserData();
    if (auto nakama = weak.lock()) co_await nakama->GetInventoryWallet();
}

}  // namespace

void NakamaGameServer::DeleteNotificationId(const std::string& id) {
    if (auto nakama = facade.lock()) FireAndForget(DeleteNotification(nakama, id));
}

Task<IGameServer::GiftCodeResult> NakamaGameServer::RedeemGiftCode(std::string code) {
    auto nakama = facade.lock();
    // Callers must be ready for this exception: a missing manager is not reported through the
    // result's status.
    if (!nakama) throw std::runtime_error("RedeemGiftCode: no NakamaManager");
    auto redeeming = nakama->RedeemGiftCode(std::move(code));
    nakama.reset();
    GiftCodeRedemption redeemed = co_await std::move(redeeming);
    GiftCodeResult result;
    result.success = redeemed.success;
    result.status = redeemed.status;
    // Without rewards in the reply, the result keeps its default ones; success and status are
    // passed on either way.
    if (redeemed.rewards) result.rewards = std::move(*redeemed.rewards);
    co_return result;
}

void NakamaGameServer::ReloadSelfData() { FireAndForget(ReloadSelf(facade)); }
