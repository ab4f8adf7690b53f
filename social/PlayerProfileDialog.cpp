/*
 * Builds and runs the profile notice card. BuildTemplate wires its one message label, Setup stores
 * the id and the close action and then fills in a fixed title and text, and Close hands control to
 * the opener before the base close.
 */
#include "social/PlayerProfileDialog.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/GlobalLogger.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void Popup_InspectProfile::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_InspectProfile>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 520});
    Ui content = card.Content();
    auto& message = content.Child("Message").Stretch().Label("", "Body", TextAnchor::MiddleCenter);
    dialog.messageText = WeakRef(&message);
}

void Popup_InspectProfile::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"messageText", messageText.Get() != nullptr}});
#endif
}

void Popup_InspectProfile::Setup(const std::string& id, std::function<void()> action) {
    userId = id;
    closeAction = std::move(action);
    GlobalLogger::Log("Popup_InspectProfile.Setup " + userId);
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    SetTitle("پروفایل بازیکن");
    if (auto* text = messageText.Get()) text->text = "پروفایل کامل بازیکن به‌زودی همین‌جا نمایش داده می‌شود.";
}

void Popup_InspectProfile::Close() {
    if (IsCloseCalled) return;
    // The flag goes up before the action runs, so an action that calls Close again returns at
    // once.
    IsCloseCalled = true;
    if (closeAction) {
        auto action = std::move(closeAction);
        // A moved-from std::function is in an unspecified state, so the member is emptied
        // explicitly before the call.
        closeAction = nullptr;
        action();
    }
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
