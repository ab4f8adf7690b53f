/*
 * Builds the toast bar and returns weak references to the parts that its user fills in. Sizes
 * start from kWidth and kHeight: the picture takes the right end, the optional button the left,
 * and the text gets the width that remains. A change to one margin therefore has to be carried
 * into the text's width and position.
 */
#include "framework/ToastLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

RectTransform& Child(GameObject& parent, const char* name, Vector2 size, Vector2 anchor, Vector2 position) {
    auto& rect = parent.CreateChild(name).AddComponent<RectTransform>();
    // Both anchors are one point, so the position counts from that point of the parent: {1, 0.5}
    // is the middle of its right edge, {0, 0.5} of its left.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

ToastLayout ToastLayout::Build(GameObject& root, bool withAcceptButton) {
    ToastLayout parts;
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetSizeDelta({kWidth, kHeight});
    // Repeats the fixed size for a parent layout that sizes its children by preference.
    auto& element = root.AddComponent<LayoutElement>();
    element.preferredWidth = kWidth;
    element.preferredHeight = kHeight;
    auto& background = root.AddComponent<Image>();
    background.color = Color::FromRGBA8(46, 58, 94, 242);
    background.cornerRadius = 36;

    // 170 - 40 = 130, which leaves 20 above and below the picture.
    const float side = kHeight - 40;
    auto& frame = Child(root, "AvatarFrame", {side, side}, {1, 0.5f}, {-20 - side / 2, 0});
    auto& frameImage = frame.GetGameObject().AddComponent<Image>();
    frameImage.color = Color::White();
    frameImage.cornerRadius = side / 2;
    frameImage.raycastTarget = false;
    // 12 smaller than the frame, so a white ring 6 wide shows around the picture.
    auto& avatar = Child(frame.GetGameObject(), "Avatar", {side - 12, side - 12}, {0.5f, 0.5f}, {0, 0});
    auto& avatarImage = avatar.GetGameObject().AddComponent<Image>();
    avatarImage.color = kIconColor;
    avatarImage.cornerRadius = (side - 12) / 2;
    avatarImage.preserveAspect = true;
    avatarImage.raycastTarget = false;
    parts.avatarFrame = WeakRef(&frame.GetGameObject());
    parts.avatarImage = WeakRef(&avatarImage);

    const float buttonWidth = withAcceptButton ? 220.0f : 0.0f;
    // Without the button 960 - 130 - 80 = 750; with it another 220 + 20 go, leaving 510. In the
    // second case the text ends 280 from the left edge and the button at 240, so 40 stay free
    // between them.
    const float textWidth = kWidth - side - 80 - buttonWidth - (withAcceptButton ? 20 : 0);
    auto& textRect = Child(root, "Text", {textWidth, kHeight - 30}, {1, 0.5f}, {-40 - side - textWidth / 2, 0});
    auto& text = textRect.GetGameObject().AddComponent<Text>();
    text.fontSize = 40;
    text.color = Color::White();
    text.alignment = TextAnchor::MiddleRight;
    text.persianDigits = true;
    parts.text = WeakRef(&text);

    if (withAcceptButton) {
        auto& buttonRect = Child(root, "AcceptButton", {buttonWidth, kHeight - 50}, {0, 0.5f}, {20 + buttonWidth / 2, 0});
        auto& buttonImage = buttonRect.GetGameObject().AddComponent<Image>();
        buttonImage.color = Color(0.22f, 0.72f, 0.38f, 1);
        buttonImage.cornerRadius = 28;
        auto& button = buttonRect.GetGameObject().AddComponent<Button>();
        button.targetGraphic = WeakRef<Graphic>(&buttonImage);
        auto& labelRect = Child(buttonRect.GetGameObject(), "Label", {buttonWidth, kHeight - 50}, {0.5f, 0.5f}, {0, 0});
        auto& label = labelRect.GetGameObject().AddComponent<Text>();
        label.text = "قبول";
        label.fontSize = 40;
        label.bold = true;
        label.alignment = TextAnchor::MiddleCenter;
        parts.acceptButton = WeakRef(&button);
    }
    return parts;
}
