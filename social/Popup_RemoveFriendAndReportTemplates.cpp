// The layouts of the two small dialogs about another player: the question whether to end the
// friendship, and the report with its sending mark.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/Popup_RemoveFriend.h"
#include "social/Popup_Report.h"

namespace {

// Fills the card's content area with one centred message. Wrapping is switched on after the label
// is built, because both questions are full sentences that should break over several lines instead
// of running on in one. The returned label lets a caller adjust it further.
Text& Question(DialogCard& card, std::string text) {
    auto& label = card.Content().Child("Message").Stretch({40, 40, 10, 10}).Label(std::move(text), "Body",
                                                                                   TextAnchor::MiddleCenter);
    label.wrap = true;
    return label;
}

}  // namespace

void Popup_RemoveFriend::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_RemoveFriend>();
    // The component is added before this call because the card is built around the dialog it is
    // given; the title, message and buttons then need the finished card.
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 640});
    dialog.SetTitle("حذف دوست");
    Question(card, "مطمئنی می‌خواهی این بازیکن را از فهرست دوستانت حذف کنی؟ گفتگوی شما هم پاک می‌شود.");

    // The button handlers hold the dialog weakly, so a tap that arrives after it has gone does
    // nothing.
    auto self = WeakRef(&dialog);
    // Two buttons of 380 take 760 of the card's 920 width, leaving 160 for the gap and margins.
    GameButton::Build(card.Buttons(), "NoButton", ButtonKind::Secondary, "نه، بماند", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->OnNoButton(); });
    GameButton::Build(card.Buttons(), "YesButton", ButtonKind::Danger, "بله، حذف کن", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->OnYesButton(); });
}

void Popup_Report::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Report>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 680});
    dialog.SetTitle("گزارش بازیکن");
    Question(card, "اگر این بازیکن رفتار یا نام نامناسبی دارد، گزارشش را بفرست تا تیم بازی بررسی کند.");
    Ui sending = card.Content().Child("LoadingHandle").Anchor(Ui::kBottom).Size(90, 90).Offset(0, 10);
    sending.Picture("UI/Spinner");
    // Starts hidden; SendButtonClicked shows it on the first tap.
    sending.Object().SetActive(false);
    dialog.loadingHandle = WeakRef(&sending.Object());

    auto self = WeakRef(&dialog);
    GameButton::Build(card.Buttons(), "SendButton", ButtonKind::Danger, "ارسال گزارش", {440, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->SendButtonClicked(); });
}
