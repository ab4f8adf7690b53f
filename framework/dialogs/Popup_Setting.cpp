/*
 * Runs the settings dialog: Setup dresses it for the main screen or for a match, and the button
 * methods act on audio, links and hooks. The audio manager owns the music and effects states; the
 * dialog keeps no copy and reads them back after each switch. The configuration provider and the
 * three hooks are static, so they are shared by all instances and can be installed before a dialog
 * exists. A missing service or hook makes its step do nothing.
 */
#include "framework/dialogs/Popup_Setting.h"

#include <exception>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PlatformServices.h"
#include "framework/core/ServiceLocator.h"

namespace {

// The off look of a switch whose off picture is its on picture.
constexpr float kOffIconAlpha = 0.35f;

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void Design(const std::string& a, const std::string& b, const std::string& c) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign(a, b, c);
}

// The background keeps its width and horizontal place.
void Place(RectTransform& background, float height, float y) {
    // Axis 1 is the vertical one, so only the height changes.
    background.SetSizeWithCurrentAnchors(1, height);
    background.SetAnchoredPosition({background.AnchoredPosition().x, y});
}

void RunHook(const std::function<void()>& hook) {
    if (hook) hook();
}

// The phone's browser or mail app; an empty link is handed over as it is.
void OpenURL(const std::string& url) {
    if (auto& apps = PlatformServices::Shared().externalApps) apps->OpenURL(url);
}

}  // namespace

// The provider lives in a function-local static, made at the first call. The reference lets the
// caller install one by plain assignment, and a later assignment replaces it for every dialog.
std::function<Popup_Setting::Configuration()>& Popup_Setting::ConfigurationProvider() {
    static std::function<Configuration()> provider;
    return provider;
}

// Asked again at each use, so a provider installed or changed while the dialog is open counts from
// the next tap. With none, the links are empty and there is no facts reader.
Popup_Setting::Configuration Popup_Setting::CurrentConfiguration() {
    auto& provider = ConfigurationProvider();
    return provider ? provider() : Configuration{};
}

std::function<void()>& Popup_Setting::EnterReferralCodeHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& Popup_Setting::EnterGiftCodeHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& Popup_Setting::OpenTermsHook() {
    static std::function<void()> hook;
    return hook;
}

void Popup_Setting::OnEnabled() {
    PlaySound("POP");
    ShowAudioIcons();
}

void Popup_Setting::ShowAudioIcons() {
    auto* audio = AudioManager::Instance();
    // Without an audio manager both switches are drawn as on.
    const auto [music, sfx] = audio ? audio->GetAudioStates() : std::pair<bool, bool>{true, true};
    if (auto* icon = musicIcon.Get()) {
        icon->sprite = music ? musicOnIcon : musicOffIcon;
        // The alpha is written in both cases, so switching the music on again undoes the fade.
        icon->color.a = music ? 1.0f : kOffIconAlpha;
    }
    if (auto* icon = sfxIcon.Get()) icon->sprite = sfx ? sfxOnIcon : sfxOffIcon;
}

void Popup_Setting::Setup(SettingType settingType, std::function<void()> onLeaveButtonAction,
                          std::function<void()> onClose) {
    // Both callbacks are replaced at each Setup; leaving an argument out clears the one set
    // before.
    OnLeaveButtonAction = std::move(onLeaveButtonAction);
    OnClose = std::move(onClose);
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    auto* background = settingBackground.Get();
    // The two cases mirror each other: a match shows the leave button on a card 775 high, the main
    // screen shows the other games on one of 838. Each case sets both objects, so the result does
    // not depend on what an earlier Setup left.
    switch (settingType) {
        case SettingType::InGamePanel:
            if (background) Place(*background, 775, 12.5f);
            if (auto* leave = leaveMatchGameObject.Get()) leave->SetActive(true);
            if (auto* games = otherGamesGameObject.Get()) games->SetActive(false);
            break;
        case SettingType::MainPanel:
            if (background) Place(*background, 838, -20);
            if (auto* leave = leaveMatchGameObject.Get()) leave->SetActive(false);
            if (auto* games = otherGamesGameObject.Get()) games->SetActive(true);
            Design("Othergames", "Pirn", "Shown");
            Design("Othergames", "Velna", "Shown");
            break;
        // For a value outside the enumeration the dialog has already opened with its callbacks
        // stored, but the card's place and padding stay as they were.
        default:
            return;
    }
    if (auto* layout = verticalLayoutGroup.Get()) layout->padding = RectOffset{0, 0, 37, 0};
    // The buttons take their places now, not at the next frame: a tap at once lands where it is seen.
    CanvasForceUpdate();
}

void Popup_Setting::MusicButton() {
    // The manager changes its state first; ShowAudioIcons then reads it back, so the icon follows
    // the manager and not the tap.
    if (auto* audio = AudioManager::Instance()) audio->OnOffMusic(false);
    ShowAudioIcons();
}

void Popup_Setting::SFXButton() {
    // The click first, so that it is heard when the effects were on.
    PlaySound("BUTTON");
    if (auto* audio = AudioManager::Instance()) audio->OnOffSFX(false);
    ShowAudioIcons();
}

void Popup_Setting::SupportButton() {
    PlaySound("BUTTON");
    // The static task takes its configuration by value, so it needs neither the dialog nor the
    // provider while it waits.
    RunSupport(CurrentConfiguration()).Forget();
}

// The mail opens even when the dialog has closed meanwhile; nothing of the dialog is touched.
Task<void> Popup_Setting::RunSupport(Configuration configuration) {
    std::optional<SupportMailFacts> facts;
    try {
        // Without a reader the facts stay empty and the mail opens at once, its placeholders
        // replaced by nothing.
        if (configuration.refreshSupportFacts) facts = co_await configuration.refreshSupportFacts();
    } catch (const std::exception& e) {
        // The mail still opens, without the facts.
        GlobalLogger::LogWarning(std::string("Popup_Setting: the profile was not read: ") + e.what());
        facts.reset();
    }
    OpenURL(SupportMailLink(configuration.SupportURL, facts));
}

void Popup_Setting::TOSButton() {
    PlaySound("BUTTON");
    RunHook(OpenTermsHook());
}

void Popup_Setting::LeaveMatchButton() {
    PlaySound("BUTTON");
    // The dialog does not close itself here; that is left to the action.
    if (OnLeaveButtonAction) OnLeaveButtonAction();
}

void Popup_Setting::EnterReferralCodeButton() {
    PlaySound("BUTTON");
    RunHook(EnterReferralCodeHook());
}

void Popup_Setting::EnterGiftCodeButton() {
    PlaySound("BUTTON");
    RunHook(EnterGiftCodeHook());
}

void Popup_Setting::OpenPirnLink() {
    Design("Othergames", "Pirn", "Click");
    OpenURL(CurrentConfiguration().PirnLinkUrl);
}

void Popup_Setting::OpenVelnaLink() {
    Design("Othergames", "Velna", "Click");
    OpenURL(CurrentConfiguration().VarsiLinkUrl);
}

void Popup_Setting::Close() {
    // The flag is set before OnClose runs, so a second tap, or a callback that itself calls Close,
    // returns here. Otherwise the sounds and the callback would run twice, or the calls would
    // recurse.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    if (OnClose) OnClose();
    Popup::Close();
}
