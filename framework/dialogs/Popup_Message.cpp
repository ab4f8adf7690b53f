/*
 * Drives the common message dialog. The set-ups combine the same steps: play the opening, place
 * the texts, choose the visible buttons, then store an OK action, start a timer, or both. OK runs
 * the stored action and then closes, while the timer either closes or hands the dialog to
 * timedAction. IsCloseCalled is shared by these paths, so the closing sounds and the base close
 * run once, and a late timer does nothing.
 */
#include "framework/dialogs/Popup_Message.h"

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/extensions/GameExtensions.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

}  // namespace

void Popup_Message::SetupGeneral() {
    PlaySound("POP");
    PlayPopupAnimation();
}

// Only the title is shaped here, and only when asked; the message goes to messageRTL as given.
void Popup_Message::Show(const std::string& layer, const std::string& titleText, const std::string& message,
                         bool shaped) {
    SetupGeneral();
    InitCanvas(layer);
    SetTitle(shaped ? GameExtensions::ToFixFarsi(titleText, false, true) : titleText);
    SetText(messageRTL, message);
}

// The close button is always set, but an empty `ok` leaves the OK button as it was: (false,
// std::nullopt) hides close and does not touch OK.
void Popup_Message::SetButtons(bool close, std::optional<bool> ok) {
    if (auto* button = closeButton.Get()) button->SetActive(close);
    if (auto* button = ButtonOK.Get(); button && ok) button->SetActive(*ok);
}

void Popup_Message::StartTimer(float lifetime, bool closes) {
    auto* loop = MainLoop::Current();
    if (!loop) return;
    // A dialog set up again drops its earlier timer: after 5 seconds and then 2, only the second
    // one fires.
    if (timer != 0) loop->CancelTimer(timer);
    // Held weakly: a dialog released before its time never closes anything later.
    timer = loop->Schedule(lifetime, TimeKind::Game, [self = WeakRef(this), closes] {
        // If the player has already closed the dialog, neither the close nor the timed action may
        // run.
        if (!self || self->IsCloseCalled) return;
        self->timer = 0;
        if (closes) {
            self->Close();
        } else if (self->timedAction) {
            self->timedAction(self.Get());
        }
    });
}

void Popup_Message::Setup(float lifetime, const std::string& titleText, const std::string& message) {
    Setup("Popup", lifetime, titleText, message);
}

void Popup_Message::Setup(const std::string& layer, float lifetime, const std::string& titleText,
                          const std::string& message) {
    Show(layer, titleText, message, true);
    SetButtons(false, false);
    StartTimer(lifetime, true);
}

void Popup_Message::Setup(const std::string& layer, float lifetime, const std::string& titleText,
                          const std::string& message, DialogAction action) {
    // Reset so that a dialog used again can close; left true, both Close and the timer callback
    // would return at once.
    IsCloseCalled = false;
    Show(layer, titleText, message, true);
    SetButtons(false, action != nullptr);
    // Adapts the dialog-taking action to the plain callback OK expects; without an action OK is
    // hidden and has nothing to run.
    okButton = action ? std::function<void()>([self = WeakRef(this), action] { action(self.Get()); }) : nullptr;
    StartTimer(lifetime, true);
}

void Popup_Message::SetupWaitClick(const std::string& layer, float lifetime, const std::string& titleText,
                                   const std::string& message, DialogAction action) {
    IsCloseCalled = false;
    Show(layer, titleText, message, true);
    SetButtons(false, true);
    okButton = action ? std::function<void()>([self = WeakRef(this), action] { action(self.Get()); }) : nullptr;
    // The action is needed twice, for OK and for the timer. The lambda above took a copy, so the
    // move has to come after it.
    timedAction = std::move(action);
    StartTimer(lifetime, false);
}

void Popup_Message::Setup(const std::string& titleText, const std::string& message) {
    SetupGeneral();
    InitCanvas("Popup");
    // Unshaped into `title`; in the kit's card that is the ribbon's title, fitted like the base's.
    if (title.Get() == Popup::titleText.Get()) {
        SetTitle(titleText);
    } else {
        SetText(title, titleText);
    }
    SetText(messageRTL, message);
    SetButtons(true, false);
}

void Popup_Message::Setup(const std::string& titleText, const std::string& message, std::function<void()> okAction,
                          bool showCloseButton) {
    Show("Popup", titleText, message, true);
    SetButtons(showCloseButton, std::nullopt);
    okButton = std::move(okAction);
}

void Popup_Message::Setup(const std::string& layer, const std::string& titleText, const std::string& message,
                          std::function<void()> okAction) {
    Show(layer, titleText, message, true);
    SetButtons(false, std::nullopt);
    okButton = std::move(okAction);
}

void Popup_Message::SetupLegacy(const std::string& layer, const std::string& titleText, const std::string& message,
                                std::function<void()> okAction, std::function<void(Text&)> textCallback) {
    // The empty message clears messageRTL, which is then hidden; the real message is shaped and
    // put into messageLegacy below. The title stays unshaped here.
    Show(layer, titleText, "", false);
    SetButtons(false, std::nullopt);
    okButton = std::move(okAction);
    if (auto* rtl = messageRTL.Get()) rtl->GetGameObject().SetActive(false);
    if (auto* legacy = messageLegacy.Get()) {
        legacy->GetGameObject().SetActive(true);
        legacy->text = GameExtensions::ToFixFarsi(message, false, true);
        if (textCallback) textCallback(*legacy);
    }
}

void Popup_Message::OkButtonClick() {
    PlaySound("BUTTON");
    // The action may release the dialog (open another in its place): held weakly over it.
    auto self = WeakRef(this);
    if (okButton) {
        // Runs a copy, because the action may set the dialog up again or release it, which would
        // replace or destroy okButton in the middle of its own call.
        auto action = okButton;
        action();
    }
    // If the action released the dialog there is nothing left to close; if it already closed it,
    // Close returns at its guard.
    if (self) self->Close();
}

void Popup_Message::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
