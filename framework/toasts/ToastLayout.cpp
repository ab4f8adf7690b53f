/*
 * Builds the parts that both toast templates share and returns weak references to them, which the
 * toast components copy into their own fields. The objects themselves belong to the tree under
 * `root`.
 */
#include "framework/toasts/ToastLayout.h"

#include "engine/ui/LayoutElement.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

ToastLayout ToastLayout::Build(GameObject& root, bool withAcceptButton) {
    ToastLayout parts;
    Ui ui(root);
    ui.Size(kWidth, kHeight).Prefer(kWidth, kHeight);
    ui.Frame("toast");

    const float pad = Ui::Space("m");
    // The picture frame is a square as high as the toast less a pad above and below.
    const float side = kHeight - 2 * pad;
    Ui frame = ui.Child("AvatarFrame").Anchor(Ui::kRight).Size(side, side).Offset(-pad, 0);
    frame.Fill("navyRaised", "pill");
    Ui avatar = frame.Child("Avatar").Stretch({8, 8, 8, 8});
    auto& avatarImage = avatar.Fill("navyRaised", "pill");
    avatarImage.preserveAspect = true;
    parts.avatarFrame = WeakRef(&frame.Object());
    parts.avatarImage = WeakRef(&avatarImage);

    const float buttonWidth = withAcceptButton ? 230.0f : 0.0f;
    // The text starts after one pad, or after pad + 230 + pad when the button stands there; its
    // right margin likewise clears the picture and a pad on both sides.
    const float left = pad + (withAcceptButton ? buttonWidth + pad : 0);
    Ui textUi = ui.Child("Text").Stretch({left, pad + side + pad, pad, pad});
    auto& text = textUi.Label("", "Body");
    text.persianDigits = true;
    parts.text = WeakRef(&text);

    if (withAcceptButton) {
        auto& button = GameButton::Build(ui, "AcceptButton", ButtonKind::Success, "قبول", {buttonWidth, kHeight - 40});
        Ui(button.GetGameObject()).Anchor(Ui::kLeft).Offset(pad, 0);
        parts.acceptButton = button.button;
    }
    return parts;
}
