#pragma once
// The rows that the create and edit dialogs of a group lay out alike: the picture with its two
// picker buttons, the description field, the open-flag toggle and the province with its two
// picker buttons.
#include <functional>

#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Button;
class Image;
class InputField;
class Text;

namespace GroupSettingsForm {

inline constexpr float kWidth = 840;

struct AvatarRow {
    WeakRef<Image> image;
    WeakRef<Button> chooseButton;
    WeakRef<Button> chooseButtonOnAvatar;
};
AvatarRow BuildAvatarRow(Ui parent);

WeakRef<InputField> BuildDescription(Ui parent);

struct OpenRow {
    WeakRef<Text> state;
    WeakRef<Button> toggle;
};
// The toggle's taps run `onToggle`.
OpenRow BuildOpenRow(Ui parent, std::function<void()> onToggle);

struct LocationRow {
    WeakRef<Text> text;
    WeakRef<Button> chooseButton;
    WeakRef<Button> chooseButtonOnLocation;
};
LocationRow BuildLocationRow(Ui parent);

// A row of `height` across the form with a caption at the reading side; its other children
// follow the caption.
Ui CaptionedRow(Ui parent, const std::string& name, const std::string& caption, float height);

}  // namespace GroupSettingsForm
