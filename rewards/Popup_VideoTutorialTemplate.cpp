// The tutorial-video offer's layout: the video's still in a frame with a play mark, a line on
// the reward and what it takes, the reward itself and the watch button.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"
#include "rewards/Popup_VideoTutorial.h"

void Popup_VideoTutorial::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_VideoTutorial>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 1000});
    dialog.SetTitle("ویدیوی آموزشی");

    Ui content = card.Content().Column("m", {}, TextAnchor::MiddleCenter);
    Ui picture = content.Child("Video").Size(420, 420);
    picture.Child("Glow").Stretch({-60, -60, -60, -60}).Picture("UI/Glow");
    picture.Child("Icon").Stretch().Picture("UI/Icon_Tutorial");
    auto& message = content.Child("Message").Size(780, 170).Label(
        "ویدیوی آموزش بازی را تا آخر ببین و هدیه‌ات را بگیر!", "Body", TextAnchor::MiddleCenter);
    message.wrap = true;

    auto& claim = GameButton::Build(card.Buttons(), "ClaimButton", ButtonKind::Success, "تماشای ویدیو");
    dialog.claimButton = claim.button;
}
