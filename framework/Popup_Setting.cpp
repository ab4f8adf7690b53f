/*
 * Runs the settings dialog. Setup keeps the caller's two actions, picks the form and paints both
 * sound switches from the stored settings. Afterwards each switch button calls AudioManager and
 * repaints its icon from the state that call returns, so icon and setting stay together. Leaving
 * and closing run the caller's actions, which may tear the dialog down while its own method is
 * still running.
 */
#include "framework/Popup_Setting.h"

#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "framework/DialogSound.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

void Popup_Setting::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"leaveMatchGameObject", leaveMatchGameObject.Get() != nullptr},
                                     {"musicButton", musicButton.Get() != nullptr},
                                     {"sfxButton", sfxButton.Get() != nullptr}});
#endif
}

void Popup_Setting::Setup(SettingType type, std::function<void()> onLeave, std::function<void()> close) {
    settingType = type;
    onLeaveButtonAction = std::move(onLeave);
    onClose = std::move(close);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    // Only the block's visibility depends on `type`; the leave action is kept for both forms.
    if (auto* leave = leaveMatchGameObject.Get()) leave->SetActive(type == SettingType::InGamePanel);
    ShowAudioStates();
}

void Popup_Setting::LeaveMatchButton() {
    PlayDialogSound("BUTTON");
    if (onLeaveButtonAction) {
        // Runs a copy, because the action may destroy the dialog or set it up again, and with it
        // the function object being executed.
        auto action = onLeaveButtonAction;
        action();
    }
}

namespace {

void ShowSwitch(const WeakRef<GameButton>& button, bool on) {
    auto* kit = button.Get();
    // A missing button, icon or catalogue leaves the picture as it was.
    if (!kit || !kit->icon) return;
    if (auto* catalogue = AssetCatalogue::Current()) {
        kit->icon->sprite = catalogue->LoadSprite(on ? "UI/Icon_SoundOn" : "UI/Icon_SoundOff");
    }
}

}  // namespace

void Popup_Setting::ShowAudioStates() {
    auto* audio = AudioManager::Instance();
    // Without an audio manager (a scene with no sound data) both show as on, as stored by default.
    const bool music = audio ? audio->GetSetting().Music : true;
    const bool sfx = audio ? audio->GetSetting().SFX : true;
    ShowSwitch(musicButton, music);
    ShowSwitch(sfxButton, sfx);
}

void Popup_Setting::MusicButton() {
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    ShowSwitch(musicButton, audio->OnOffMusic(false));
}

void Popup_Setting::SfxButton() {
    PlayDialogSound("BUTTON");
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    ShowSwitch(sfxButton, audio->OnOffSFX(false));
}

void Popup_Setting::Close() {
    if (IsCloseCalled) return;
    // Set before the action runs, so an action that calls Close again returns at the check above.
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    auto self = WeakRef(this);
    if (onClose) {
        auto action = onClose;
        action();
    }
    // The weak reference is empty if the action destroyed the dialog. The base version is named
    // outright, since a virtual call would come back to this method and stop at its guard.
    if (self) self->Popup::Close();
}
