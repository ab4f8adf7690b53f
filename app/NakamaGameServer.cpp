#include "app/NakamaGameServer.h"

#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

std::shared_ptr<IGameServer> NakamaGameServer::FindRegistered() {
    auto facade = ServiceLocator::TryFind<NakamaManager>();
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
    return {nakama, &found->second};
}

std::shared_ptr<const IGameServer::LevelTable> NakamaGameServer::LevelXPTable() const {
    auto nakama = facade.lock();
    if (!nakama) return nullptr;
    return {nakama, &nakama->levelXPDictionary};
}

Task<void> NakamaGameServer::UpdateSelfStatus(FriendStatus status) {
    auto nakama = facade.lock();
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
