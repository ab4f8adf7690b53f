/*
 * Builds the shop tab's cards each time the tab is enabled, and takes a tapped pack through its
 * purchase to the closing message. OnEnabled starts Setup, which picks the view and copies the
 * shop list; InitializeShop then walks that copy and makes cards turn by turn. Work that waits,
 * such as a delayed card or a purchase result, holds a weak reference to the page and tests it
 * before use. Purchases outlast a showing: ClearShop drops the cards but not purchasesInFlight,
 * from which a rebuilt card learns whether it must start disabled.
 */
#include "economy/ShopPage.h"

#include "economy/AnimationShopPage.h"
#include "economy/IAPManager.h"
#include "economy/ShopPackLook.h"
#include "economy/ShopPurchaseNotice.h"
#include "economy/ShopUiItem.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"

namespace {

// A node that was not set, or is gone, is passed over, so Setup can switch views without testing
// each reference.
void SetActive(const WeakRef<GameObject>& node, bool active) {
    if (auto* object = node.Get()) object->SetActive(active);
}

}  // namespace

void ShopPage::OnCreated() {
#ifndef NDEBUG
    // Debug builds only. A release build skips the check, which is why the methods below still
    // test each reference before using it.
    CheckEditorFields(kTemplateKey, {{"loadingAnimation", loadingAnimation.Get() != nullptr},
                                     {"contentGo", contentGo.Get() != nullptr},
                                     {"cardTemplate", !cardTemplate.empty()},
                                     {"gemsContent", gemsContent.Get() != nullptr},
                                     {"coinsContent", coinsContent.Get() != nullptr},
                                     {"mixpacagesContent", mixpacagesContent.Get() != nullptr},
                                     {"comingSoonView", comingSoonView.Get() != nullptr},
                                     {"normalView", normalView.Get() != nullptr},
                                     {"gemBanner", gemBanner.Get() != nullptr},
                                     {"coinBanner", coinBanner.Get() != nullptr},
                                     {"animationShopPage", animationShopPage.Get() != nullptr},
                                     {"scrollRect", scrollRect.Get() != nullptr}});
#endif
}

void ShopPage::OnEnabled() {
    auto* overlay = loadingAnimation.Get();
    if (overlay) overlay->EnableLoadingAnimation();
    for (const auto* banner : {&gemBanner, &coinBanner}) {
        if (auto* object = banner->Get()) {
            Vector3 scale = object->LocalScale();
            // Only the width goes to 0; height and depth keep their values, so the entrance has
            // just x to bring back.
            scale.x = 0;
            object->SetLocalScale(scale);
        }
    }
    if (animationTopSection) animationTopSection();
    ResetScrollToTop();
    StartRoutine([this] { return Setup(); }).Forget();
    // The routine above is not awaited, so the overlay does not stay up until the last card is
    // made.
    if (overlay) overlay->DisableLoadingAnimation();
}

void ShopPage::ResetScrollToTop() {
    auto* scroll = scrollRect.Get();
    auto* content = scroll ? scroll->content.Get() : nullptr;
    // The content hangs from the viewport's top, so its rest is the list's top; set directly, as
    // a normalised position has nothing to measure while the list is still empty.
    if (content) content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
}

Task<void> ShopPage::Setup() {
    // Raised before anything is scheduled: a coin card still waiting from showing 1 holds 1, finds
    // 2 here and is not made.
    ++setupCount;
    // Needed here as well as further down, because the coming-soon branch returns before the
    // second call and would leave old cards behind.
    ClearShop();
    auto self = WeakRef(this);
    // Scheduled ahead of the purchase check, so the entrance runs for the coming-soon view too.
    Tween::DelayedCall(this, kEntranceDelaySeconds, [self] {
        auto* animation = self ? self->animationShopPage.Get() : nullptr;
        if (animation) animation->AnimationItemsShopPage();
    });
    auto* coordinator = ClientCoordinator::Instance();
    // Only a coordinator that says there is no purchasing leads to the coming-soon view; without a
    // coordinator the normal view is shown.
    if (coordinator && !coordinator->hasPurchase) {
        SetActive(comingSoonView, true);
        SetActive(normalView, false);
        SetActive(gemBanner, false);
        SetActive(coinBanner, false);
        co_return;
    }
    SetActive(comingSoonView, false);
    SetActive(normalView, true);
    SetActive(gemBanner, true);
    SetActive(coinBanner, true);
    ClearShop();
    shopStoreItems.Clear();
    // With no server manager or no Shop category the list stays empty: InitializeShop still runs
    // and turns the grids on, but makes no card.
    if (auto nakama = ServiceLocator::TryFind<NakamaManager>()) {
        if (const auto list = nakama->economyDictionary.find(EconomyCategoryType::Shop);
            list != nakama->economyDictionary.end()) {
            for (const auto& [name, entry] : list->second) {
                // The cast only fits the pack to the list's non-const type. An entry that already
                // is a ShopStoreItem stays shared with the manager's dictionary, so a write
                // through shopStoreItems would change it there too.
                if (auto pack = AsShopStoreItem(entry)) shopStoreItems.TryAdd(name, std::const_pointer_cast<ShopStoreItem>(pack));
            }
        }
    }
    co_await InitializeShop(shopStoreItems);
}

// Takes the list by value: the loop waits between cards, and another Setup may clear
// shopStoreItems in the meantime.
Task<void> ShopPage::InitializeShop(StoreList packs) {
    if (auto analytics = ServiceLocator::TryFind<BIManager>()) {
        analytics->GameAnalyticsDesign("Shop", "Step_1_ShopOpen", "ShopPage");
    }
    // Kept for the delayed coin cards, which compare it with setupCount when they come due.
    const uint64_t showing = setupCount;
    auto self = WeakRef(this);
    for (const auto& [name, entry] : packs) {
        auto pack = AsShopStoreItem(entry);
        const std::string why = pack ? ShopPackLook::WhyNotACard(*pack) : "it is empty";
        if (!why.empty()) {
            GlobalLogger::LogWarning("ShopPage: the pack " + name + " is not shown, as " + why);
            // Leaves before the wait below, so a pack that is not shown costs no turn and makes no
            // gap in the cascade.
            continue;
        }
        // Reading the first reward relies on WhyNotACard having accepted the pack, so this must
        // stay after that check.
        if (pack->Reward.Currencies.front().CurrencyType == CurrencyType::Coin) {
            // With the default wait of 0.1, a coin pack on the third turn is due at about 0.2 + 1
            // = 1.2 seconds, while a gem pack on the fourth appears at about 0.3. The lambda holds
            // the pack itself, so it does not depend on the list still being there.
            Tween::DelayedCall(this, kCoinCardDelaySeconds, [self, showing, pack] {
                if (self && self->setupCount == showing) self->MakeCard(self->coinsContent, pack);
            });
        } else {
            MakeCard(gemsContent, pack);
        }
        co_await Delay(waitForSecound);
        // The page may be destroyed during the wait; past this point the loop uses its members
        // again.
        if (!self) co_return;
    }
    SetActive(gemsContent, true);
    SetActive(coinsContent, true);
}

// A missing container, catalogue, template or card component all end in the one null test below,
// with an error logged and nothing added to spawnedbundles.
void ShopPage::MakeCard(const WeakRef<GameObject>& container, std::shared_ptr<const ShopStoreItem> pack) {
    auto* parent = container.Get();
    auto* catalogue = AssetCatalogue::Current();
    auto* object = parent && catalogue ? catalogue->Instantiate(cardTemplate, parent) : nullptr;
    auto* card = object ? object->GetComponent<ShopUiItem>() : nullptr;
    if (!card) {
        GlobalLogger::LogError("ShopPage: no card could be made from " + cardTemplate);
        return;
    }
    auto self = WeakRef(this);
    // Copied first, because the pack is moved into the card on the next line and its name is
    // needed after that.
    const std::string name = pack->ItemName;
    card->Setup(std::move(pack), [self](std::shared_ptr<const ShopStoreItem> tapped) {
        if (self) self->TryPurchase(std::move(tapped));
    });
    // The pack's purchase may have started on a card of an earlier showing; without this the new
    // card would look ready to buy.
    card->SetPurchasing(PurchaseInFlight(name));
    spawnedbundles.push_back(WeakRef(object));
    // The template leaves the card at scale 0 in x and y, so without this tween it would stay
    // invisible.
    Tween::Scale(*object, 1, kCardPopSeconds).SetEase(Ease::OutBack);
}

void ShopPage::ClearShop() {
    for (auto& bundle : spawnedbundles) Component::Destroy(bundle.Get());
    spawnedbundles.clear();
}

bool ShopPage::PurchaseInFlight(const std::string& itemName) const { return purchasesInFlight.contains(itemName); }

// The set serves cards made later, the loop those already up. Cards are matched by ItemName, so
// two cards of the same product change together.
void ShopPage::ShowPurchasing(const std::string& itemName, bool purchasing) {
    if (purchasing) {
        purchasesInFlight.insert(itemName);
    } else {
        purchasesInFlight.erase(itemName);
    }
    for (const auto& bundle : spawnedbundles) {
        auto* card = bundle ? bundle->GetComponent<ShopUiItem>() : nullptr;
        if (card && card->shopStoreItem && card->shopStoreItem->ItemName == itemName) card->SetPurchasing(purchasing);
    }
}

void ShopPage::TryPurchase(std::shared_ptr<const ShopStoreItem> pack) {
    if (!pack) return;
    if (PurchaseInFlight(pack->ItemName)) {
        GlobalLogger::Log("ShopPage: " + pack->ItemName + " is being purchased already; the tap is ignored");
        return;
    }
    auto* overlay = loadingAnimation.Get();
    if (overlay) overlay->EnableLoadingAnimation();
    tryPurchaseShopStoreItem = pack;
    auto manager = ServiceLocator::TryFind<IAPManager>();
    if (!manager) {
        GlobalLogger::LogError("ShopPage: no purchase manager to buy " + pack->ItemName);
        if (overlay) overlay->DisableLoadingAnimation();
        // Reported through the same path as a failed payment. The pack has not been marked as in
        // flight yet, so there is no mark to take back.
        PurchaseCallBack(false, PurchaseFailReason::PurchaseFailedHandler, pack);
        return;
    }
    const std::string name = pack->ItemName;
    // Marked before the manager is called: if the result came before that call returned, marking
    // afterwards would leave the pack disabled with nothing to release it.
    ShowPurchasing(name, true);
    auto self = WeakRef(this);
    // The name is captured apart from the pack, so the mark is released under the key it was set
    // with, whatever pack the result carries.
    manager->TryPurchase(pack, kLocation,
                         [self, name](bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> paid) {
                             if (auto* page = self.Get()) {
                                 page->ShowPurchasing(name, false);
                                 page->PurchaseCallBack(success, reason, std::move(paid));
                             } else {
                                 Announce(success, paid);
                             }
                         });
    // The overlay covers only the handing over to the manager; while the payment runs, the
    // disabled cards are what shows it.
    if (overlay) overlay->DisableLoadingAnimation();
}

void ShopPage::PurchaseCallBack(bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> pack) {
    (void)reason;  // every failure reads the same
    // The list back at its top, where the cascade starts.
    ResetScrollToTop();
    // The pack this result is for: with two packs queued the one remembered last is the other.
    Announce(success, pack ? pack : tryPurchaseShopStoreItem);
}

void ShopPage::Announce(bool success, const std::shared_ptr<const ShopStoreItem>& pack) {
    if (!success) {
        ShopPurchaseNotice::ShowMessage(kFailureSeconds, "خطا", "خرید ناموفق بود!");
        return;
    }
    // The reload is started, not awaited, so the success message can open before the new balance
    // has arrived.
    ShopPurchaseNotice::RefreshWallet();
    GlobalLogger::Log(" TO Call rpc to claim rewards of shopStoreItem " + (pack ? pack->ToJson() : std::string("null")));
    ShopPurchaseNotice::ShowMessage(kSuccessSeconds, "خرید", "خرید با موفقیت صورت گرفت!");
}

// An empty entry gives null, a ShopStoreItem comes back as the same shared object, and a plain
// StoreItem is copied into a new one.
std::shared_ptr<const ShopStoreItem> ShopPage::AsShopStoreItem(const std::shared_ptr<StoreItem>& entry) {
    if (!entry) return nullptr;
    if (auto pack = std::dynamic_pointer_cast<const ShopStoreItem>(entry)) return pack;
    auto copy = std::make_shared<ShopStoreItem>();
    // Assigns the base part only; whatever ShopStoreItem adds keeps its default value.
    static_cast<StoreItem&>(*copy) = *entry;
    return copy;
}
