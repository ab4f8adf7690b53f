#pragma once
// A toast: a line of text with a small picture that goes away by itself. Not a dialog: nothing
// counts, stacks or closes toasts early.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/world/Sprite.h"

class Image;
class Text;
struct ToastLayout;

class ToastMsg : public Component {
public:
    // Editor-set.
    WeakRef<Text> text;
    WeakRef<GameObject> avatarGO;  // the picture's frame
    WeakRef<Image> avatarImage;

    // Plays "TOAST", shows the picture and the message, and destroys the toast after `lifetime`
    // seconds of game time. Without a picture the frame shows its own colour.
    void Setup(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime);

    // The template's key and builder (a toast of 4 seconds is the usual one).
    static constexpr const char* kTemplateKey = "ToastMsg";
    static void BuildTemplate(GameObject& root);

protected:
    // Debug builds check that the template set the fields above.
    void OnCreated() override;
    void TakeParts(const ToastLayout& parts);
    void ShowMessage(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime);
};
