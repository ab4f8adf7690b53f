// The main screen's set-up, in its order, and the top bar.
#include "home/Panel_Main.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "board/Popup_OfflineOptions.h"
#include "engine/Tween.h"
#include "home/AnimationTopSection.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/core/ServiceLocator.h"
#include "framework/widgets/TabManager.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"
#include "server/Popup_EmailDialog.h"
#include "server/Wallet.h"
#include "social/Popup_InspectProfile.h"
#include "progression/Panel_Leaderboard.h"

namespace {

// Looked up on every call and not kept, so code that resumes after a wait gets the facade
// registered at that time. Callers have to check for null.
std::shared_ptr<NakamaManager> Facade() { return ServiceLocator::TryFind<NakamaManager>(); }

// Null means that there is no facade or that it holds no profile yet. The shared pointer keeps the
// record alive across waits even when the facade is dropped.
std::shared_ptr<const NakamaUserData> SelfProfile() {
    auto nakama = Facade();
    return nakama ? nakama->selfNakamaUserData : nullptr;
}

std::shared_ptr<Wallet> FacadeWallet() {
    auto nakama = Facade();
    return nakama ? nakama->Wallet : nullptr;
}

// One server step of the set-up. The facade is let go while the step waits, so a reset of the
// services may drop it; a failed step is logged and the set-up goes on with what the facade
// holds, so the screen is never left with its buttons unwired.
template <typename Start>
Task<void> ServerStep(const char* name, Start start) {
    // Without a facade the step is skipped silently. Otherwise both the call that creates the task
    // and the wait for it lie inside the try, so an exception from either is logged; one not
    // derived from std::exception still reaches the caller.
    auto nakama = Facade();
    if (!nakama) co_return;
    try {
        auto step = start(*nakama);
        nakama.reset();
        (void)co_await std::move(step);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Panel_Main :: ") + name + " failed: " + e.what());
    }
}

void Report(onboardingStates step) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->OnboardingActionHappened(step);
}

// The wallet and the profile as JSON for the log; their own writers live with the server records.
std::string WalletJson(const Wallet& wallet) {
    // The ordered type keeps the fields in the order written here, where the plain one would sort
    // them by key.
    nlohmann::ordered_json j{{"Coins", wallet.Coins}, {"Gems", wallet.Gems}};
    return j.dump();
}

std::string ProfileJson(const NakamaUserData& profile) {
    // An absent text is written as an empty one, so the log does not tell the two apart.
    nlohmann::ordered_json j{{"UserID", profile.UserID.value_or("")},
                             {"Username", profile.Username.value_or("")},
                             {"DisplayName", profile.DisplayName.value_or("")},
                             {"Level", profile.Level},
                             {"XP", profile.XP}};
    return j.dump();
}

// The offline options in place of the top dialog, then their set-up.
Task<void> OpenOfflineOptions(WeakRef<ClientCoordinator> coordinator) {
    // The weak reference is a parameter by value, so it lives in the coroutine's frame after the
    // button's handler has returned. It is empty when there was no coordinator at the tap.
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPopupAsync<Popup_OfflineOptions>(false);
    Popup_OfflineOptions* options = co_await std::move(opening);
    if (options) options->Setup();
}

std::string AmountText(int64_t amount) {
    return GameExtensions::ToFixFarsi(GameExtensions::GetNumericDisplayAmountFromRaw(std::to_string(amount)));
}

}  // namespace

void Panel_Main::OnCreated() {
    Panel::OnCreated();
#ifndef NDEBUG
    // Debug builds pass each field's name and whether it is set; builds with NDEBUG skip the list
    // altogether. A new editor field needs its own row here to be included.
    CheckEditorFields(kTemplateKey,
                      {{"tabManager", tabManager.Get() != nullptr},
                       {"coinAmountText", coinAmountText.Get() != nullptr},
                       {"gemAmountText", gemAmountText.Get() != nullptr},
                       {"coinAmountButton", coinAmountButton.Get() != nullptr},
                       {"gemAmountButton", gemAmountButton.Get() != nullptr},
                       {"xpSlider", xpSlider.Get() != nullptr},
                       {"xpSliderText", xpSliderText.Get() != nullptr},
                       {"xpButton", xpButton.Get() != nullptr},
                       {"avatarImage", avatarImage.Get() != nullptr},
                       {"frameImage", frameImage.Get() != nullptr},
                       {"bannerImage", bannerImage.Get() != nullptr},
                       {"logoImage", logoImage.Get() != nullptr},
                       {"serverNotificationText", serverNotificationText.Get() != nullptr},
                       {"levelImage", levelImage.Get() != nullptr},
                       {"levelText", levelText.Get() != nullptr},
                       {"nameText", nameText.Get() != nullptr},
                       {"avatarBtn", avatarBtn.Get() != nullptr},
                       {"notificationButton", notificationButton.Get() != nullptr},
                       {"settingButton", settingButton.Get() != nullptr},
                       {"leaderboardButton", leaderboardButton.Get() != nullptr},
                       {"notificationAlertMarkGameObject", notificationAlertMarkGameObject.Get() != nullptr},
                       {"selectGameGO", selectGameGO.Get() != nullptr},
                       {"onlineBtn", onlineBtn.Get() != nullptr},
                       {"offlineBtn", offlineBtn.Get() != nullptr},
                       {"arenaSectionGO", arenaSectionGO.Get() != nullptr},
                       {"arenaBackBtn", arenaBackBtn.Get() != nullptr},
                       {"tabButtonsGO", tabButtonsGO.Get() != nullptr},
                       {"friendTabButtonAlertGameObject", friendTabButtonAlertGameObject.Get() != nullptr},
                       {"groupTabButtonAlertGameObject", groupTabButtonAlertGameObject.Get() != nullptr},
                       {"animationTopSection", animationTopSection.Get() != nullptr},
                       {"animationFriendPage", animationFriendPage.Get() != nullptr}});
#endif
}

void Panel_Main::OnDestroyed() {
    // Set before anything else is taken down, so that a cosmetic load or a wallet update arriving
    // late sees it and leaves the widgets alone.
    IsDestroyCalled = true;
    Unsubscribe();
    Panel::OnDestroyed();
}

// Replaces the button's listeners instead of adding to them. Set-up can run more than once, and
// from offline to online, so adding would make one tap fire twice or still open the offline
// dialog. Listeners added elsewhere are removed too, and an unset button is skipped.
void Panel_Main::Wire(const WeakRef<Button>& button, std::function<void()> action) {
    auto* target = button.Get();
    if (!target) return;
    target->onClick.RemoveAllListeners();
    target->onClick.AddListener(std::move(action));
}

Task<void> Panel_Main::Setup() {
    return StartTask([this] { return RunSetup(); });
}

// The buttons come alive in stages, because the wiring stands between waits: the wallet, profile,
// leaderboard and online buttons after the cosmetics have loaded, the arena's back and the
// notification button after the party step. Moving a wait therefore changes when a button starts
// to answer.
Task<void> Panel_Main::RunSetup() {
    ++setupCount;
    GlobalLogger::Log("Panel Main Setup called");
    Report(onboardingStates::DisplayMainPanel);
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator && coordinator->clientState == PemtarClientState::Offline) {
        // WireOffline is called directly and not through SetupOffline, which would count this run
        // a second time.
        WireOffline();
        co_return;
    }
    // The facade keeps the server's clock for the countdowns of other features.
    co_await ServerStep("GetServerTime", [](NakamaManager& n) { return n.GetServerTime(); });
    co_await ServerStep("UpdateSelfStatus", [](NakamaManager& n) { return n.UpdateSelfStatus(FriendStatus::Menu); });

    // These checks are started and not awaited here, so the set-up does not wait for their
    // results.
    StartCheck(&Panel_Main::InitFriendAlertGameObject);
    StartCheck(&Panel_Main::CheckForAnyNotSeenNotification);
    StartCheck(&Panel_Main::CheckGroupChatLastSeenMessageID);

    // The e-mail suggestion shows once per installation, to a player past the first level who
    // has not bound an address.
    auto profile = SelfProfile();
    // Level 2 is the first that qualifies; a missing profile or a stored address skips the
    // suggestion. The same profile pointer feeds the cosmetics, level and XP steps below, so it is
    // taken after the first server steps.
    if (PlayerPrefsData::EmailAddress().empty() && profile && profile->Level >= 2 &&
        !PlayerPrefsData::HasSeenEnterEmail()) {
        // Marked before the dialog opens, so another set-up running in the meantime does not offer
        // it again.
        PlayerPrefsData::SetHasSeenEnterEmail(true);
        OpenSuggestEmail();
    }

    // Has to come before the reload near the end, so that the events it raises find this screen
    // listening.
    Subscribe();

    co_await LoadCosmetics(profile);
    // The first amounts go through the same method as later wallet events, so both are shown by
    // the same rules.
    onUpdateWallet(FacadeWallet());
    if (profile) ShowLevel(*profile);

    // The handlers run long after this coroutine has ended, so they hold the screen weakly and
    // test it at each tap.
    auto self = WeakRef(this);
    Wire(coinAmountButton, [self] {
        if (self) self->OnWalletButton();
    });
    Wire(gemAmountButton, [self] {
        if (self) self->OnWalletButton();
    });
    const auto inspect = [self] {
        if (self) FireAndForget(self->StartTask([page = self.Get()] { return page->OnInspectProfile(); }));
    };
    Wire(avatarBtn, inspect);

    if (profile) ShowXp(*profile);
    Wire(xpButton, inspect);

    // Without a facade the text is emptied, so the wording from the layout does not stay on
    // screen.
    if (auto* notice = serverNotificationText.Get()) {
        auto nakama = Facade();
        notice->text = nakama ? nakama->AlertMessage : std::string();
    }

    Wire(leaderboardButton, [self] {
        if (self) FireAndForget(self->StartTask([page = self.Get()] { return page->OnLeaderboardButton(); }));
    });
    Wire(onlineBtn, [self] {
        if (self) self->OnOnlineButton();
    });

    // A party the player still holds when the main screen opens is closed (leader) or left (member).
    co_await ServerStep("CloseParty", [](NakamaManager& n) { return n.CloseParty(); });

    Wire(arenaBackBtn, [self] {
        if (self) self->BackButtonClick();
    });
    Wire(notificationButton, [self] {
        if (self) self->OnNotificationButtonClick();
    });

    // Reloads the account, the profile and the wallet and raises WalletUpdated and
    // SelfNakamaUserDataUpdated.
    co_await ServerStep("GetSelfNakamaUserData", [](NakamaManager& n) { return n.GetSelfNakamaUserData(); });

    // These run last, after the reload has ended, and also when it failed, since ServerStep
    // swallows the logged error.
    CheckShowPopupEnterReferralCode();
    CheckDeveloperAnnouncement();
    CheckDailyLoginReward();
    CheckFirstGameWasLooser();
    CheckFreeProfileName();
}

Task<void> Panel_Main::SetupOffline() {
    ++setupCount;
    WireOffline();
    // Nothing here waits, so the buttons are already wired when the caller receives the finished
    // task.
    return CompletedTask();
}

// Reads no server data, subscribes to nothing and leaves the top bar as laid out. The settings
// and offline-game buttons do the same in both states, so the layout wires them once.
void Panel_Main::WireOffline() {
    GlobalLogger::Log("Panel Main SetupOffline called");
    auto self = WeakRef(this);
    const auto offline = [self] {
        if (self) self->OpenNoInternet();
    };
    for (const auto* button : {&xpButton, &gemAmountButton, &coinAmountButton, &avatarBtn, &notificationButton}) {
        Wire(*button, offline);
    }
    Wire(leaderboardButton, offline);
    Wire(onlineBtn, offline);
}

void Panel_Main::OpenNoInternet() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    // The dialog is set up only when the coordinator returns one. The tap sound has played by then
    // in either case.
    if (auto* dialog = coordinator->OpenPopup<Popup_ConnectionFailed>(false)) dialog->Setup();
}

void Panel_Main::OnWalletButton() {
    PlayDialogSound("BUTTON");
    BackButtonClick();
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kShopTab);
    // Locked while the shop opens, so a second tap does not switch again.
    for (const auto* button : {&coinAmountButton, &gemAmountButton}) {
        if (auto* target = button->Get()) target->SetInteractable(false);
    }
    // Both buttons lead to the same tab, so they are locked and released together. The release
    // depends on time alone, not on the switch having finished, and the weak reference covers a
    // screen destroyed in between.
    auto self = WeakRef(this);
    Tween::DelayedCall(this, kWalletLockSeconds, [self] {
        if (!self) return;
        for (const auto* button : {&self->coinAmountButton, &self->gemAmountButton}) {
            if (auto* target = button->Get()) target->SetInteractable(true);
        }
    });
}

void Panel_Main::OnSettingButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    // With true the dialog opens over what is already there, as for the e-mail suggestion; the
    // offline options pass false to take the top dialog's place.
    if (auto* dialog = coordinator->OpenPopup<Popup_Setting>(true)) {
        dialog->Setup(Popup_Setting::SettingType::MainPanel, nullptr, nullptr);
    }
}

void Panel_Main::OnOfflineButton() {
    PlayDialogSound("BUTTON");
    FireAndForget(OpenOfflineOptions(WeakRef(ClientCoordinator::Instance())));
}

void Panel_Main::OnOnlineButton() {
    PlayDialogSound("BUTTON");
    Report(onboardingStates::TapArenasButton);
    // The arena is a section of this same screen, so nothing is opened here: the tab row and the
    // game choice are hidden and the section is shown. Each part is tested by itself, so an unset
    // one does not hold up the rest.
    if (auto* animation = animationTopSection.Get()) animation->TopSectionForArena();
    if (auto* row = tabButtonsGO.Get()) row->SetActive(false);
    if (auto* games = selectGameGO.Get()) games->SetActive(false);
    if (auto* arena = arenaSectionGO.Get()) arena->SetActive(true);
}

// The leaderboards above the main screen, which stays below them.
Task<void> Panel_Main::OnLeaderboardButton() {
    PlayDialogSound("BUTTON");
    auto coordinator = WeakRef(ClientCoordinator::Instance());
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_Leaderboard>(true);
    // The result is null when no panel came up, and then there is nothing to set up. Otherwise the
    // set-up is awaited too, so this task ends only when the leaderboards are ready.
    auto* board = co_await std::move(opening);
    if (!board) co_return;
    auto setting = board->Setup();
    co_await std::move(setting);
}

// The e-mail suggestion over the top dialog; it binds an address to this account.
void Panel_Main::OpenSuggestEmail() {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_SuggestEmail>(true) : nullptr) dialog->Setup();
}

void Panel_Main::onUpdateWallet(const std::shared_ptr<Wallet>& wallet) {
    GlobalLogger::Log("Panel Main onUpdateWallet called, wallet " + (wallet ? WalletJson(*wallet) : std::string("null")));
    if (IsDestroyCalled) return;
    // The facade's own wallet, which the event also carries.
    auto current = FacadeWallet();
    // The argument is only a fallback. If an event brings 50 coins while the facade holds 70, the
    // screen shows 70. With neither wallet present the old amounts stay.
    if (!current) current = wallet;
    if (!current) return;
    if (auto* coins = coinAmountText.Get()) coins->text = AmountText(current->Coins);
    if (auto* gems = gemAmountText.Get()) gems->text = AmountText(current->Gems);
}

void Panel_Main::onSelfNakamaUserDataUpdated() {
    if (IsDestroyCalled) return;
    auto profile = SelfProfile();
    // A coroutine lambda reads its captures from the lambda object itself, so that object has to
    // live until the task ends. The profile is captured as a shared pointer, so images and level
    // come from the same record even if the facade changes while they load.
    FireAndForget(StartTask([this, profile]() -> Task<void> {
        co_await LoadCosmetics(profile);
        onUpdateWallet(FacadeWallet());
        if (profile) ShowLevel(*profile);
    }));
}

namespace {

// One cosmetic's sprite onto its image, unless the screen began to go while it loaded.
template <typename Data>
void ShowCosmetic(const Panel_Main& screen, const WeakRef<Image>& image, const std::shared_ptr<const Data>& data) {
    // Missing data leaves the sprite that is already shown.
    if (screen.IsDestroyCalled || !data) return;
    if (auto* target = image.Get()) target->sprite = data->GetSprite();
}

}  // namespace

Task<void> Panel_Main::LoadCosmetics(std::shared_ptr<const NakamaUserData> profile) {
    // The loader is held for all four loads, so a reset of the services in between does not take
    // it away.
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader || !profile) co_return;
    // The await is part of the argument, so it finishes before ShowCosmetic runs and tests whether
    // the screen is going. The loads follow one another, and each image appears as soon as its own
    // is done. An absent name is passed on as an empty string.
    ShowCosmetic(*this, avatarImage, co_await loader->GetAvatarData(profile->AvatarName.value_or("")));
    ShowCosmetic(*this, frameImage, co_await loader->GetFrameData(profile->Frame.value_or("")));
    ShowCosmetic(*this, bannerImage, co_await loader->GetBannerData(profile->Banner.value_or("")));
    ShowCosmetic(*this, logoImage, co_await loader->GetLogoData(profile->Logo.value_or("")));
}

void Panel_Main::ShowLevel(const NakamaUserData& profile) {
    const int32_t level = profile.Level;
    if (auto* name = nameText.Get()) name->text = profile.ShownName();
    // Without a loader or a sprite for this level the old badge stays, while the name and the
    // number are still updated.
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        if (auto* image = levelImage.Get()) {
            if (auto sprite = loader->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(level))) image->sprite = sprite;
        }
    }
    if (auto* text = levelText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(level));
}

void Panel_Main::ShowXp(const NakamaUserData& profile) {
    if (auto* text = xpSliderText.Get()) {
        text->text = GameExtensions::ToFixFarsi(GameExtensions::ReturnLevelXPString(profile.Level, profile.XP));
    }
    const auto [earned, span] = GameExtensions::ReturnLevelProgressString(profile.Level, profile.XP);
    if (auto* slider = xpSlider.Get()) {
        // The range goes in before the value, so 300 earned of a span of 500 is set against 500
        // and not against the span of the level before.
        slider->SetMaxValue(static_cast<float>(span));
        slider->SetValue(static_cast<float>(earned));
    }
}

Task<void> Panel_Main::OnInspectProfile() {
    PlayDialogSound("BUTTON");
    auto profile = SelfProfile();
    GlobalLogger::Log("OnInspectProfile");
    // Logs the profile as it was before the reload below.
    GlobalLogger::Log("nakamaManager.selfNakamaUserData : " + (profile ? ProfileJson(*profile) : std::string("null")));
    // A failed reload does not stop the dialog from opening, since ServerStep logs the error and
    // returns.
    co_await ServerStep("GetSelfNakamaUserData", [](NakamaManager& n) { return n.GetSelfNakamaUserData(); });
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto* dialog = co_await coordinator->OpenPopupAsync<Popup_InspectProfile>(false);
    // The facade is looked up only after both waits, because it may have been replaced during
    // them. Without one the dialog gets an empty id.
    auto nakama = Facade();
    if (dialog) dialog->Setup(nakama ? nakama->NakamaUserId : "");
}

void Panel_Main::CloseSocket() {
    if (auto nakama = Facade()) nakama->CloseSocket();
}
