/*
 * Builds a wallet display and keeps its exact amount next to the shortened text on the label.
 * Every measure derives from the height, so the icon, pill and optional plus button keep their
 * proportions.
 */
#include "framework/ui/CurrencyBadge.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/ui/KitFormat.h"

const char* CurrencyBadge::SpriteKey(CurrencyKind kind) {
    switch (kind) {
        case CurrencyKind::Coin: return "Currency/Coin";
        case CurrencyKind::Gem: return "Currency/Gem";
        case CurrencyKind::XP: return "Currency/XP";
    }
    // Reached only by a value outside the enum; the coin picture stands in.
    return "Currency/Coin";
}

CurrencyBadge& CurrencyBadge::Build(Ui parent, std::string name, CurrencyKind kind, bool withPlus, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& badge = ui.Add<CurrencyBadge>();
    Ui pill = ui.Child("Pill").Stretch({0, size.y * 0.3f, size.y * 0.1f, size.y * 0.1f});
    pill.Frame("panel");
    const float iconSide = size.y * 1.05f;
    Ui iconUi = ui.Child("Icon").Anchor(Ui::kRight).Size(iconSide, iconSide).Offset(size.y * 0.08f, 0);
    badge.icon = WeakRef(&iconUi.Picture(SpriteKey(kind)));
    // Zero without the plus, which gives its space to the amount. At 300 x 96 with the plus, the
    // insets are 84.48 left and 90.72 right, leaving 124.8 for the text.
    const float plusSide = withPlus ? size.y * 0.78f : 0;
    Ui amountUi = ui.Child("Amount").Stretch({plusSide + size.y * 0.1f, iconSide * 0.9f, 0, 0});
    badge.amount = WeakRef(&amountUi.Label("0", "Amount", TextAnchor::MiddleCenter));
    badge.amount->persianDigits = true;
    badge.amount->wrap = false;
    if (withPlus) {
        auto& plus = GameButton::BuildIcon(ui, "PlusButton", "UI/Icon_Plus", plusSide);
        Ui(plus.GetGameObject()).Anchor(Ui::kLeft).Offset(-size.y * 0.06f, 0);
        if (auto* face = plus.face.Get()) {
            face->sprite = AssetCatalogue::Current() ? AssetCatalogue::Current()->LoadSprite("UI/Button_Success") : nullptr;
            face->type = ImageType::Sliced;
            // Kept equal to the new face sprite, so the button's stored normal face isn't the one
            // it was built with.
            plus.normalFace = face->sprite;
        }
        badge.plusButton = WeakRef(&plus);
    }
    return badge;
}

void CurrencyBadge::SetAmount(long long newValue) {
    // Amount() returns this full value, not the rounded one shown.
    value = newValue;
    if (auto* t = amount.Get()) t->text = KitFormat::Short(newValue);
}
