/*
 * Fills a card in a fixed order and then hands it to a slide that runs frame by frame. Setup
 * awaits each cosmetic in turn, shows it as it arrives, writes the level and name, and ends by
 * calling MoveAnimation. That call records the starting point and raises `moving`, which OnUpdate
 * checks each frame until the slide is over. The loader is looked up in OnCreated, so Setup has to
 * come after it.
 */
#include "match/PlayerGetReadyItemPresenter.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/ServiceLocator.h"

void PlayerGetReadyItemPresenter::OnCreated() { cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>(); }

namespace {

// A null sprite hides the whole object rather than leaving an empty picture, and a later call with
// a sprite turns it on again.
void Show(const WeakRef<Image>& image, const std::shared_ptr<const Sprite>& sprite) {
    if (auto* target = image.Get()) {
        target->sprite = sprite;
        target->GetGameObject().SetActive(sprite != nullptr);
    }
}

}  // namespace

Task<void> PlayerGetReadyItemPresenter::Setup(NakamaUserData user) {
    // The card may be destroyed while a cosmetic loads, so every resume tests this weak handle
    // before touching a member. The local `loader` keeps the loader alive across the awaits even
    // if the card is gone.
    auto self = WeakRef(this);
    auto loader = cosmeticLoader;
    if (!loader) throw std::runtime_error("PlayerGetReadyItemPresenter: no cosmetic loader");
    auto avatarTask = loader->GetAvatarData(user.AvatarName.value_or(""));
    auto avatar = co_await std::move(avatarTask);
    if (!self) co_return;
    Show(avatarImage, avatar ? avatar->GetSprite() : nullptr);
    auto frameTask = loader->GetFrameData(user.Frame.value_or(""));
    auto frame = co_await std::move(frameTask);
    if (!self) co_return;
    Show(frameImage, frame ? frame->GetSprite() : nullptr);
    auto bannerTask = loader->GetBannerData(user.Banner.value_or(""));
    auto banner = co_await std::move(bannerTask);
    if (!self) co_return;
    Show(bannerImage, banner ? banner->GetSprite() : nullptr);
    auto logoTask = loader->GetLogoData(user.Logo.value_or(""));
    auto logo = co_await std::move(logoTask);
    if (!self) co_return;
    Show(logoImage, logo ? logo->GetSprite() : nullptr);
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        Show(levelImage, assets->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(user.Level)));
    }
    if (auto* text = levelText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(user.Level));
    if (auto* text = displayNameText.Get()) text->text = GameExtensions::ToFixFarsi(user.ShownName());
    MoveAnimation();
}

void PlayerGetReadyItemPresenter::MoveAnimation() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect || !targetTransform) return;
    moveFrom = rect->AnchoredPosition();
    // A call during a slide starts over from the card's present place, with the full duration
    // ahead.
    elapsed = 0;
    moving = true;
}

void PlayerGetReadyItemPresenter::OnUpdate() {
    if (!moving) return;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    auto* target = targetTransform.Get();
    if (!rect || !target) {
        moving = false;
        return;
    }
    elapsed += MainLoop::Require().DeltaTime();
    // With kMoveSeconds at 1, 0.25 s elapsed gives t = 0.25; a late frame at 1.3 s is held to 1,
    // so the card can't overshoot.
    const float t = static_cast<float>(std::clamp(elapsed / kMoveSeconds, 0.0, 1.0));
    // Read anew each frame, so a target that shifts during the slide is still met.
    const Vector2 to = target->AnchoredPosition();
    rect->SetAnchoredPosition(moveFrom + (to - moveFrom) * t);
    if (t >= 1) {
        // The float sum above can miss the target by a rounding error; this sets the exact place.
        rect->SetAnchoredPosition(to);
        moving = false;
    }
}
