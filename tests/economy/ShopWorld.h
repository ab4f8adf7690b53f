#pragma once
// The shop's screens against the local game server: the cosmetics' world with a shop list of the
// test's choosing (the fixtures' own by default), and a purchase manager paying through the
// desktop's store sheet, verified and credited by the server.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "economy/IAPManager.h"
#include "economy/Popup_StoreSheet.h"
#include "economy/StoreBillingPurchaseHandler.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_Message.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "server/DeploymentSettings.h"
#include "tests/economy/CosmeticsWorld.h"
#include "tests/support/TestServerPurchases.h"

// A copy of the fixtures whose shop list is `shop` ({"category": "shop", "store_items": [...]}).
inline std::filesystem::path FixturesWithShop(const std::optional<nlohmann::ordered_json>& shop) {
    if (!shop) return FixturesFolder();
    static std::atomic<int> made{0};
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pemtar-shop-fixtures-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(folder);
    std::filesystem::copy(FixturesFolder(), folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder / "economy" / "shop.json", std::ios::trunc) << shop->dump(2);
    return folder;
}

// A shop list entry: `name` sold for `price` toman, rewarding `amount` of `currency` ("coins",
// "gems" or a cosmetic's kind).
inline nlohmann::ordered_json ShopEntry(const std::string& name, const std::string& price, const std::string& currency,
                                        int amount) {
    nlohmann::ordered_json entry;
    entry["cost"] = {{"sku", name}, {"price", price}, {"currencies", {{"price", 1}}}};
    entry["reward"] = {{"currencies", {{currency, amount}}}};
    return nlohmann::ordered_json{{name, entry}};
}

struct ShopWorld : CosmeticsWorld {
    explicit ShopWorld(const std::optional<nlohmann::ordered_json>& shop = std::nullopt)
        : ShopWorld(FixturesWithShop(shop), shop.has_value()) {}
    ShopWorld(const std::filesystem::path& folder, bool ownFolder)
        : CosmeticsWorld(folder), fixtures(folder), ownFixtures(ownFolder), saved(DeploymentSettings::Shared()) {
        auto& deployment = DeploymentSettings::Shared();
        deployment.marketVerificationUrl = local.Purchases().VerifierUrl();
        deployment.verifierCertificatesPem = local.Purchases().VerifierCertificatePem();
        nakama->VorlaneMarketVerificationURL = local.Purchases().VerifierUrl();
        nakama->UseVorlaneMarketVerification = true;
        billing = std::make_shared<DesktopBillingPlugin>("Bazaar", driver.DataPath() / "store.json");
        sheets = billing->sheetRequested.Subscribe([this](const std::string& product) {
            Popup_StoreSheet::Open(billing, product);
        });
        purchases = std::make_shared<IAPManager>(std::make_unique<BazaarPurchaseHandler>(billing, "key"), Market::Bazaar);
        ServiceLocator::Register(purchases);
    }
    ~ShopWorld() override {
        purchases->Shutdown();
        DeploymentSettings::Shared() = saved;
        if (ownFixtures) {
            std::error_code ignored;
            std::filesystem::remove_all(fixtures, ignored);
        }
    }

    [[nodiscard]] int32_t Gems() const { return nakama->Wallet ? nakama->Wallet->Gems : -1; }
    [[nodiscard]] Popup_Message* Message() {
        for (auto* popup : driver.Coordinator().popupList()) {
            if (auto* message = dynamic_cast<Popup_Message*>(popup)) return message;
        }
        return nullptr;
    }
    // The title and text of the message up, "" when none is.
    [[nodiscard]] std::pair<std::string, std::string> MessageTexts() {
        auto* message = Message();
        if (!message) return {};
        return {message->title ? message->title->text : "", message->messageRTL ? message->messageRTL->text : ""};
    }
    // Pays, cancels or fails the store sheet up ("PayButton", "CancelButton", "FailButton").
    bool AnswerSheet(const char* button) {
        if (!RunUntil([&] { return driver.Coordinator().PopupIsUp<Popup_StoreSheet>(); })) return false;
        driver.Step(0.5);  // the sheet has popped up
        return driver.Tap(button);
    }
    // Seconds of the virtual clock the message up stays; -1 when none opens within ten seconds.
    double MessageSeconds() {
        if (!RunUntil([&] { return Message() != nullptr; })) return -1;
        double seconds = 0;
        while (Message() && seconds < 10) {
            driver.Step(0.05);
            seconds += 0.05;
        }
        return seconds;
    }

    std::filesystem::path fixtures;
    bool ownFixtures;
    DeploymentSettings saved;
    std::shared_ptr<DesktopBillingPlugin> billing;
    EventSubscription sheets;
    std::shared_ptr<IAPManager> purchases;
};
