// The referral dialog's layout: the own code in a panel at the top with its copy button (a tick
// in its place once copied) and the share and all-players buttons under it, then the path as a
// scrolling column of rows from level 25 at the top down to 1.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"
#include "referral/Popup_Referral.h"

namespace {

constexpr float kWidth = 1000;
constexpr float kHeight = 1780;
constexpr float kCodeHeight = 380;

}  // namespace

void Popup_Referral::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Referral>();
    auto& card = detail::BuildDialogRoot(root, dialog, {kWidth, kHeight});
    dialog.SetTitle("دعوت دوستان");

    // No button row: the buttons sit with the code, so the path takes the foot too.
    const float pad = Ui::Space("l");
    const float inner = kWidth - 2 * pad;
    Ui content = card.Content().Stretch({pad, pad, DialogCard::kRibbonHeight * 0.6f + pad, pad});
    content.Column(24, {}, TextAnchor::UpperCenter);

    Ui code = content.Child("InviteCode").Size(inner, kCodeHeight);
    code.Frame("panel");
    auto& hint = code.Child("Hint").Anchor(Ui::kTop).Size(inner - 60, 110).Offset(0, -16).Label(
        "دوستانت را دعوت کن و با بالا رفتن سطحشان جایزه بگیر!", "BodyMuted", TextAnchor::MiddleCenter);
    hint.wrap = false;
    Ui box = code.Child("CodeBox").Anchor(Ui::kTop).Size(620, 110).Offset(0, -132);
    box.Fill("navyDeep", "pill");
    box.Child("Caption").Anchor(Ui::kRight).Size(220, 110).Offset(-30, 0).Label("کد دعوت تو:", "BodyMuted",
                                                                                 TextAnchor::MiddleRight);
    auto& codeText = box.Child("YourInviteCode").Anchor(Ui::kLeft).Size(300, 110).Offset(110, 0).Label(
        "", "Heading", TextAnchor::MiddleCenter);
    codeText.wrap = false;
    dialog.yourInviteCodeText = WeakRef(&codeText);
    auto& copy = GameButton::BuildIcon(box, "CopyClipboardButton", "UI/Icon_Copy", 96);
    Ui(copy.GetGameObject()).Anchor(Ui::kLeft).Offset(56, 0);
    dialog.copyClipboardButton = copy.button;
    Ui tick = box.Child("CopiedTick").Anchor(Ui::kLeft).Size(72, 72).Offset(56, 0);
    tick.Picture("UI/Icon_Check");
    tick.Object().SetActive(false);
    dialog.copiedTick = WeakRef(&tick.Object());

    Ui buttons = code.Child("Buttons").Anchor(Ui::kBottom).Size(inner - 40, 130).Offset(0, 20);
    buttons.Row("m", {}, TextAnchor::MiddleCenter);
    auto& referred = GameButton::Build(buttons, "ReferredButton", ButtonKind::Secondary, "دعوت‌شده‌ها", {400, 120});
    dialog.referredButton = referred.button;
    auto& invite = GameButton::Build(buttons, "InviteButton", ButtonKind::Primary, "ارسال دعوت", {400, 120});
    dialog.inviteButton = invite.button;

    // The path: a column that grows with its rows inside a clipped viewport.
    Ui path = content.Child("Path").Size(inner, kHeight - DialogCard::kRibbonHeight * 0.6f - 2 * pad - kCodeHeight - 24 - pad);
    path.Frame("panel");
    Ui viewport = path.Child("Viewport").Stretch({8, 8, 8, 8});
    viewport.Add<RectMask2D>();
    viewport.Fill("navy").color.a = 0;
    viewport.Object().GetComponent<Image>()->raycastTarget = true;
    Ui rows = viewport.Child("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    rows.Column(16, {0, 0, 24, 24}, TextAnchor::UpperCenter).FitContent(false, true);
    auto& scroll = path.Add<ScrollRect>();
    scroll.content = WeakRef(&rows.Rect());
    scroll.viewport = WeakRef(&viewport.Rect());
    dialog.content = WeakRef(&rows.Rect());
    dialog.rowsParent = WeakRef(&rows.Object());
    dialog.scrollRect = WeakRef(&scroll);
    // The row scrolled to comes to rest in the middle of the viewport.
    dialog.moveToSelfItemOffset = {0, RectTransform::RectOf(&viewport.Object()).height / 2, 0};
}
