#pragma once
// The profile dialog's world: the test server with "me" signed in (no socket), the cosmetics,
// the event broker and analytics, and the facade's own profile, level table, e-mail reward and
// cosmetic counts. Other players are accounts on the server with a level and match record.
// Used by the scene tests and the gallery, which bring their own scene driver.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "economy/InventoryItem.h"
#include "engine/ui/Text.h"
#include "framework/core/EventBroker.h"
#include "social/Popup_InspectProfile.h"
#include "tests/social/FriendshipWorld.h"
#include "tests/support/CosmeticServices.h"

struct ProfileWorld : FriendshipServer {
    explicit ProfileWorld(SceneDriver& driver) : driver(driver) {
        Register();
        RegisterCosmeticServices(driver);
        // The notices the client has the server send (a removed friend hears of it).
        server.OnRpc("send_custom_notification", [](const TestRpcCall&) { return TestRpcReply::Ok("{}"); });
        ServiceLocator::Register(broker);
        nakama->eventBroker = broker;
        NakamaUserData self(me, "me", "سارا", "cosmetic_avatar_opponent_boy", 12);
        self.SetXP(1840);
        self.SetStats(5000, 40, 42, 25, 17);
        self.SetDateTimes(DateTime::FromUnixSeconds(1'700'000'000), DateTime::FromUnixSeconds(1'760'000'000));
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(self);
        for (int level = 1; level <= 30; ++level) nakama->levelXPDictionary[level] = {level * 150LL, (level + 1) * 150LL};
        ::EmailVerificationData email;
        email.VerificationReward = VirtualCurrency(CurrencyType::Coin, 1500);
        nakama->EmailVerificationData = email;
        for (int i = 0; i < 120; ++i) {
            auto item = std::make_shared<InventoryItem>();
            nakama->inventoryItemDictionary.TryAdd("item-" + std::to_string(i), item);
        }
        for (int i = 0; i < 14; ++i) nakama->ownedInventoryItemList.push_back("item-" + std::to_string(i));
    }

    ProfileWorld(const ProfileWorld&) = delete;
    ProfileWorld& operator=(const ProfileWorld&) = delete;
    ~ProfileWorld() { releaseUserFetch = true; }

    // Profiles are fetched only after a few real seconds (or when the world goes), and then
    // refused: a dialog stays in its loading look meanwhile.
    void HoldUserFetch() {
        server.OnHttp("GET", "/v2/user", [this](const TestHttpRequest&) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!releaseUserFetch && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return TestHttpReply::Error(14, "held");
        });
    }

    // Another player on the server: level 21, 18 wins in 40 matches.
    std::string Stranger(const std::string& name, const std::string& displayName) {
        TestAccount account;
        account.username = name;
        account.displayName = displayName;
        account.avatarUrl = "cosmetic_avatar_default";
        account.metadata = R"({"level":21,"xp":3300,"total_played_match":40,"total_win_match":18})";
        return server.World().AddAccount(account);
    }

    void Befriend(const std::string& other) {
        server.World().SetFriends(me, other, 0, 0);
        auto reading = nakama->GetFriendMutualList();
        RunUntil([&] { return reading.IsCompleted(); });
        (void)reading.GetResult();
    }

    Popup_InspectProfile& Open(const std::string& userId, std::function<void()> onClose = {}) {
        auto& dialog = driver.OpenDialog<Popup_InspectProfile>();
        dialog.Setup(userId, std::move(onClose));
        return dialog;
    }
    bool RunUntil(const std::function<bool()>& done) { return ::RunUntil(driver, done); }
    // Until the profile has loaded (or failed to), then the dialog's opening has played.
    bool Loaded(Popup_InspectProfile& dialog) {
        auto ref = WeakRef(&dialog);
        const bool done = RunUntil([&] {
            return !ref || ref->loadingObjects.front()->ActiveSelf() || ref->loadFailedText->GetGameObject().ActiveSelf();
        });
        driver.Step(0.6);
        return done;
    }

    SceneDriver& driver;
    std::atomic<bool> releaseUserFetch{false};
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
};
