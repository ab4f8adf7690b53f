/*
 * Fills the global service locator with new services and replaces the shared main-screen hooks
 * with ones that answer at once. Server hooks add their name to `steps` and dialog hooks add
 * theirs to `opened`, so a test reads what the screen did from two lists. Open puts the client in
 * a state, opens the screen, starts its set-up and advances the driver's clock. Both lists keep
 * growing from one opening to the next, so a test that opens several screens clears them in
 * between.
 */
#pragma once
// A main screen's world for scene tests and the gallery: the cosmetics, the event broker, the
// analytics and a facade holding a signed-in player (level, XP, coins, gems, the level table),
// with the facade's server calls answered here instead of over a socket. Each server step the
// screen awaits is recorded by name, in order.
#include <memory>
#include <string>
#include <vector>

#include "framework/AssetLoader.h"
#include "framework/BIManager.h"
#include "framework/CosmeticDataScriptableObject.h"
#include "framework/CosmeticLoader.h"
#include "framework/EventBroker.h"
#include "framework/MainScreenServices.h"
#include "framework/Panel_Main.h"
#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"
#include "server/Wallet.h"
#include "tests/support/SceneDriver.h"

struct MainScreenWorld {
    // `saved` copies the shared hooks before the body overwrites them. The broker and the
    // analytics come from their member initialisers, so both exist by the time they are
    // registered.
    explicit MainScreenWorld(SceneDriver& driver) : driver(driver), saved(MainScreenServices::Shared()) {
        auto data = driver.Catalogue()
                        .LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                        .WaitForCompletion();
        ServiceLocator::Register(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
        ServiceLocator::Register(std::make_shared<AssetLoader>());
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        nakama = std::make_shared<NakamaManager>();
        NakamaUserData self("self-id", "sara", "سارا", "cosmetic_avatar_opponent_boy", 12);
        self.SetXP(1840);
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(self);
        nakama->Wallet->Coins = 12500;
        nakama->Wallet->Gems = 340;
        nakama->NakamaUserId = "self-id";
        nakama->AlertMessage = "جام هفتگی از جمعه شروع می‌شود؛ آماده باشید!";
        // Each level maps to its first XP and the first XP of the next level. Level 12 gives 1800
        // and 1950, so the 1840 set above lies 40 into a span of 150. Changing the level, the XP
        // or this table changes the slider values tests expect.
        for (int level = 1; level <= 30; ++level) nakama->levelXPDictionary[level] = {level * 150LL, (level + 1) * 150LL};
        ServiceLocator::Register(nakama);

        auto& services = MainScreenServices::Shared();
        services.getServerTime = [this] { return Step("GetServerTime"); };
        services.updateSelfStatus = [this](FriendStatus) { return Step("UpdateSelfStatus"); };
        services.closeParty = [this] { return Step("CloseParty"); };
        // Unlike the other steps this one also raises the wallet and user events, and does so
        // before it completes. The handlers therefore run while the screen is still awaiting the
        // call.
        services.getSelfNakamaUserData = [this] {
            steps.push_back("GetSelfNakamaUserData");
            broker->WalletUpdated.Raise(nakama->Wallet);
            broker->SelfNakamaUserDataUpdated.Raise();
            return CompletedTask();
        };
        services.openSuggestEmail = [this] { opened.push_back("Popup_SuggestEmail"); };
        services.openEnterReferralCode = [this] { opened.push_back("Popup_EnterReferralCode"); };
        services.openDeveloperAnnouncements = [this] { opened.push_back("Popup_DeveloperAnnouncement"); };
        services.openDailyLoginReward = [this] { opened.push_back("Popup_DailyLoginReward"); };
        services.openNewUserTutorial = [this] { opened.push_back("Popup_NewUserTutorial"); };
    }
    // The hooks hold `this`, so they must be gone from the shared services before the world is.
    // Copying is deleted below for the same reason: a copy's hooks would still point at the first
    // world, and both would restore.
    ~MainScreenWorld() { MainScreenServices::Shared() = saved; }
    MainScreenWorld(const MainScreenWorld&) = delete;
    MainScreenWorld& operator=(const MainScreenWorld&) = delete;

    // The task is already complete when returned, so awaiting it needs no further frame.
    Task<void> Step(std::string name) {
        steps.push_back(std::move(name));
        return CompletedTask();
    }
    // The facade holds the player through a pointer to const. Writing through the cast is allowed
    // because the object was created non-const in the constructor. Tests change it before calling
    // Open.
    NakamaUserData& Self() { return *std::const_pointer_cast<NakamaUserData>(nakama->selfNakamaUserData); }

    // A main screen opened and set up in `state`, its opening tweens played.
    Panel_Main& Open(PemtarClientState state, double settle = 2.0) {
        // The state is switched first so that the screen opens and sets itself up under it.
        driver.Coordinator().SwitchClientState(state);
        auto& screen = driver.OpenScreen<Panel_Main>();
        // Set-up is a task that nobody waits for here; the time stepped below is what lets it and
        // the tweens finish. A short `settle` returns with some of them possibly still running.
        FireAndForget(screen.Setup());
        driver.Step(settle);
        return screen;
    }

    SceneDriver& driver;
    MainScreenServices saved;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<NakamaManager> nakama;
    std::vector<std::string> steps;
    std::vector<std::string> opened;
};
