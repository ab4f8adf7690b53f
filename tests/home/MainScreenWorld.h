#pragma once
// A main screen's world for scene tests and the gallery: the cosmetics, the event broker, the
// analytics and a facade holding a signed-in player (level, XP, coins, gems, the level table).
// No game server answers here: the screen's server steps fail, are logged, and the screen shows
// what the facade holds (the steps themselves are tested against the test server).
#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/BIManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/settings/PlayerPrefsData.h"
#include "home/Panel_Main.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"
#include "server/Wallet.h"
#include "tests/support/CosmeticServices.h"
#include "tests/support/SceneDriver.h"

struct MainScreenWorld {
    explicit MainScreenWorld(SceneDriver& driver) : driver(driver) {
        RegisterCosmeticServices(driver);
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        nakama = std::make_shared<NakamaManager>();
        NakamaUserData self("self-id", "sara", "سارا", "cosmetic_avatar_opponent_boy", 12);
        self.SetXP(1840);
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(self);
        nakama->Wallet->Coins = 12500;
        nakama->Wallet->Gems = 340;
        nakama->NakamaUserId = "self-id";
        nakama->IsProgressionActive = true;
        nakama->AlertMessage = "جام هفتگی از جمعه شروع می‌شود؛ آماده باشید!";
        for (int level = 1; level <= 30; ++level) nakama->levelXPDictionary[level] = {level * 150LL, (level + 1) * 150LL};
        ServiceLocator::Register(nakama);
        // A player who has met the e-mail suggestion already; its own tests clear this.
        PlayerPrefsData::SetHasSeenEnterEmail(true);
    }
    MainScreenWorld(const MainScreenWorld&) = delete;
    MainScreenWorld& operator=(const MainScreenWorld&) = delete;

    NakamaUserData& Self() { return *std::const_pointer_cast<NakamaUserData>(nakama->selfNakamaUserData); }

    // A main screen opened and set up in `state`, its opening tweens played.
    Panel_Main& Open(PemtarClientState state, double settle = 2.0) {
        driver.Coordinator().SwitchClientState(state);
        auto& screen = driver.OpenScreen<Panel_Main>();
        FireAndForget(screen.Setup());
        driver.Step(settle);
        return screen;
    }

    // The catalogue keys of the dialogs up, from the bottom up.
    [[nodiscard]] std::vector<std::string> Dialogs() const {
        std::vector<std::string> keys;
        for (auto* popup : driver.Coordinator().popupList()) {
            std::string name = popup->GetGameObject().Name();
            if (const auto clone = name.rfind("(Clone)"); clone != std::string::npos) name.erase(clone);
            keys.push_back(std::move(name));
        }
        return keys;
    }

    SceneDriver& driver;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<NakamaManager> nakama;
};
