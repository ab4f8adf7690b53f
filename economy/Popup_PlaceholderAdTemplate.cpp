// The placeholder ad's layout: a full-screen card with the game's logo in a glow, a line that
// says what it stands for, the seconds left in a ring, the card's close button, and the collect
// button once the ad has been watched.
#include "economy/Popup_PlaceholderAd.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"

void Popup_PlaceholderAd::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& ad = root.AddComponent<Popup_PlaceholderAd>();
    auto& card = detail::BuildDialogRoot(root, ad, {1000, 1680});
    ad.SetTitle("تبلیغ");

    Ui content = card.Content().Column("l", {}, TextAnchor::MiddleCenter);
    Ui art = content.Child("Art").Size(600, 600);
    art.Child("Glow").Stretch({-90, -90, -90, -90}).Picture("UI/Glow");
    art.Child("Logo").Stretch().Picture("UI/Logo");
    art.Child("Video").Anchor(Ui::kBottomRight).Size(170, 170).Offset(-10, 10).Picture("UI/Icon_Video");
    auto& headline = content.Child("Headline").Size(900, 120).Label("یه بازی دیگه، یه جایزه‌ی دیگه!", "Title",
                                                                     TextAnchor::MiddleCenter);
    headline.wrap = false;
    auto& status = content.Child("StatusText").Size(900, 160).Label(
        "این تبلیغ آزمایشی جای ویدیوی تبلیغ را می‌گیرد. تا آخر ببین تا جایزه بگیری.", "Body", TextAnchor::MiddleCenter);
    status.wrap = true;
    ad.statusText = WeakRef(&status);

    Ui ring = content.Child("Countdown").Size(180, 180);
    ring.Fill("navyDeep", "pill");
    auto& seconds = ring.Child("Seconds").Stretch().Label("", "Display", TextAnchor::MiddleCenter);
    seconds.wrap = false;
    ad.countdownText = WeakRef(&seconds);

    auto& collect = GameButton::Build(card.Buttons(), "CollectButton", ButtonKind::Success, "دریافت جایزه", {480, 150});
    collect.GetGameObject().SetActive(false);
    collect.button->onClick.AddPersistentListener([self = WeakRef(&ad)] {
        if (self) self->Close();
    });
    ad.collectButton = WeakRef(&collect.GetGameObject());
}
