#include "app/NakamaGameServer.h"

#include <nlohmann/json.hpp>

#include "framework/GlobalLogger.h"
#include "framework/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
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

DeveloperAnnouncementCollections NakamaGameServer::DeveloperAnnouncements() const {
    auto nakama = facade.lock();
    return nakama ? nakama->DeveloperAnnouncementCollectionsNow() : DeveloperAnnouncementCollections{};
}

std::vector<std::string> NakamaGameServer::SeenDeveloperAnnouncements() {
    auto nakama = facade.lock();
    return nakama ? nakama->SeenDeveloperAnnouncements() : std::vector<std::string>{};
}

void NakamaGameServer::AddSeenDeveloperAnnouncements(const std::vector<std::string>& ids) {
    if (auto nakama = facade.lock()) nakama->SeenDeveloperAnnouncements(ids);
}

namespace {

Task<void> DeleteNotification(std::shared_ptr<NakamaManager> nakama, std::string id) {
    if (!nakama->client || !nakama->session) co_return;
    NakamaClient::Ids ids{id};
    auto deleting = nakama->client->DeleteNotifications(*nakama->session, std::move(ids));
    auto result = co_await std::move(deleting);
    if (!result.ok()) GlobalLogger::LogWarning("notification " + id + " not deleted: " + result.error.ToString());
}

Task<void> ReloadSelf(std::weak_ptr<NakamaManager> weak) {
    if (auto nakama = weak.lock()) (void)co_await nakama->GetSelfNakamaUserData();
    if (auto nakama = weak.lock()) co_await nakama->GetInventoryWallet();
}

}  // namespace

void NakamaGameServer::DeleteNotificationId(const std::string& id) {
    if (auto nakama = facade.lock()) FireAndForget(DeleteNotification(nakama, id));
}

Task<IGameServer::GiftCodeResult> NakamaGameServer::RedeemGiftCode(std::string code) {
    auto nakama = facade.lock();
    if (!nakama) throw std::runtime_error("RedeemGiftCode: no NakamaManager");
    nlohmann::ordered_json payload{{"code", code}};
    const auto reply = co_await nakama->CallRpc(BackendRPCId::RPCIdRedeemGiftCode, payload);
    GiftCodeResult result;
    if (reply.value("status", false) == true) {
        result.status = 200;
        // The rewards come as the JSON text of a list in the message.
        const auto message = reply.value("message", std::string());
        const auto list = nlohmann::ordered_json::parse(message, nullptr, false);
        if (list.is_array()) {
            result.success = true;
            for (const auto& entry : list) {
                try {
                    result.rewards.push_back(entry.get<VirtualCurrency>());
                } catch (const std::exception& e) {
                    GlobalLogger::LogWarning(std::string("gift code: a reward was skipped: ") + e.what());
                }
            }
        }
    } else {
        const auto codeMember = reply.find("code");
        result.status = codeMember != reply.end() && codeMember->is_number_integer() ? codeMember->get<int32_t>() : 404;
    }
    co_return result;
}

void NakamaGameServer::ReloadSelfData() { FireAndForget(ReloadSelf(facade)); }
