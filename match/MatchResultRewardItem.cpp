/*
 * Fills one reward slot by the reward's type. Setup hides the icon and the amount first, then
 * either sets both at once for a currency or starts ShowCosmetic, which reveals the amount only
 * after the preview has finished. The services found in OnCreated may be missing, and the code
 * checks them at each use, so OnCreated has to run before Setup for pictures and cosmetics to
 * appear.
 */
#include "match/MatchResultRewardItem.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

void MatchResultRewardItem::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
}

void MatchResultRewardItem::Setup(const VirtualCurrency& reward) {
    // Stored before the lambda below runs, since that reads the amount from the member and not
    // from the argument.
    virtualCurrency = reward;
    if (auto* i = icon.Get()) i->GetGameObject().SetActive(false);
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(false);
    const auto show = [this](std::shared_ptr<const Sprite> picture) {
        if (auto* i = icon.Get()) i->sprite = std::move(picture);
        if (auto* a = amount.Get()) a->text = GameExtensions::ToFixFarsi(std::to_string(virtualCurrency.Amount));
    };
    auto* assets = assetLoader.get();
    switch (reward.Type) {
        // Without an asset loader the picture is null, but the amount is still written and shown.
        case CurrencyType::Coin: show(assets ? assets->GetShopIconSprite(ShopCurrencyTypeEnum::Coin_03) : nullptr); break;
        case CurrencyType::Gem: show(assets ? assets->GetShopIconSprite(ShopCurrencyTypeEnum::Gem_02) : nullptr); break;
        case CurrencyType::XP: show(assets ? assets->GetXP() : nullptr); break;
        case CurrencyType::CRC: GlobalLogger::Log("Reward type is Not Handeled"); break;
        default:
            // Relies on the cosmetic types lying together between Avatar and Chat in the enum; one
            // added outside that span would leave the slot hidden.
            if (reward.Type >= CurrencyType::Avatar && reward.Type <= CurrencyType::Chat) {
                // The name is copied because the task may outlast the caller's reward.
                StartTask([this, name = reward.Name.value_or("")] { return ShowCosmetic(name); }).Forget();
            }
            return;
    }
    ShowIconAndAmount();
}

void MatchResultRewardItem::ShowIconAndAmount() {
    if (auto* i = icon.Get()) i->GetGameObject().SetActive(true);
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(true);
}

// The cosmetic's preview stands where a currency's icon would; the amount text stays as it is.
// A name the catalogue lacks ends here with an error, which the fire-and-forget start logs.
Task<void> MatchResultRewardItem::ShowCosmetic(std::string name) {
    // Two things can fail here, the lookup itself and an entry that holds nothing, so both are
    // tested.
    const auto* entry = nakamaManager ? nakamaManager->inventoryItemDictionary.Find(name) : nullptr;
    if (!entry || !*entry) throw std::runtime_error("MatchResultRewardItem: no cosmetic \"" + name + "\" in the catalogue");
    auto* preview = inventoryContentController.Get();
    if (!preview) throw std::runtime_error("MatchResultRewardItem: no preview for the cosmetic \"" + name + "\"");
    // The item can be destroyed while the preview loads; after the wait this reference is tested
    // before a member is touched.
    auto self = WeakRef(this);
    auto showing = preview->SetupUi(*entry, InventoryContentOrigin::MatchResultRewardItem);
    (void)co_await std::move(showing);
    if (!self) co_return;
    // The currency icon stays hidden: it would only cover the preview.
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(true);
}
