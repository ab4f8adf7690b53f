/*
 * Fills one grid item in two ways, depending on the reward. Setup picks the card behind it and
 * draws coins, gems and XP straight away; for a cosmetic it starts FillCosmetic, which shows the
 * item once its face has loaded. FillCosmetic then switches parts of the template on or off by
 * kind, counting on the hidden state in which the template leaves them. The loaders found by
 * FindServices serve both paths.
 */
#include "framework/rewards/RewardItemPresenters.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/rewards/RewardFace.h"
#include "framework/core/ServiceLocator.h"

namespace {

// An unset or destroyed reference is passed over, so a template without an optional part still
// works.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

}  // namespace

void RewardItemPresenters::FindServices() {
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    // Falls back to a loader of its own, which leaves assetLoader set for Setup. The cosmetic
    // loader has no such fallback and may be null; LoadFace answers that with an empty result.
    if (!assetLoader) assetLoader = std::make_shared<AssetLoader>();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
}

void RewardItemPresenters::Setup(const VirtualCurrency& reward) {
    GlobalLogger::Log(RewardViews::LogText(reward));
    if (auto* image = background.Get()) image->sprite = assetLoader->GetSprite(RewardViews::CardKey(reward.Type));
    // Coins and gems differ just in icon and name. The lambda sets every part first and shows the
    // block last.
    auto currency = [&](ShopCurrencyTypeEnum icon, const char* name) {
        if (auto* image = iconImage.Get()) image->sprite = assetLoader->GetShopIconSprite(icon);
        RewardViews::SetName(packageNameText.Get(), name, 32, 22);
        SetText(amount, RewardViews::AmountText("x ", reward.Amount));
        Show(frameAvatar, false);
        Show(itemBlock, true);
    };
    switch (reward.Type) {
        case CurrencyType::Coin: currency(ShopCurrencyTypeEnum::Coin_03, "سکه"); return;
        case CurrencyType::Gem: currency(ShopCurrencyTypeEnum::Gem_02, "الماس"); return;
        case CurrencyType::XP:
            if (auto* image = iconImage.Get()) image->sprite = assetLoader->GetXP();
            RewardViews::SetName(packageNameText.Get(), "افزایش سطح", 32, 22);
            SetText(amount, RewardViews::AmountText("x ", reward.Amount));
            Show(itemBlock, true);
            return;
        default: break;
    }
    if (RewardViews::IsCosmetic(reward.Type)) {
        // The task runs on its own: Setup returns before the cosmetic is there, and the weak
        // reference tells the task later whether the item still exists.
        FireAndForget(StartTask([this, reward] { return FillCosmetic(WeakRef(this), reward); }));
    }
    // Other kinds (the tournament currency among them) keep the template's look.
}

Task<void> RewardItemPresenters::FillCosmetic(WeakRef<RewardItemPresenters> self, VirtualCurrency reward) {
    auto face = co_await RewardViews::LoadFace(cosmeticLoader, reward);
    // Tested before any member is used, as the item may be gone after the wait. When no face was
    // found, the item block stays as it was.
    if (!self || !face) co_return;
    auto* icon = iconImage.Get();
    RewardViews::SetName(packageNameText.Get(), face->shortName, 32, 22);
    // A cosmetic is shown by name alone, so the amount is emptied.
    SetText(amount, "");
    Show(itemBlock, true);
    switch (reward.Type) {
        case CurrencyType::Avatar:
            if (icon) icon->sprite = face->sprite;
            Show(frameAvatar, true);
            break;
        case CurrencyType::Frame:
            if (icon) icon->sprite = face->sprite;
            // The icon now holds the frame's picture, so the default avatar is shown beneath it to
            // give the frame something to surround.
            Show(avatarDefault, true);
            Show(frameAvatar, false);
            break;
        case CurrencyType::Logo:
            if (icon) icon->sprite = face->sprite;
            Show(frameAvatar, false);
            break;
        case CurrencyType::Badge:
            // The badges take the icon's place, so its whole object is switched off.
            if (icon) icon->GetGameObject().SetActive(false);
            RewardViews::FillImages(face->badges, {badgsListImage[0].Get(), badgsListImage[1].Get(),
                                                   badgsListImage[2].Get(), badgsListImage[3].Get()});
            Show(contentBadgs, true);
            break;
        case CurrencyType::Line:
            // The icon stays as the template has it, behind the row of lines.
            RewardViews::FillImages(face->lines, {lineListImage[0].Get(), lineListImage[1].Get(),
                                                  lineListImage[2].Get(), lineListImage[3].Get()});
            Show(frameAvatar, false);
            Show(lineRow, true);
            break;
        case CurrencyType::Sticker:
            // Asks for double size, but the 160 icon box limits it: a 50 square sticker is
            // doubled, while a 100 square one stops at 1.6.
            if (icon) RewardViews::PlaceSticker(*icon, face->stickerTemplate, 2);
            break;
        default:  // banner, board, phrase
            if (icon) icon->sprite = face->sprite;
            break;
    }
}
