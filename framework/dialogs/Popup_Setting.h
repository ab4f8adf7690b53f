#pragma once
// The settings dialog of the main screen and of the game screens: music and effects switches,
// the support mail with the device and account facts, the terms, the referral and gift-code
// entries, the two other games of the house and, inside a match, leaving it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/core/Popup.h"
#include "framework/dialogs/SupportMail.h"

class Image;
class RectTransform;
class VerticalLayoutGroup;
class NakamaManager;
class BIManager;

class Popup_Setting : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Setting";
    enum class SettingType : int32_t { MainPanel = 0, InGamePanel = 1 };

    // What the dialog reads of the game configuration and the player's profile.
    struct Configuration {
        std::string SupportURL;
        std::string PirnLinkUrl;
        std::string VarsiLinkUrl;
        // Reads the own profile again; the mail's facts come from it. Throws when it cannot.
        std::function<Task<std::optional<SupportMailFacts>>()> refreshSupportFacts;
    };
    // Where the configuration comes from: the game-server section installs the game's own (the
    // game configuration's links, the own profile's read); none installed, an empty one.
    static std::function<Configuration()>& ConfigurationProvider();

    // Editor-set.
    WeakRef<Image> musicIcon;
    WeakRef<Image> sfxIcon;
    std::shared_ptr<const Sprite> musicOnIcon, musicOffIcon, sfxOnIcon, sfxOffIcon;
    WeakRef<RectTransform> settingBackground;
    WeakRef<GameObject> leaveMatchGameObject;
    WeakRef<GameObject> otherGamesGameObject;
    WeakRef<VerticalLayoutGroup> verticalLayoutGroup;

    std::function<void()> OnLeaveButtonAction;
    std::function<void()> OnClose;

    void Setup(SettingType settingType, std::function<void()> onLeaveButtonAction = {},
               std::function<void()> onClose = {});

    void MusicButton();
    void SFXButton();
    void SupportButton();
    void TOSButton();
    void LeaveMatchButton();
    void EnterReferralCodeButton();
    void EnterGiftCodeButton();
    void OpenPirnLink();
    void OpenVelnaLink();
    void Close() override;

    // Where the referral and gift-code entries lead; their dialogs set these (none: the button
    // only clicks). Each opens its dialog in place of this one.
    static std::function<void()>& EnterReferralCodeHook();
    static std::function<void()>& EnterGiftCodeHook();
    static std::function<void()>& OpenTermsHook();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    [[nodiscard]] static Configuration CurrentConfiguration();
    static Task<void> RunSupport(Configuration configuration);
    void ShowAudioIcons();
};
