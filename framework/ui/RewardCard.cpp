/*
 * Builds and updates two reward displays, a card and a chest. Their Build methods lay out the
 * parts in proportion to the given size and keep weak references to them; the setters then swap
 * sprites and text on those parts. Sprites are looked up by key through SpriteOf on each change,
 * and nothing is polled per frame.
 */
#include "framework/ui/RewardCard.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/ui/KitFormat.h"

namespace {

// Gives null when there is no catalogue, and the image then gets an empty sprite instead of
// keeping its old one.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

}  // namespace

RewardCard& RewardCard::Build(Ui parent, std::string name, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& card = ui.Add<RewardCard>();
    card.background = WeakRef(&ui.Picture("Rewards/Card_Coin", false));
    // Both sides come from the width, so the icon stays square on a tall card: 148.8 each way at
    // 240 by 300.
    Ui iconUi = ui.Child("Icon").Anchor(Ui::kCenter).Size(size.x * 0.62f, size.x * 0.62f).Offset(0, size.y * 0.08f);
    card.icon = WeakRef(&iconUi.Picture("Currency/Coin"));
    Ui amountUi = ui.Child("Amount").StretchWidth(size.y * 0.22f, 0).Offset(0, size.y * 0.06f);
    card.amount = WeakRef(&amountUi.Label("", "Amount", TextAnchor::MiddleCenter));
    card.amount->fontSize = size.y * 0.16f;
    card.amount->persianDigits = true;
    card.amount->wrap = false;
    return card;
}

void RewardCard::Set(RewardKind kind, long long value, const std::string& itemKey) {
    // Both tables are indexed by RewardKind, so their order must follow the enum, and a new kind
    // needs an entry in each.
    static const char* const backgrounds[] = {"Rewards/Card_Coin", "Rewards/Card_Gem", "Rewards/Card_XP", "Rewards/Card_Item"};
    static const char* const icons[] = {"Currency/Coin", "Currency/Gem", "Currency/XP", ""};
    const auto i = static_cast<size_t>(kind);
    if (auto* image = background.Get()) image->sprite = SpriteOf(backgrounds[i]);
    // An item takes its picture from `itemKey`, so the last entry of `icons` is not read.
    if (auto* image = icon.Get()) image->sprite = SpriteOf(kind == RewardKind::Item ? itemKey : std::string(icons[i]));
    // Zero or a negative value leaves the amount blank; 12500 reads "×12.5K".
    if (auto* t = amount.Get()) t->text = value > 0 ? "×" + KitFormat::Short(value) : "";
}

ChestView& ChestView::Build(Ui parent, std::string name, float side) {
    // The extra 0.3 of height makes room for the caption: a side of 300 gives 390, for a chest of
    // 300 and a caption of 90.
    Ui ui = parent.Child(std::move(name)).Size(side, side * 1.3f);
    auto& view = ui.Add<ChestView>();
    // Made before the chest, as later siblings are drawn on top.
    Ui glowUi = ui.Child("Glow").Anchor(Ui::kCenter).Size(side * 1.35f, side * 1.35f).Offset(0, side * 0.12f);
    glowUi.Picture("UI/Glow");
    view.glow = WeakRef(&glowUi.Object());
    glowUi.Object().SetActive(false);
    Ui chestUi = ui.Child("Chest").Anchor(Ui::kTop).Size(side, side);
    view.chest = WeakRef(&chestUi.Picture("Chests/Chest_Closed"));
    Ui captionUi = ui.Child("Caption").StretchWidth(side * 0.3f, 0);
    view.caption = WeakRef(&captionUi.Label("", "Badge", TextAnchor::MiddleCenter));
    view.caption->persianDigits = true;
    view.caption->wrap = false;
    return view;
}

void ChestView::SetOpen(bool isOpen) {
    // The flag is kept even if the chest picture is gone, so IsOpen reports the last state asked
    // for.
    open = isOpen;
    if (auto* image = chest.Get()) image->sprite = SpriteOf(isOpen ? "Chests/Chest_Open" : "Chests/Chest_Closed");
}

// Independent of SetOpen: opening a chest does not put out its glow.
void ChestView::SetReady(bool ready) {
    if (auto* g = glow.Get()) g->SetActive(ready);
}

void ChestView::SetCaption(std::string text) {
    if (auto* t = caption.Get()) t->text = std::move(text);
}
