/*
 * Builds a player's picture as layered children and updates each layer separately. All sizes are
 * fractions of one side length, so the view scales as a whole. Setters look up their weak
 * reference first and do nothing for a part that is gone.
 */
#include "framework/ui/AvatarView.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"

namespace {

std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    // Null stands for no picture: an empty key or no current catalogue both end here.
    return catalogue && !key.empty() ? catalogue->LoadSprite(key) : nullptr;
}

}  // namespace

AvatarView& AvatarView::Build(Ui parent, std::string name, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    auto& view = ui.Add<AvatarView>();
    // A tenth is kept free on each side for the frame; at side 200 the avatar is 160 wide.
    Ui avatarUi = ui.Child("Avatar").Stretch({side * 0.1f, side * 0.1f, side * 0.1f, side * 0.1f});
    view.avatar = WeakRef(&avatarUi.Picture("Avatars/Avatar_01"));
    Ui frameUi = ui.Child("Frame").Stretch();
    view.frame = WeakRef(&frameUi.Picture("Frames/Frame_01"));
    // At side 200 the badge is 68 high and 81.6 wide, shifted 17 down.
    const float badge = side * 0.34f;
    Ui badgeUi = ui.Child("LevelBadge").Anchor(Ui::kBottom).Size(badge * 1.2f, badge).Offset(0, -badge * 0.25f);
    badgeUi.Picture("UI/Level_Badge", false);
    Ui levelUi = badgeUi.Child("Level").Stretch().Offset(0, badge * 0.02f);
    view.levelText = WeakRef(&levelUi.Label("", "Badge", TextAnchor::MiddleCenter));
    view.levelText->fontSize = badge * 0.55f;
    view.levelText->persianDigits = true;
    view.levelText->wrap = false;
    view.levelBadge = WeakRef(&badgeUi.Object());
    // Hidden until SetLevel gets a level above 0; the presence dot likewise waits for SetPresence.
    badgeUi.Object().SetActive(false);
    const float dot = side * 0.2f;
    Ui dotUi = ui.Child("Presence").Anchor(Ui::kTopRight).Size(dot, dot).Offset(-side * 0.1f, -side * 0.1f);
    view.presenceDot = WeakRef(&dotUi.Picture("UI/Presence_Dot"));
    dotUi.Object().SetActive(false);
    return view;
}

void AvatarView::SetAvatar(const std::string& spriteKey) {
    if (auto* image = avatar.Get()) image->sprite = SpriteOf(spriteKey);
}

void AvatarView::SetFrame(const std::string& spriteKey) {
    auto* image = frame.Get();
    if (!image) return;
    image->sprite = SpriteOf(spriteKey);
    // Goes by the sprite rather than the key, so a null sprite hides the frame instead of leaving
    // an empty image.
    image->GetGameObject().SetActive(image->sprite != nullptr);
}

void AvatarView::SetLevel(int level) {
    if (auto* badge = levelBadge.Get()) badge->SetActive(level > 0);
    if (auto* t = levelText.Get()) t->text = level > 0 ? std::to_string(level) : "";
}

void AvatarView::SetPresence(std::optional<bool> online) {
    auto* dot = presenceDot.Get();
    if (!dot) return;
    dot->GetGameObject().SetActive(online.has_value());
    // Offline is a known state: false keeps the dot visible in the "disabled" colour, and only an
    // empty value hides it.
    if (online) dot->color = Ui::Theme().Colour(*online ? "success" : "disabled");
}
