#pragma once
// How packs are paid for on this phone, chosen at every start of the services: the billing of
// the store the build was made for when that store's app is installed and its billing starts,
// the web payment page otherwise (and always for a web build). It registers the one purchase
// manager and says whether purchases are offered. After the login the game configuration may
// still move a store build to the web payment.
class ClientCoordinator;
struct GameConfig;

class PurchaseMarketChoice {
public:
    static constexpr const char* kNotInstalled = "NOT-INSTALLED";
    static constexpr const char* kNotInitialized = "NOT-INITIALIZED";

    // The choice for the build's market; returns hasPurchase. A market outside the four
    // registers nothing.
    static bool InitializeDomesticStorePurchasing(ClientCoordinator& coordinator, const GameConfig& config);
    // The web payment's manager, registered; hasPurchase from the home-region test.
    static void FallBackToZarinpal(ClientCoordinator& coordinator);
    // The login's switch: the registered manager is stopped and removed, then the web payment
    // is set up, so exactly one manager lives afterwards.
    static void SwitchToWebPayment(ClientCoordinator& coordinator);
};
