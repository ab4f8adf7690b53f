// A paid store purchase that the game server did not credit, through the whole client against the
// local game server: the first run keeps it in the protected store of the data folder, the next
// run of that folder credits it after its login, once, and only then has the store consume it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ClientComposition.h"
#include "economy/IAPManager.h"
#include "economy/PurchaseMarketChoice.h"
#include "engine/storage/ProtectedStore.h"
#include "framework/core/ClientScene.h"
#include "framework/core/ClientWiring.h"
#include "framework/settings/GameConfig.h"
#include "home/Panel_Main.h"
#include "sdk/billing/FakeBillingPlugin.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/framework/ClientTestWorld.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServerPurchases.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

const std::string kSku = "com.vorlane.pemtar.coin1";
const std::string kToken = "store-token-kept";

LocalGameServerOptions LocalOptions() {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = FixturesFolder();
    return options;
}

struct KeptPurchaseLoginTest : ::testing::Test {
    KeptPurchaseLoginTest() {
        InstallClientWiring();
        saved = ClientWiring::Shared();
        savedSections = Panel_Authenticate::Sections();
        savedFetchers = NakamaManager::Fetchers();
        DeploymentSettings::Shared().onlineServicesBaseUrl = local.Server().HttpUrl() + "/";
    }
    ~KeptPurchaseLoginTest() override {
        ClientWiring::Shared() = saved;
        Panel_Authenticate::Sections() = savedSections;
        NakamaManager::Fetchers() = savedFetchers;
        DeploymentSettings::Shared() = savedDeployment;
    }

    // The game's start (BuildClient) as a Myket build: the desktop's own build pays on the web page.
    void Start() {
        InstallClientWiring();
        ClientWiring::Shared().registerPurchaseManager = [](ClientCoordinator& coordinator, const GameConfig& config) {
            GameConfig myket = config;
            myket.market = Market::Myket;
            return PurchaseMarketChoice::InitializeDomesticStorePurchasing(coordinator, myket);
        };
        RegisterScreenTemplates(client.world.catalogue);
        coordinator = &ClientScene::Build(client.world.scene, client.world.catalogue);
        client.coordinator = coordinator;
    }
    FakeBillingPlugin& Billing() { return static_cast<FakeBillingPlugin&>(*client.platform.services.myketBilling); }
    bool RunUntil(const std::function<bool()>& done) { return client.world.RunUntil(done); }
    // Signed in, on the main screen, with a purchase manager.
    bool Online() {
        auto nakama = ServiceLocator::TryFind<NakamaManager>();
        return coordinator && coordinator->PanelIsUp<Panel_Main>() && nakama && nakama->IsConnected &&
               ServiceLocator::TryFind<IAPManager>() != nullptr;
    }
    size_t Creditings() {
        size_t count = 0;
        for (const auto& call : local.Server().CallsOf("rpc")) {
            count += nlohmann::json::parse(call.body, nullptr, false).value("id", "") == "purchase_shop_item" ? 1 : 0;
        }
        return count;
    }
    // The next start of the app on the same data folder: the stores are read back from its files.
    void NextRun() {
        ProtectedStore::ResetShared();
        StoredSettings::ResetShared();
        local.Server().ClearCalls();
        coordinator->ResetServicesAndReloadGame();
    }
    static std::shared_ptr<ShopStoreItem> Pack() {
        auto pack = std::make_shared<ShopStoreItem>();
        pack->ItemName = kSku;
        pack->Cost.Sku = kSku;
        pack->Cost.Price = "25000";
        pack->Reward.Currencies.push_back(CurrencyData{CurrencyType::Coin, 1000, ""});
        return pack;
    }

    DeploymentSettings savedDeployment = DeploymentSettings::Shared();  // the test world changes it
    ClientTestWorld<VirtualNetworkTestWorld> client;
    LocalGameServer local{LocalOptions()};
    ClientCoordinator* coordinator = nullptr;
    ClientWiring saved;
    Panel_Authenticate::Hooks savedSections;
    NakamaManager::FetchHooks savedFetchers;
    std::vector<PurchaseFailReason> results;
};

TEST_F(KeptPurchaseLoginTest, ARefusedOrUnsentCreditingIsCreditedOnceAfterTheNextLogin) {
    enum class Fault { Refused, SocketDownBefore, ReplyLost };
    struct Case {
        const char* name;
        Fault fault;
    };
    const std::vector<Case> cases{
        {"the server refuses the crediting", Fault::Refused},
        {"the socket is down when the crediting is sent", Fault::SocketDownBefore},
        // The server credits it, but its answer never arrives: the next run learns it is done.
        {"the socket drops before the answer", Fault::ReplyLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string token = kToken + std::to_string(static_cast<int>(c.fault));
        results.clear();
        Billing().consumes.clear();
        // The fixtures' game configuration verifies nothing: the server knows the store's token.
        local.Purchases().AcceptStoreToken(token, kSku);
        Billing().onPurchase = [token](FakeBillingPlugin& billing, const std::string&) { billing.SucceedLast(token); };
        if (coordinator) {
            NextRun();
        } else {
            Start();
        }
        ASSERT_TRUE(RunUntil([&] { return Online(); }));
        const std::string userId = ServiceLocator::Find<NakamaManager>()->NakamaUserId;
        const size_t creditedBefore = local.Purchases().Credited().size();

        // This run: paid in the store, not credited as far as the game knows.
        switch (c.fault) {
            case Fault::Refused: local.Purchases().ScriptCreditRefusals(1); break;
            case Fault::SocketDownBefore:
                local.Server().DropConnection(userId);
                ASSERT_TRUE(RunUntil([&] { return !ServiceLocator::Find<NakamaManager>()->IsConnected; }));
                break;
            case Fault::ReplyLost: local.Server().Hold("rpc"); break;
        }
        ServiceLocator::Find<IAPManager>()->TryPurchase(Pack(), "ShopPage",
                                                        [this](bool, PurchaseFailReason reason, auto) { results.push_back(reason); });
        if (c.fault == Fault::ReplyLost) {
            ASSERT_TRUE(RunUntil([&] { return Creditings() == 1; }));
            local.Server().DropConnection(userId);
            local.Server().Release("rpc");
        }
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
        EXPECT_EQ(results, std::vector<PurchaseFailReason>{PurchaseFailReason::VerifyFail});
        EXPECT_TRUE(Billing().consumes.empty());
        ASSERT_EQ(IAPManager::KeptPurchases().size(), 1u);
        EXPECT_EQ(ProtectedStore::Shared().File().parent_path(), client.world.data.path);
        const size_t creditedByThisRun = c.fault == Fault::ReplyLost ? 1 : 0;
        EXPECT_TRUE(RunUntil([&] { return local.Purchases().Credited().size() == creditedBefore + creditedByThisRun; }));

        // The next run of the same folder: credited after its login (or found credited), then consumed.
        NextRun();
        ASSERT_TRUE(RunUntil([&] { return Online(); }));
        ASSERT_TRUE(RunUntil([&] { return Billing().consumes.size() == 1; }));
        EXPECT_EQ(Billing().consumes, std::vector<std::string>{kSku});
        EXPECT_EQ(Creditings(), 1u);
        const auto credited = local.Purchases().Credited();
        EXPECT_EQ(credited.size(), creditedBefore + 1);
        EXPECT_EQ(std::count(credited.begin(), credited.end(), token), 1);
        EXPECT_TRUE(IAPManager::KeptPurchases().empty());
        EXPECT_EQ(results.size(), 1u) << "the caller of the first run heard its one result";

        // A later run has nothing left to credit.
        NextRun();
        ASSERT_TRUE(RunUntil([&] { return Online(); }));
        client.world.RunFramesFor(0.2);
        EXPECT_EQ(Creditings(), 0u);
        EXPECT_EQ(Billing().consumes.size(), 1u);
    }
}

}  // namespace
