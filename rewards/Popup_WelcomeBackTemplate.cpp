// The welcome-back dialog's layout: a glowing gift chest, a line of welcome and the claim
// button; the card's close button in the corner.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "rewards/Popup_WelcomeBack.h"

void Popup_WelcomeBack::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_WelcomeBack>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 1000});
    dialog.SetTitle("خوش برگشتی!");

    Ui content = card.Content().Column("m", {}, TextAnchor::MiddleCenter);
    Ui gift = content.Child("Gift").Size(420, 420);
    gift.Child("Glow").Stretch({-60, -60, -60, -60}).Picture("UI/Glow");
    gift.Child("Chest").Stretch().Picture("Chests/Chest_Open");
    auto& message = content.Child("Message").Size(780, 170).Label(
        "دلمون برات تنگ شده بود! به مناسبت برگشتنت یه هدیه برات کنار گذاشتیم.", "Body", TextAnchor::MiddleCenter);
    message.wrap = true;

    auto& claim = GameButton::Build(card.Buttons(), "ClaimButton", ButtonKind::Success, "دریافت هدیه");
    dialog.claimButton = claim.button;
}
