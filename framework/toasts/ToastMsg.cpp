/*
 * Fills a toast built from the template and starts its countdown. Both Setup here and the one in
 * AcceptToastMsg go through ShowMessage, so sound, picture and lifetime behave alike for the two
 * kinds.
 */
#include "framework/toasts/ToastMsg.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/toasts/ToastLayout.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/UiTheme.h"

void ToastMsg::Setup(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime) {
    ShowMessage(message, std::move(picture), lifetime);
}

void ToastMsg::ShowMessage(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime) {
    if (auto* audio = AudioManager::Instance()) audio->Play("TOAST");
    if (auto* image = avatarImage.Get()) {
        image->sprite = std::move(picture);
        // Tests the image's sprite and not `picture`, which was moved from above and is empty by
        // now. White leaves a picture untinted.
        image->color = image->sprite ? Color::White() : UiTheme::Current().Colour("navyRaised");
    }
    if (auto* label = text.Get()) label->text = message;
    // The lifetime counts from this call, so a toast that is never set up does not expire by this
    // path.
    GetGameObject().Destroy(lifetime);
}

void ToastMsg::OnCreated() {
#ifndef NDEBUG
    // Uses the object's name because AcceptToastMsg runs this check too.
    CheckEditorFields(GetGameObject().Name(), {{"text", text.Get() != nullptr},
                                               {"avatarGO", avatarGO.Get() != nullptr},
                                               {"avatarImage", avatarImage.Get() != nullptr}});
#endif
}

void ToastMsg::TakeParts(const ToastLayout& parts) {
    text = parts.text;
    avatarGO = parts.avatarFrame;
    avatarImage = parts.avatarImage;
}

void ToastMsg::BuildTemplate(GameObject& root) { root.AddComponent<ToastMsg>().TakeParts(ToastLayout::Build(root, false)); }
