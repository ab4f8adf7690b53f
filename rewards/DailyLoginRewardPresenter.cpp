/*
 * Draws one day's card of the login streak. Set-up can run repeatedly: each call refreshes the
 * state, sprites and tint, while the reward icons are meant to be built once. The chest day gets
 * its single icon at once; other days get theirs from a coroutine that may wait for cosmetic
 * pictures, so icons can arrive after set-up has returned. _rewardIcons and iconsBuilding together
 * hold off a second build, and both paths use ApplyTint, which follows the latest claimed state.
 */
#include "rewards/DailyLoginRewardPresenter.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/Ui.h"

namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

// Null without an asset loader; the caller then keeps the template's picture.
std::shared_ptr<const Sprite> ShopIcon(ShopCurrencyTypeEnum icon) {
    auto loader = ServiceLocator::TryFind<AssetLoader>();
    return loader ? loader->GetShopIconSprite(icon) : nullptr;
}

}  // namespace

void DailyLoginRewardPresenter::OnCreated() { cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>(); }

// Only the kind is taken from shopIconType; the amount picks the step. The upper bounds are
// inclusive: 100 coins give Coin_03 and 101 give Coin_04, 5 gems give Gem_01 and 6 give Gem_03.
// Zero and negative amounts fall into the lowest step, and a type that is neither coin nor gem
// gives Coin_01.
ShopCurrencyTypeEnum DailyLoginRewardPresenter::GetSuitableShopIcon(int rewardAmount, ShopCurrencyTypeEnum shopIconType) {
    using S = ShopCurrencyTypeEnum;
    const std::string kind = MemberName(shopIconType);
    if (kind.find("Coin") != std::string::npos) {
        if (rewardAmount <= 50) return S::Coin_02;
        if (rewardAmount <= 100) return S::Coin_03;
        if (rewardAmount <= 150) return S::Coin_04;
        if (rewardAmount <= 500) return S::Coin_05;
        return S::Coin_06;
    }
    if (kind.find("Gem") != std::string::npos) {
        if (rewardAmount <= 5) return S::Gem_01;
        if (rewardAmount <= 10) return S::Gem_03;
        if (rewardAmount <= 50) return S::Gem_04;
        if (rewardAmount <= 200) return S::Gem_05;
        return S::Gem_06;
    }
    return S::Coin_01;
}

void DailyLoginRewardPresenter::Setup(int dayIndex, std::vector<VirtualCurrency> rewards, bool isActive, bool isClaimed) {
    GlobalLogger::Log("dayIndex : " + std::to_string(dayIndex) + ", rewards : " + nlohmann::ordered_json(rewards).dump() +
                      ", isActive : " + Flag(isActive) + ", isClaimed : " + Flag(isClaimed));
    active = isActive;
    // Active wins: a card passed as both active and claimed is drawn as not claimed.
    claimed = isClaimed && !isActive;
    auto* shineEffect = shine.Get();
    // Stopped on each set-up and played again below only for an active card, so a card that is no
    // longer active loses its shine.
    if (shineEffect) shineEffect->Stop(true);

    // Built once, when the card first has something to show (a set-up before the table arrived
    // had none).
    if (_rewardIcons.empty() && !iconsBuilding && (dayIndex == kChestDay || !rewards.empty())) {
        if (dayIndex == kChestDay) {
            // The chest keeps the day's rewards a surprise until the reveal.
            auto [image, text] = NewIcon();
            if (image) {
                image->sprite = _chestSprite;
                _rewardIcons.push_back(WeakRef(image));
            }
            if (text) text->GetGameObject().SetActive(false);
        } else {
            // Raised before the task starts, because _rewardIcons can stay empty while the first
            // picture loads and another set-up would then build the icons twice.
            iconsBuilding = true;
            FireAndForget(StartTask([self = WeakRef(this), rewards] { return BuildIcons(self, rewards); }));
        }
    }

    const bool big = dayIndex == kBigCardDay;
    const auto& headers = big ? bigHeaderSprites : _headerSprites;
    const auto& backgrounds = big ? bigCardSprites : _bgSprites;
    // The header follows the active state and the background the claimed one; index 1 is the
    // picture for true.
    if (auto* header = _headerImage.Get()) header->sprite = headers[active ? 1 : 0];
    if (auto* background = _bgImage.Get()) background->sprite = backgrounds[claimed ? 1 : 0];
    if (auto* check = _checkOffObj.Get()) check->SetActive(claimed);
    if (active && shineEffect) shineEffect->Play();
    if (auto* label = _dayText.Get(); label && !active) {
        label->effect.color = claimed ? Color(0.5f, 0.5f, 0.5f, 0.7f) : Color(1, 0.5f, 0, 1);
    }
    ApplyTint();
}

void DailyLoginRewardPresenter::PlaceIcons() {
    auto* parent = _itemsSection.Get();
    if (!parent) return;
    const size_t count = parent->ChildCount();
    const float step = kIconWidth + kIconSpacing;
    for (size_t i = 0; i < count; ++i) {
        // Centres the row: three icons stand at +1, 0 and -1 steps, two at +0.5 and -0.5, so the
        // first child has the largest x. With no children the loop is skipped, so count - 1 cannot
        // wrap.
        const float x = (static_cast<float>(count - 1) / 2 - static_cast<float>(i)) * step;
        Ui(*parent->GetChild(i)).Anchor(Ui::kCenter).Offset(x, 0);
    }
}

void DailyLoginRewardPresenter::ApplyTint() {
    const Color tint(1, 1, 1, claimed ? kClaimedAlpha : 1);
    if (auto* header = _headerImage.Get()) header->color = tint;
    if (auto* label = _dayText.Get()) label->color = tint;
    for (auto& icon : _rewardIcons) {
        if (auto* image = icon.Get()) image->color = tint;
    }
    for (auto& amount : _rewardTexts) {
        if (auto* text = amount.Get()) text->color = tint;
    }
}

std::pair<Image*, Text*> DailyLoginRewardPresenter::NewIcon() {
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = _itemsSection.Get();
    auto* icon = catalogue && parent ? catalogue->Instantiate(_itemPresenter, parent) : nullptr;
    if (!icon) {
        GlobalLogger::LogError("DailyLoginRewardPresenter: no reward icon template " + _itemPresenter);
        return {nullptr, nullptr};
    }
    // A new child shifts the centre, so the whole row is placed again.
    PlaceIcons();
    auto* image = icon->GetComponentInChildren<Image>();
    auto* text = icon->GetComponentInChildren<Text>();
    return {image, text};
}

Task<void> DailyLoginRewardPresenter::BuildIcons(WeakRef<DailyLoginRewardPresenter> self,
                                                 std::vector<VirtualCurrency> rewards) {
    // The rewards are handled one after another, so a slow picture delays the later icons but does
    // not change their order.
    for (const auto& reward : rewards) {
        if (!self) co_return;
        auto [image, text] = self->NewIcon();
        if (!image || !text) {
            // Cleared so that a later set-up can try again, provided no icon has been recorded
            // yet.
            self->iconsBuilding = false;
            co_return;
        }
        // The raw pointers must not be used after a co_await, since the icon may be gone by then.
        auto imageRef = WeakRef(image);
        auto textRef = WeakRef(text);
        std::shared_ptr<const Sprite> picture;
        bool known = true;
        switch (reward.Type) {
            case CurrencyType::Coin:
                picture = ShopIcon(GetSuitableShopIcon(reward.Amount, ShopCurrencyTypeEnum::Coin_01));
                break;
            case CurrencyType::Gem:
                picture = ShopIcon(GetSuitableShopIcon(reward.Amount, ShopCurrencyTypeEnum::Gem_01));
                break;
            case CurrencyType::Avatar:
            case CurrencyType::Logo: {
                auto loader = self->cosmeticLoader;
                // Leaving the switch here keeps known true, so the amount is still written over
                // the template's text.
                if (!loader) break;
                const std::string name = reward.Name.value_or("");
                if (reward.Type == CurrencyType::Avatar) {
                    auto loading = loader->GetAvatarData(name);
                    loader.reset();
                    auto avatar = co_await std::move(loading);
                    if (avatar) picture = avatar->avatarSprite;
                } else {
                    auto loading = loader->GetLogoData(name);
                    loader.reset();
                    auto logo = co_await std::move(loading);
                    if (logo) picture = logo->logoSprite;
                }
                break;
            }
            default:
                // Other cosmetics keep the template's picture and text.
                known = false;
                break;
        }
        if (!self || !imageRef || !textRef) co_return;
        if (known) {
            if (picture) imageRef->sprite = picture;
            textRef->text = GameExtensions::ToFixFarsi(std::to_string(reward.Amount));
        }
        self->_rewardIcons.push_back(imageRef);
        self->_rewardTexts.push_back(textRef);
        // The card may have become claimed during the load, so the new icon takes the tint of the
        // current state.
        self->ApplyTint();
    }
    if (self) self->iconsBuilding = false;
}
