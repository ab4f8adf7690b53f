// The layouts of the tournament's two notices: the introduction (the tournament's banner, its two
// lines of news, the main button and the tutorial button) and the upcoming notice (the banner, a
// line of news and the countdown to the start over the tutorial button).
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardUpcoming.h"

namespace {

// Shared by both notices so their banners keep one size and picture. The Image is returned for the
// dialog's bannerImage handle.
Image& Banner(Ui content) {
    Ui banner = content.Child("Banner").Size(820, 400);
    return banner.Picture("CashReward/Banner_Main");
}

// Wraps long text inside a fixed width and height; the box does not grow, so `height` must suit
// the longest text shown. `text` is left out for lines that are written at run time.
Text& Lines(Ui content, std::string name, std::string_view style, float height, std::string text = "") {
    Text& label = content.Child(std::move(name)).Size(820, height).Label(std::move(text), style, TextAnchor::MiddleCenter);
    label.wrap = true;
    return label;
}

}  // namespace

// The two descriptions and the main button's label are built empty because SetActive and SetFinish
// write them for their own form. The tutorial button reads the same in both, so its label is fixed
// here. No click handler is attached in the template.
void Popup_CashRewardIntroduction::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_CashRewardIntroduction>();
    auto& card = detail::BuildDialogRoot(root, dialog, {940, 1330});
    dialog.SetTitle("تورنمنت جایزه نقدی");
    Ui content = card.Content().Column(20, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    dialog.bannerImage = WeakRef(&Banner(content));
    dialog.description1 = WeakRef(&Lines(content, "Description1", "Heading", 300));
    dialog.description2 = WeakRef(&Lines(content, "Description2", "Body", 130));
    // The buttons take 470 + 30 + 300 = 800 of the card's 940, so a wider label has little room to
    // grow into.
    Ui buttons = card.Buttons().Row(30, {}, TextAnchor::MiddleCenter);
    auto& main = GameButton::Build(buttons, "MainButton", ButtonKind::Success, "", {470, 150});
    dialog.button = main.button;
    dialog.buttonText = main.label;
    auto& help = GameButton::Build(buttons, "TutorialButton", ButtonKind::Secondary, "راهنما", {300, 150});
    dialog.toturial = help.button;
}

// This notice has a single form, so its news is written here once and only the countdown label
// changes while it is open.
void Popup_CashRewardUpcoming::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_CashRewardUpcoming>();
    auto& card = detail::BuildDialogRoot(root, dialog, {940, 1260});
    dialog.SetTitle("تورنمنت جایزه نقدی");
    Ui content = card.Content().Column(20, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    dialog.bannerImage = WeakRef(&Banner(content));
    Lines(content, "Description", "Heading", 230, "تورنمنت جایزه نقدی به زودی شروع میشه! آماده باش");
    Ui pill = content.Child("Timer").Size(700, 100);
    pill.Fill("navyDeep", "pill").color.a = 0.8f;
    pill.Child("Clock").Anchor(Ui::kRight).Size(70, 70).Offset(-36, 0).Picture("UI/Icon_Clock");
    // The inset of 120 keeps the time clear of the clock, which takes its 70 units plus the offset
    // of 36, 106 in all.
    Text& timer = pill.Child("TimerText").Stretch({40, 120, 0, 0}).Label("", "Amount", TextAnchor::MiddleCenter);
    timer.fontSize = 48;
    timer.wrap = false;
    dialog.timerText = WeakRef(&timer);
    Ui buttons = card.Buttons().Row(30, {}, TextAnchor::MiddleCenter);
    auto& help = GameButton::Build(buttons, "TutorialButton", ButtonKind::Secondary, "راهنما", {360, 150});
    dialog.tutorialButton = help.button;
}
