#pragma once
// The settings dialog. From a game screen (InGamePanel) it offers leaving the game; from the
// main screen (MainPanel) it does not. Both forms switch the music and the sound effects. Its
// account, language and other-games blocks come with the settings' own work.
#include <cstdint>
#include <functional>

#include "framework/Popup.h"

class GameButton;

class Popup_Setting : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Setting";
    enum class SettingType : int32_t { MainPanel = 0, InGamePanel = 1 };

    // Editor-set.
    WeakRef<GameObject> leaveMatchGameObject;  // the leave-match block, in-game only
    WeakRef<GameButton> musicButton;
    WeakRef<GameButton> sfxButton;

    SettingType settingType = SettingType::MainPanel;
    std::function<void()> onLeaveButtonAction;
    std::function<void()> onClose;

    // Keeps both actions and shows the form of `type`.
    void Setup(SettingType type, std::function<void()> onLeave, std::function<void()> close);
    // Runs the leave action; the dialog stays open (the leave dialog opens over it).
    void LeaveMatchButton();
    void MusicButton();
    void SfxButton();
    // Runs the close action, then closes; once.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void ShowAudioStates();
};
