#pragma once
// The main screen's shop tab: the coin and gem packs of the server's shop list, as cards in two
// sections, sold for real money through the purchase manager. Each showing rebuilds the cards
// from the list held in memory, in its order: a gem card at once and each coin card a second
// after its turn, one turn per `waitForSecound`. Where purchasing is not offered the tab shows
// only its coming-soon view.
//
// A pack whose purchase runs takes no second tap: its cards show the disabled face until the
// result, so the purchase manager's queue never takes two payments for one tap. The result's
// message opens also while the tab is hidden, or after the screen is gone.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/FailedPurchase.h"
#include "economy/StoreItem.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class AnimationShopPage;
class LoadingAnimation;
class ScrollRect;

class ShopPage final : public Component {
public:
    static constexpr const char* kTemplateKey = "ShopPage";
    static constexpr const char* kLocation = "ShopPage";
    static constexpr double kEntranceDelaySeconds = 0.2;
    static constexpr double kCoinCardDelaySeconds = 1;
    static constexpr double kCardPopSeconds = 0.4;
    static constexpr float kFailureSeconds = 1, kSuccessSeconds = 2;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<GameObject> contentGo;
    std::string cardTemplate;  // the catalogue key of a card (a ShopUiItem)
    WeakRef<GameObject> gemsContent, coinsContent;
    WeakRef<GameObject> mixpacagesContent;  // mixed packs: no pack of the list goes here
    WeakRef<GameObject> comingSoonView, normalView;
    WeakRef<GameObject> gemBanner, coinBanner;
    // The main screen's top-bar entrance: set by the screen that holds the tab.
    std::function<void()> animationTopSection;
    WeakRef<AnimationShopPage> animationShopPage;
    WeakRef<ScrollRect> scrollRect;
    double waitForSecound = 0.1;
    double bannerTweenSeconds = 0.5;  // the banners' pace is the tween component's own

    // The shop list as the last set-up took it, by product id.
    StoreList shopStoreItems;
    std::vector<WeakRef<GameObject>> spawnedbundles;
    std::shared_ptr<const ShopStoreItem> tryPurchaseShopStoreItem;

    void ResetScrollToTop();
    // Owned by the tab's showing: hiding the tab drops the rest of its cascade.
    [[nodiscard]] Task<void> Setup();
    [[nodiscard]] Task<void> InitializeShop(StoreList packs);
    void ClearShop();
    void TryPurchase(std::shared_ptr<const ShopStoreItem> pack);
    void PurchaseCallBack(bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> pack);
    [[nodiscard]] bool PurchaseInFlight(const std::string& itemName) const;

    // The pack of a list entry as the purchase manager takes it.
    [[nodiscard]] static std::shared_ptr<const ShopStoreItem> AsShopStoreItem(const std::shared_ptr<StoreItem>& entry);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void MakeCard(const WeakRef<GameObject>& container, std::shared_ptr<const ShopStoreItem> pack);
    void ShowPurchasing(const std::string& itemName, bool purchasing);
    // The message and wallet refresh of a purchase's result; needs no tab.
    static void Announce(bool success, const std::shared_ptr<const ShopStoreItem>& pack);

    std::set<std::string> purchasesInFlight;
    uint64_t setupCount = 0;  // a coin card due from an earlier showing is not made
};
