// The choice of how packs are paid at the start of the services, by the build's market and what
// the phone says of its stores and its time zone, and the login's switch to the web payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/IAPManager.h"
#include "economy/PurchaseMarketChoice.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ClientWiring.h"
#include "framework/core/EventBroker.h"
#include "framework/settings/GameConfig.h"
#include "sdk/billing/FakeBillingPlugin.h"
#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

// Fixture for the start of purchasing and the switch at login. One platform and one coordinator
// live through a whole test, while Fresh replaces the service registry, so a test can walk through
// many phones without building the world again.
struct MarketChoiceTest : ::testing::Test {
    MarketChoiceTest() {
        // The wiring is shared by the whole process. The member saved was initialised before this
        // body ran, so it holds the former hook and the destructor can put it back.
        ClientWiring::Shared().fallBackToZarinpal = &PurchaseMarketChoice::FallBackToZarinpal;
        Fresh();
    }
    ~MarketChoiceTest() override { ClientWiring::Shared().fallBackToZarinpal = saved; }

    // A new registry, as a reset of the services makes it.
    void Fresh() {
        // The registry is emptied before the services go in, so no purchase manager of an earlier
        // case can be found by Managers.
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ServiceLocator::Register(std::make_shared<EventBroker>());
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Bazaar, false));
        ServiceLocator::Register(std::make_shared<NakamaManager>());
        // The platform outlives the registry. Without this and the loop below, the events, start
        // errors and recorded starts of one case would count in the next.
        platform.outbox->Clear();
        for (auto market : {Market::Bazaar, Market::Myket}) {
            Billing(market)->startError.reset();
            Billing(market)->startedWithKeys.clear();
        }
        // Both stores are on the phone unless a case empties this list.
        Device().installed = {"com.farsitel.bazaar", "ir.mservices.market"};
    }
    // Every market but Myket gets Bazaar's plugin. The cast is unchecked and relies on the
    // recording platform holding fake plugins.
    std::shared_ptr<FakeBillingPlugin> Billing(Market market) const {
        return std::static_pointer_cast<FakeBillingPlugin>(market == Market::Myket ? platform.services.myketBilling
                                                                                   : platform.services.bazaarBilling);
    }
    FakeStoreDevice& Device() const { return static_cast<FakeStoreDevice&>(*platform.services.storeDevice); }
    // Walks all registered services instead of asking for one, so that a manager left beside its
    // successor is counted too.
    static std::vector<std::shared_ptr<IAPManager>> Managers() {
        std::vector<std::shared_ptr<IAPManager>> managers;
        for (const auto& service : ServiceLocator::Services()) {
            if (auto manager = std::dynamic_pointer_cast<IAPManager>(service)) managers.push_back(manager);
        }
        return managers;
    }

    // Declared first because the two members after it are built from it: the platform from its
    // data folder, the coordinator inside its scene.
    FrameworkTestWorld world;
    RecordingPlatform platform{world.data.path};
    ClientCoordinator& coordinator = world.scene.CreateObject("ClientCoordinator").AddComponent<ClientCoordinator>();
    std::function<void(ClientCoordinator&)> saved = ClientWiring::Shared().fallBackToZarinpal;
};

// Each row sets up a phone, starts purchasing once and checks the returned offer, the
// coordinator's flag, the manager, the design events and the number of billing starts. For
// example, Bazaar without its store ends with a Website manager, NOT-INSTALLED and 0 starts, while
// a billing that refuses ends with the same manager, NOT-INITIALIZED and 1 start: the store is
// looked for before its billing is started.
TEST_F(MarketChoiceTest, TheBuildsMarketAndThePhoneChooseTheOneManager) {
    struct Case {
        const char* name;
        Market market;
        bool storeInstalled;
        bool startFails;
        bool homeRegion;
        std::optional<Market> manager;       // the market of the one manager; none: no manager
        bool hasPurchase;
        const char* fallbackEvent;           // the design event's id, if one is sent
        // A refused start counts as well, hence 1 in the rows whose billing cannot start.
        size_t starts;                       // how often the store's billing was started
    };
    const auto bogus = static_cast<Market>(7);
    const std::vector<Case> cases{
        {"Bazaar with its store", Market::Bazaar, true, false, false, Market::Bazaar, true, nullptr, 1},
        {"Bazaar without its store", Market::Bazaar, false, false, true, Market::Website, true,
         "Investigate:PurchasingFallback:Bazaar:NOT-INSTALLED", 0},
        {"Bazaar abroad without its store", Market::Bazaar, false, false, false, Market::Website, false,
         "Investigate:PurchasingFallback:Bazaar:NOT-INSTALLED", 0},
        {"Bazaar whose billing cannot start", Market::Bazaar, true, true, true, Market::Website, true,
         "Investigate:PurchasingFallback:Bazaar:NOT-INITIALIZED", 1},
        {"Myket with its store", Market::Myket, true, false, false, Market::Myket, true, nullptr, 2},
        {"Myket without its store", Market::Myket, false, false, true, Market::Website, true,
         "Investigate:PurchasingFallback:Myket:NOT-INSTALLED", 0},
        {"Myket abroad whose billing cannot start", Market::Myket, true, true, false, Market::Website, false,
         "Investigate:PurchasingFallback:Myket:NOT-INITIALIZED", 1},
        {"a web build", Market::Website, true, false, true, Market::Website, true, nullptr, 0},
        {"a web build abroad", Market::Website, true, false, false, Market::Website, false, nullptr, 0},
        {"Hillapay", Market::Hillapay, true, false, true, Market::Website, true, nullptr, 0},
        {"a market the build does not know", bogus, true, false, true, std::nullopt, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Web builds, Hillapay and the unknown market watch Bazaar's plugin, where their 0 shows
        // that its billing was left alone.
        const Market store = c.market == Market::Myket ? Market::Myket : Market::Bazaar;
        if (!c.storeInstalled) Device().installed.clear();
        if (c.startFails) Billing(store)->startError = "the store refused";
        // The region matters only once the web payment is chosen: Bazaar with its store still
        // offers purchases with false here, a web build does not.
        Device().homeTimeZone = c.homeRegion;
        // The coordinator is the same for all rows, so a row abroad would otherwise leave its
        // false to the next one.
        coordinator.hasPurchase = true;
        GameConfig config;
        config.market = c.market;

        const bool offered = PurchaseMarketChoice::InitializeDomesticStorePurchasing(coordinator, config);
        EXPECT_EQ(offered, c.hasPurchase);
        EXPECT_EQ(coordinator.hasPurchase, c.hasPurchase);
        const auto managers = Managers();
        // Fatal on a mismatch, because managers[0] below must exist.
        ASSERT_EQ(managers.size(), c.manager ? 1u : 0u);
        if (c.manager) {
            EXPECT_EQ(managers[0]->IAPMarket, *c.manager);
        }
        const auto designs = platform.DesignIds();
        // The whole list is compared, so a second event or an unexpected one fails the row as
        // well.
        EXPECT_EQ(designs, c.fallbackEvent ? std::vector<std::string>{c.fallbackEvent} : std::vector<std::string>{});
        EXPECT_EQ(Billing(store)->startedWithKeys.size(), c.starts);
    }
}

// A purchase is left open at the store while the login moves the game to the web payment. The
// store's late answers must then reach nobody, and repeating the switch must not add a manager.
TEST_F(MarketChoiceTest, TheLoginsSwitchLeavesOneLiveWebManagerAndTheOldAdapterHearsNothing) {
    GameConfig config;
    config.market = Market::Bazaar;
    // Abroad, the store may still sell, so the first call returns true. The web payment may not,
    // which is what turns hasPurchase to false after the switch.
    Device().homeTimeZone = false;
    ASSERT_TRUE(PurchaseMarketChoice::InitializeDomesticStorePurchasing(coordinator, config));
    // Holding the old manager keeps it alive after the registry lets it go, so the silence checked
    // at the end is not merely that of a destroyed object.
    auto storeManager = Managers().at(0);
    int heard = 0;
    auto pack = std::make_shared<ShopStoreItem>();
    pack->Cost.Sku = "com.vorlane.pemtar.gem1";
    storeManager->TryPurchase(pack, "ShopPage", [&](bool, PurchaseFailReason, std::shared_ptr<const ShopStoreItem>) { ++heard; });

    PurchaseMarketChoice::SwitchToWebPayment(coordinator);
    PurchaseMarketChoice::SwitchToWebPayment(coordinator);  // a second login that reads the same configuration
    const auto managers = Managers();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0]->IAPMarket, Market::Website);
    EXPECT_FALSE(coordinator.hasPurchase);  // from the region test now
    EXPECT_EQ(ServiceLocator::Find<IAPManager>(), managers[0]);

    // Both kinds of answer are tried, and the frames after them give a result queued for later the
    // time to arrive.
    Billing(Market::Bazaar)->SucceedLast("late-token");
    Billing(Market::Bazaar)->FailLast();
    world.RunFrames(3);
    EXPECT_EQ(heard, 0);
}

}  // namespace
