// The main screen's reads and calls of the facade and the dialogs it opens, for what this build
// has; the rest stay empty until their sections land.
#include "app/MainScreenWiring.h"

#include <nlohmann/json.hpp>

#include "framework/ClientCoordinator.h"
#include "framework/MainScreenServices.h"
#include "framework/Popup_DeveloperAnnouncement.h"
#include "framework/Popup_NewUserTutorial.h"
#include "framework/ServiceLocator.h"
#include "progression/Panel_Leaderboard.h"
#include "server/NakamaManager.h"

namespace {

std::shared_ptr<NakamaManager> Facade() { return ServiceLocator::TryFind<NakamaManager>(); }

// The facade keeps the server's clock for the countdowns of other features.
Task<void> GetServerTime() {
    auto nakama = Facade();
    if (!nakama) co_return;
    auto asking = nakama->GetServerTime();
    nakama.reset();
    (void)co_await std::move(asking);
}

// The leaderboards above the main screen, which stays below them.
Task<void> OpenLeaderboard() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_Leaderboard>(true);
    auto* board = co_await std::move(opening);
    if (!board) co_return;
    auto setting = board->Setup();
    co_await std::move(setting);
}

int AnnouncementCount(const DeveloperAnnouncementCollection NakamaManager::*collection) {
    auto nakama = Facade();
    return nakama ? static_cast<int>(((*nakama).*collection).Count()) : 0;
}

Task<void> UpdateSelfStatus(FriendStatus status) {
    auto nakama = Facade();
    if (!nakama) co_return;
    co_await nakama->UpdateSelfStatus(status);
}

// A party the player still holds when the main screen opens is closed (leader) or left (member).
Task<void> CloseParty() {
    auto nakama = Facade();
    if (!nakama) co_return;
    auto closing = nakama->CloseParty();
    nakama.reset();
    co_await std::move(closing);
}

Task<void> ReloadSelf() {
    auto nakama = Facade();
    if (!nakama) co_return;
    co_await nakama->GetSelfNakamaUserData();
}

}  // namespace

void InstallMainScreenWiring() {
    auto& services = MainScreenServices::Shared();
    services.getServerTime = [] { return GetServerTime(); };
    services.updateSelfStatus = [](FriendStatus status) { return UpdateSelfStatus(status); };
    services.closeParty = [] { return CloseParty(); };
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
    services.publicAnnouncementCount = [] { return AnnouncementCount(&NakamaManager::PublicDeveloperAnnouncements); };
    services.personalAnnouncementCount = [] { return AnnouncementCount(&NakamaManager::PersonalDeveloperAnnouncements); };
    services.specialAnnouncementCount = [] { return AnnouncementCount(&NakamaManager::SpecialDeveloperAnnouncements); };
    // Each over the top dialog, so when several open the last is on top.
    services.openDeveloperAnnouncements = [] {
        auto* coordinator = ClientCoordinator::Instance();
        auto* dialog = coordinator ? coordinator->OpenPopup<Popup_DeveloperAnnouncement>(true) : nullptr;
        if (dialog) {
            dialog->Setup({AnnouncementScope::Special, AnnouncementScope::Personal, AnnouncementScope::Public},
                          AnnouncementMode::Auto);
        }
    };
    services.openNewUserTutorial = [] {
        auto* coordinator = ClientCoordinator::Instance();
        if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_NewUserTutorial>(true) : nullptr) dialog->Setup();
    };
    services.openLeaderboard = [] { return OpenLeaderboard(); };
    services.mutualFriendsJson = [] {
        auto nakama = Facade();
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        if (nakama) {
            for (const auto& [userId, unused] : nakama->mutualFriendsDictionary) ids.push_back(userId);
        }
        return ids.dump();
    };
}
