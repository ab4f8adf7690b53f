/*
 * Runs purchases against a server inside the test process and collects what came of them on every
 * side. The constructor starts the server, points the shared deployment settings and the
 * NakamaManager at its addresses and registers the services; the destructor puts the settings
 * back. A test logs in, scripts the store through Billing, hands Record to the purchase call and
 * waits with WaitForResults. It then compares the results with the crediting calls the server
 * received and the events the platform kept.
 */
#pragma once
// A purchase manager against the local game server: its crediting, its payment pages and its
// verifier over https (the build's verifier address and trust pointed at it), the scripted store
// billing of the recording platform, and the results the callers heard.
#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/IAPManager.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/analytics/BIManager.h"
#include "sdk/billing/FakeBillingPlugin.h"
#include "server/DeploymentSettings.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/server/ServerTestFixture.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServerPurchases.h"
#include "tools/testserver/LocalGameServer.h"

// One call of a purchase callback. The sku is empty if the callback came without a pack, and
// equality covers all three fields, so whole lists of results can be compared.
struct PurchaseResult {
    bool success;
    PurchaseFailReason reason;
    std::string sku;
    friend bool operator==(const PurchaseResult&, const PurchaseResult&) = default;
};

// Lets a failed comparison print readable values; the reason appears as its number.
inline std::ostream& operator<<(std::ostream& out, const PurchaseResult& r) {
    return out << "(" << r.success << ", " << static_cast<int>(r.reason) << ", " << r.sku << ")";
}

struct PurchaseTest : ServerTest {
    // The copy in saved is taken in the initialiser list, before the body changes the shared
    // settings. The server is up by then too, so its addresses can be asked for.
    PurchaseTest() : local(Options()), saved(DeploymentSettings::Shared()) {
        auto& deployment = DeploymentSettings::Shared();
        deployment.marketVerificationUrl = Purchases().VerifierUrl();
        deployment.verifierCertificatesPem = Purchases().VerifierCertificatePem();
        deployment.paymentServerBaseUrl = Purchases().PaymentBaseUrl();
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        ServiceLocator::Register(nakama);
        nakama->SetConnection(LocalConnection());
        // The verifier's address is held by the manager as well as by the deployment settings, and
        // both are set to the same server.
        nakama->VorlaneMarketVerificationURL = Purchases().VerifierUrl();
        nakama->UseVorlaneMarketVerification = true;
    }
    ~PurchaseTest() override { DeploymentSettings::Shared() = saved; }

    static LocalGameServerOptions Options() {
        LocalGameServerOptions options;
        // Port 0 lets the system pick a free port, so tests can run side by side. LocalConnection
        // reads the number that was really given.
        options.port = 0;
        options.fixtures = FixturesFolder();
        return options;
    }
    // Takes the base fixture's connection and replaces only the port and the server key.
    NakamaConnectionData LocalConnection() {
        auto connection = Connection();
        connection.Port = local.Server().Port();
        connection.ServerKey = local.Server().GetOptions().serverKey;
        return connection;
    }
    TestServerPurchases& Purchases() { return local.Purchases(); }
    // A failed assertion here leaves only this function; the calling test is marked as failed but
    // goes on.
    void Login() { ASSERT_EQ(Connect(), ConnectCompleteStatus::OK); }
    // Empty until the user's data and the id in it are both there.
    [[nodiscard]] std::string UserId() const {
        return nakama->selfNakamaUserData && nakama->selfNakamaUserData->UserID ? *nakama->selfNakamaUserData->UserID : "";
    }
    // Gives -1 while no wallet has been read, to tell that from a wallet with 0 coins.
    [[nodiscard]] int32_t Coins() const { return nakama->Wallet ? nakama->Wallet->Coins : -1; }

    [[nodiscard]] std::shared_ptr<FakeBillingPlugin> Billing(Market market) const {
        return std::static_pointer_cast<FakeBillingPlugin>(market == Market::Myket ? platform.services.myketBilling
                                                                                   : platform.services.bazaarBilling);
    }
    // A coin pack of the local shop, as the shop list has it.
    static std::shared_ptr<ShopStoreItem> Pack(int number, std::string price = {}) {
        auto pack = std::make_shared<ShopStoreItem>();
        pack->ItemName = "com.vorlane.pemtar.coin" + std::to_string(number);
        pack->Cost.Sku = pack->ItemName;
        // Pack(3) costs 75000 and gives 3000 coins; a price passed in replaces the cost and leaves
        // the reward.
        pack->Cost.Price = price.empty() ? std::to_string(25000 * number) : price;
        pack->Reward.Currencies.push_back(CurrencyData{CurrencyType::Coin, 1000 * number, ""});
        return pack;
    }
    // The callback keeps a pointer to this fixture, so it must not be called after the test has
    // ended.
    IAPManager::DoneCallback Record() {
        return [this](bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> pack) {
            results.push_back({success, reason, pack ? pack->Cost.Sku : ""});
        };
    }
    // Returns once enough results are in. It does not notice extra ones, which a comparison of the
    // whole list does.
    bool WaitForResults(size_t count) {
        return RunUntil([&] { return results.size() >= count; });
    }
    // The payloads of the crediting calls, in order.
    std::vector<nlohmann::ordered_json> Creditings() {
        std::vector<nlohmann::ordered_json> payloads;
        for (const auto& call : local.Server().Calls()) {
            if (call.kind != "rpc") continue;
            // Parsing without exceptions turns a malformed body into a value that is no object,
            // and the next line skips it.
            auto message = nlohmann::ordered_json::parse(call.body, nullptr, false);
            if (!message.is_object() || message.value("id", "") != "purchase_shop_item") continue;
            const auto& payload = message["payload"];
            // The payload may be JSON text inside the JSON message, and is then parsed a second
            // time. Malformed text throws here and fails the test.
            payloads.push_back(payload.is_string() ? nlohmann::ordered_json::parse(payload.get<std::string>()) : payload);
        }
        return payloads;
    }
    [[nodiscard]] size_t SentCount(const std::string& service, const std::string& call, const std::string& field,
                                   const std::string& value) const {
        const auto sent = platform.Sent(service, call);
        return static_cast<size_t>(std::count_if(sent.begin(), sent.end(), [&](const MemoryOutbox::Entry& e) {
            // The field is looked for before it is read, as entries of one call need not all carry
            // it.
            return e.fields.contains(field) && e.fields[field] == value;
        }));
    }
    [[nodiscard]] size_t Attributions(const std::string& name) const {
        // An event name missing from the table throws, so a misspelt name cannot pass as a count
        // of 0.
        return SentCount(AdTraceStandin::kService, "event", "token", analytics->adTraceEvents.at(name).token);
    }

    RecordingPlatform platform{data.path};
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};  // the attribution table
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    LocalGameServer local;
    DeploymentSettings saved;
    std::vector<PurchaseResult> results;
};
