/*
 * Builds the form rows from shared widgets and returns weak references to the parts a dialog must
 * fill or listen to. The open and location rows start from the captioned row, while the avatar row
 * and the description lay themselves out. Only the open toggle is wired here; the picker buttons
 * are returned without listeners, so the caller has to add them.
 */
#include "groups/GroupSettingsForm.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/FitText.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"

namespace GroupSettingsForm {

namespace {

constexpr float kCaptionWidth = 260;
constexpr float kRowHeight = 104;

// A plain button over the whole of `ui`, drawn by `graphic`.
Button& Tappable(Ui ui, Image& graphic) {
    // The button is tapped through this graphic, so the graphic has to take part in hit testing.
    graphic.raycastTarget = true;
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&graphic);
    return button;
}

}  // namespace

Ui CaptionedRow(Ui parent, const std::string& name, const std::string& caption, float height) {
    Ui row = parent.Child(name).Size(kWidth, height);
    row.Row("m", {}, TextAnchor::MiddleRight);
    auto& label = row.Child("Caption").Size(kCaptionWidth, height).Label(caption, "Heading", TextAnchor::MiddleRight);
    label.wrap = false;
    // With wrapping off, a long caption must fit on one line of its column, so its text is fitted,
    // with the style's own size and 26 as the bounds.
    FitTextToWidth(label, label.fontSize, 26);
    return row;
}

AvatarRow BuildAvatarRow(Ui parent) {
    AvatarRow made;
    Ui row = parent.Child("AvatarRow").Size(kWidth, 230);
    row.Row("l", {}, TextAnchor::MiddleCenter);
    Ui tile = row.Child("GroupAvatar").Size(220, 220);
    auto& back = tile.Frame("panel");
    // The panel frame doubles as the button's graphic, which makes the whole tile a second way to
    // the picker beside the labelled button.
    made.chooseButtonOnAvatar = WeakRef(&Tappable(tile, back));
    made.image = WeakRef(&tile.Child("GroupAvatarImage").Size(176, 176).Picture("Group_Avatar_Apple"));
    // The centred pivot puts the badge's middle 30 units in from the corner; being 72 wide, it
    // reaches 36 to each side and overhangs the tile's left edge by 6.
    Ui badge = tile.Child("EditBadge").Anchor(Ui::kBottomLeft).Pivot({0.5f, 0.5f}).Size(72, 72).Offset(30, 30);
    badge.Fill("primary", "pill");
    badge.Child("Icon").Size(40, 40).Picture("UI/Icon_Edit");
    auto& choose = GameButton::Build(row, "ChooseAvatarButton", ButtonKind::Secondary, "تغییر نشان", {320, 112});
    made.chooseButton = choose.button;
    return made;
}

WeakRef<InputField> BuildDescription(Ui parent) {
    auto& field = TextField::Build(parent, "DescriptionInput", "توضیحات اتحاد (حداکثر ۱۱۵ حرف)", {kWidth, 210});
    // The typed text and the placeholder get the same wrapping, size and corner, so the hint sits
    // where the typing will appear. A child that is not found is skipped.
    for (const char* part : {"Text", "Placeholder"}) {
        auto* child = field.GetGameObject().Find(part);
        auto* text = child ? child->GetComponent<Text>() : nullptr;
        if (!text) continue;
        text->wrap = true;
        text->fontSize = 28;
        text->alignment = TextAnchor::UpperRight;
    }
    return field.input;
}

OpenRow BuildOpenRow(Ui parent, std::function<void()> onToggle) {
    OpenRow made;
    Ui row = CaptionedRow(parent, "OpenRow", "نوع اتحاد", kRowHeight);
    auto& toggle = GameButton::Build(row, "OpenStateButton", ButtonKind::Primary, "عمومی", {300, kRowHeight});
    made.toggle = toggle.button;
    // The button's own label serves as the state text, so a dialog shows the other state by
    // rewriting it.
    made.state = toggle.label;
    if (auto* button = toggle.button.Get()) {
        // The callback moves into the listener and lives as long as it does; an empty one makes a
        // tap do nothing.
        button->onClick.AddPersistentListener([onToggle = std::move(onToggle)] {
            if (onToggle) onToggle();
        });
    }
    // The hint takes what the caption and the toggle leave: 840 - 260 - 300 = 280, less the two
    // gaps between the three children.
    auto& hint = row.Child("OpenHint").Size(kWidth - kCaptionWidth - 300 - 2 * Ui::Space("m"), kRowHeight)
                     .Label("برای تغییر بزن", "Caption", TextAnchor::MiddleRight);
    hint.wrap = false;
    return made;
}

LocationRow BuildLocationRow(Ui parent) {
    LocationRow made;
    Ui row = CaptionedRow(parent, "LocationRow", "استان", kRowHeight);
    Ui field = row.Child("LocationField").Size(320, kRowHeight);
    auto& frame = field.Frame("field");
    made.chooseButtonOnLocation = WeakRef(&Tappable(field, frame));
    auto& text = field.Child("GroupLocationText").Stretch({32, 32, 8, 8}).Label("", "Field", TextAnchor::MiddleRight);
    text.wrap = false;
    made.text = WeakRef(&text);
    auto& choose = GameButton::Build(row, "ChooseLocationButton", ButtonKind::Secondary, "انتخاب", {200, kRowHeight});
    if (auto* label = choose.label.Get()) label->fontSize = 32;
    made.chooseButton = choose.button;
    return made;
}

}  // namespace GroupSettingsForm
