#pragma once
// The look of both toast templates: the toast frame of the kit, the picture in a round frame at
// its right (the start of a right-to-left line), the message beside it and, for the accept
// toast, a button at its left.
#include "engine/GameObject.h"
#include "engine/WeakRef.h"

class Button;
class Image;
class Text;

struct ToastLayout {
    static constexpr float kWidth = 960;
    static constexpr float kHeight = 170;

    WeakRef<Text> text;
    WeakRef<GameObject> avatarFrame;
    WeakRef<Image> avatarImage;
    WeakRef<Button> acceptButton;  // empty without the button

    static ToastLayout Build(GameObject& root, bool withAcceptButton);
};
