// The main screen's reads and calls of the facade, for the operations the facade has in this
// build; the rest stay empty until their sections land.
#include "app/MainScreenWiring.h"

#include <nlohmann/json.hpp>

#include "framework/MainScreenServices.h"
#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

std::shared_ptr<NakamaManager> Facade() { return ServiceLocator::TryFind<NakamaManager>(); }

Task<void> UpdateSelfStatus(FriendStatus status) {
    auto nakama = Facade();
    if (!nakama) co_return;
    co_await nakama->UpdateSelfStatus(status);
}

Task<void> ReloadSelf() {
    auto nakama = Facade();
    if (!nakama) co_return;
    co_await nakama->GetSelfNakamaUserData();
}

}  // namespace

void InstallMainScreenWiring() {
    auto& services = MainScreenServices::Shared();
    services.updateSelfStatus = [](FriendStatus status) { return UpdateSelfStatus(status); };
    services.getSelfNakamaUserData = [] { return ReloadSelf(); };
    services.selfNakamaUserData = []() -> std::shared_ptr<const NakamaUserData> {
        auto nakama = Facade();
        return nakama ? nakama->selfNakamaUserData : nullptr;
    };
    services.wallet = []() -> std::shared_ptr<Wallet> {
        auto nakama = Facade();
        return nakama ? nakama->Wallet : nullptr;
    };
    services.alertMessage = [] {
        auto nakama = Facade();
        return nakama ? nakama->AlertMessage : std::string();
    };
    services.nakamaUserId = [] {
        auto nakama = Facade();
        return nakama ? nakama->NakamaUserId : std::string();
    };
    services.isConnected = [] {
        auto nakama = Facade();
        return nakama && nakama->IsConnected;
    };
    services.mutualFriendsJson = [] {
        auto nakama = Facade();
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        if (nakama) {
            for (const auto& [userId, unused] : nakama->mutualFriendsDictionary) ids.push_back(userId);
        }
        return ids.dump();
    };
}
