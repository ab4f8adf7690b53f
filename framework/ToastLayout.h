#pragma once
// The look of both toast templates: a dark rounded bar, the picture in a frame at its right
// (the start of a right-to-left line), the message beside it and, for the accept toast, a
// button at its left.
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/WeakRef.h"

class Button;
class Image;
class Text;

struct ToastLayout {
    static constexpr float kWidth = 960;
    static constexpr float kHeight = 170;
    static constexpr Color kIconColor = Color(0.96f, 0.62f, 0.18f, 1);  // a frame with no picture

    WeakRef<Text> text;
    WeakRef<GameObject> avatarFrame;
    WeakRef<Image> avatarImage;
    WeakRef<Button> acceptButton;  // empty without the button

    static ToastLayout Build(GameObject& root, bool withAcceptButton);
};
