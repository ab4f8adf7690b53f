/*
 * Shows one player's profile in one of two forms: the signed-in player's own, with edit and
 * account buttons, or another player's, with friendship and report controls. Setup hides the
 * content and starts RunSetup, which picks the form by comparing ids, obtains the record, loads
 * the pictures, fills the texts, binds the buttons and reveals the content. This work runs in
 * coroutines that can outlive the dialog, so they hold a weak reference to it and test it after an
 * await before touching a member. The own form also follows profile updates from the event broker.
 */
#include "social/Popup_InspectProfile.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "board/PlayerID.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CosmeticEditorOpener.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/ProgressBar.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"
#include "social/FriendStatusPresenter.h"
#include "social/Popup_RemoveFriend.h"
#include "social/Popup_Report.h"

namespace {

using Handler = void (Popup_InspectProfile::*)();

// The small setters from here to SetSprite do nothing when the widget is unset or already gone, so
// the set-up code can call them without testing each reference first.
void SetActive(const WeakRef<GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

void SetActive(const WeakRef<Button>& button, bool active) {
    if (auto* b = button.Get()) b->GetGameObject().SetActive(active);
}

void SetInteractable(const WeakRef<Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->SetInteractable(interactable);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

void SetSprite(const WeakRef<Image>& image, std::shared_ptr<const Sprite> sprite) {
    if (auto* i = image.Get()) i->sprite = std::move(sprite);
}

// The button's own image, which shows the cosmetic.
void SetButtonSprite(const WeakRef<Button>& button, std::shared_ptr<const Sprite> sprite) {
    auto* b = button.Get();
    auto* image = b ? b->GetGameObject().GetComponent<Image>() : nullptr;
    if (image && sprite) image->sprite = std::move(sprite);
}

// Takes away the listeners the dialog added, keeping the template's own (press look, sound).
void Unbind(const WeakRef<Button>& button) {
    if (auto* b = button.Get()) b->onClick.RemoveAllListeners();
}

// Clearing first lets a button be bound again: two MutualFriend reports in a row still leave one
// listener, so one tap opens one dialog. The listener holds the dialog weakly, and a click that
// comes after it has gone does nothing.
void Bind(const WeakRef<Button>& button, Popup_InspectProfile& dialog, Handler handler) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self = WeakRef(&dialog), handler] {
        if (auto* d = self.Get()) (d->*handler)();
    });
}

std::string Shaped(const std::string& text) { return GameExtensions::ToFixFarsi(text); }

bool GameScreenUp() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->IsPanelGameUp;
}

// Opens `T` over the dialogs up (`over`), or in place of the top one, which is then released
// without its close; null, logged, when it does not open.
template <typename T>
T* OpenDialog(const char* opener, bool over) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return nullptr;
    // A failed open becomes null here, so a button handler only has to test the pointer and no
    // standard exception escapes into the click.
    try {
        return coordinator->OpenPopup<T>(over);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string(opener) + ": " + ClientCoordinator::ClassKey<T>() + " did not open: " +
                               error.what());
        return nullptr;
    }
}

template <typename T>
T* OpenOver(const char* opener) {
    return OpenDialog<T>(opener, true);
}

template <typename T>
T* OpenInPlace(const char* opener) {
    return OpenDialog<T>(opener, false);
}

}  // namespace

void Popup_InspectProfile::OnCreated() {
    Popup::OnCreated();
    // Any of these may be absent, and later code tests for that: no cosmetic loader keeps the
    // template's pictures, no event broker means no live refresh, and no server manager makes
    // RunSetup end in the failure text.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
#ifndef NDEBUG
    // This table is checked in debug builds only; with NDEBUG set, the null tests in the setters
    // are what remains. The two image lists must hold four entries, matching the player ids 1 to 4
    // that ShowGameCosmetics hands out.
    CheckEditorFields(kTemplateKey,
                      {{"avatarButton", avatarButton.Get() != nullptr},
                       {"frameButton", frameButton.Get() != nullptr},
                       {"bannerButton", bannerButton.Get() != nullptr},
                       {"logoButton", logoButton.Get() != nullptr},
                       {"displayNameText", displayNameText.Get() != nullptr},
                       {"editDisplayNameButton", editDisplayNameButton.Get() != nullptr},
                       {"usernameText", usernameText.Get() != nullptr},
                       {"copyUsernameButton", copyUsernameButton.Get() != nullptr},
                       {"xpSlider", xpSlider.Get() != nullptr},
                       {"xpSliderText", xpSliderText.Get() != nullptr},
                       {"levelImage", levelImage.Get() != nullptr},
                       {"levelText", levelText.Get() != nullptr},
                       {"friendStatusPresenter", friendStatusPresenter.Get() != nullptr},
                       {"removeFriendButton", removeFriendButton.Get() != nullptr},
                       {"editCosmeticButton", editCosmeticButton.Get() != nullptr},
                       {"boardText", boardText.Get() != nullptr},
                       {"boardImage", boardImage.Get() != nullptr},
                       {"boardEditButton", boardEditButton.Get() != nullptr},
                       {"boardEditPenObject", boardEditPenObject.Get() != nullptr},
                       {"lineText", lineText.Get() != nullptr},
                       {"lineImageList", lineImageList.size() == 4},
                       {"lineEditButton", lineEditButton.Get() != nullptr},
                       {"lineEditPenObject", lineEditPenObject.Get() != nullptr},
                       {"badgeText", badgeText.Get() != nullptr},
                       {"badgeImageList", badgeImageList.size() == 4},
                       {"badgeEditButton", badgeEditButton.Get() != nullptr},
                       {"badgeEditPenObject", badgeEditPenObject.Get() != nullptr},
                       {"totalGamesPlayedText", totalGamesPlayedText.Get() != nullptr},
                       {"winRatePercentageText", winRatePercentageText.Get() != nullptr},
                       {"cosmeticCountText", cosmeticCountText.Get() != nullptr},
                       {"specialCosmeticCountText", specialCosmeticCountText.Get() != nullptr},
                       {"accountCreatedDateText", accountCreatedDateText.Get() != nullptr},
                       {"storyCountText", storyCountText.Get() != nullptr},
                       {"reportContentObject", reportContentObject.Get() != nullptr},
                       {"reportButton", reportButton.Get() != nullptr},
                       {"accountContentObject", accountContentObject.Get() != nullptr},
                       {"changeAccountButton", changeAccountButton.Get() != nullptr},
                       {"enterEmailButton", enterEmailButton.Get() != nullptr},
                       {"emailLinkRewardText", emailLinkRewardText.Get() != nullptr},
                       {"groupInformationRect", groupInformationRect.Get() != nullptr},
                       {"groupAvatarImage", groupAvatarImage.Get() != nullptr},
                       {"groupNameText", groupNameText.Get() != nullptr},
                       {"groupRoleText", groupRoleText.Get() != nullptr},
                       {"groupActionBackgroundObject", groupActionBackgroundObject.Get() != nullptr},
                       {"groupActionsObject", groupActionsObject.Get() != nullptr},
                       {"promoteActionButton", promoteActionButton.Get() != nullptr},
                       {"demoteActionButton", demoteActionButton.Get() != nullptr},
                       {"kickActionButton", kickActionButton.Get() != nullptr},
                       {"cosmeticAndStatsRect", cosmeticAndStatsRect.Get() != nullptr},
                       {"loadFailedText", loadFailedText.Get() != nullptr},
                       {"loadingObjects", !loadingObjects.empty()}});
#endif
}

void Popup_InspectProfile::OnDestroyed() {
    // Only the own view subscribes, in RunSetup, so the flag pairs this removal with an Add that
    // really happened.
    if (subscribed && eventBroker) {
        eventBroker->SelfNakamaUserDataUpdated.Remove(*this, &Popup_InspectProfile::onSelfNakamaUserDataUpdated);
    }
    subscribed = false;
}

// ---- set-up ------------------------------------------------------------------------------------

void Popup_InspectProfile::Setup(const std::string& userId, std::function<void()> onCloseAction) {
    userID = userId;
    OnCloseAction = std::move(onCloseAction);
    GlobalLogger::Log("Popup_InspectProfile.Setup " + userID);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    // The content is hidden before the task starts, because RunSetup ends with ShowLoading(false);
    // the other way round, a set-up that finished at once would be covered again by the overlay.
    ShowLoading(true);
    // RunSetup takes the id by value, so its copy lives in the coroutine and can still be logged
    // after the dialog has gone.
    FireAndForget(StartTask([this, id = userID] { return RunSetup(id); }));
}

void Popup_InspectProfile::ShowLoading(bool loading) {
    if (auto* overlay = loadingAnimation.Get()) {
        if (loading) {
            overlay->EnableLoadingAnimation();
        } else {
            overlay->DisableLoadingAnimation();
        }
    }
    for (const auto& object : loadingObjects) SetActive(object, !loading);
    // The failure text is hidden in both directions, so it shows only when RunSetup's catch turns
    // it on afterwards.
    if (auto* failed = loadFailedText.Get()) failed->GetGameObject().SetActive(false);
}

// A failed set-up (the profile not fetched, an asset or the friendship not read) leaves the
// content hidden and says so instead of the overlay, so the player sees why and can close.
Task<void> Popup_InspectProfile::RunSetup(std::string userId) {
    auto self = WeakRef(this);
    try {
        // The own record is the one the server manager already holds, so nothing is fetched; any
        // other id is requested from the server. Without a manager the comparison is skipped and
        // the else branch throws, which ends in the failure text.
        if (nakamaManager && userId == nakamaManager->NakamaUserId) {
            IsSelfView = true;
            // The flag keeps a second run from adding the handler twice, which would start two
            // refreshes for each update. Subscribing before the pictures load means that an update
            // arriving meanwhile is not missed.
            if (eventBroker && !subscribed) {
                eventBroker->SelfNakamaUserDataUpdated.Add(*this, &Popup_InspectProfile::onSelfNakamaUserDataUpdated);
                subscribed = true;
            }
            nakamaUserData = nakamaManager->selfNakamaUserData;
            if (!nakamaUserData) throw std::runtime_error("the own profile has not been read");
            auto setting = SetupUiSelf();
            co_await std::move(setting);
        } else {
            if (!nakamaManager) throw std::runtime_error("no game server");
            auto fetching = nakamaManager->GetNakamaUserDataByUserId(userId);
            NakamaUserData profile = co_await std::move(fetching);
            // The profile stays in a local until this test, since writing nakamaUserData would
            // touch a dialog that may have gone during the fetch.
            if (!self) co_return;
            nakamaUserData = std::make_shared<const NakamaUserData>(std::move(profile));
            auto setting = SetupUiOthers();
            co_await std::move(setting);
        }
        // SetupUiSelf and SetupUiOthers return normally when the dialog goes while they wait, so
        // coming back here does not prove that it still exists; the test has to be repeated at
        // this level.
        if (!self) co_return;
        auto grouping = SetupGroup();
        co_await std::move(grouping);
        if (!self) co_return;
        ShowLoading(false);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_InspectProfile: the profile of ") + userId +
                               " did not load: " + error.what());
        if (!self) co_return;
        // The overlay is switched off directly, because ShowLoading(false) would also reveal the
        // half-filled content and hide the failure text.
        if (auto* overlay = loadingAnimation.Get()) overlay->DisableLoadingAnimation();
        if (auto* failed = loadFailedText.Get()) {
            failed->text = kLoadFailedText;
            failed->GetGameObject().SetActive(true);
        }
    }
}

Task<void> Popup_InspectProfile::SetupUiSelf() {
    auto self = WeakRef(this);
    // A local share of the record is kept because Refresh may replace nakamaUserData while this
    // coroutine waits; ShowHeader and ShowStatistics then still read the record the set-up began
    // with.
    auto profile = nakamaUserData;
    auto header = ShowHeaderCosmetics(profile);
    co_await std::move(header);
    if (!self) co_return;
    ShowHeader(*profile);
    if (auto* widget = friendStatusPresenter.Get()) widget->GetGameObject().SetActive(false);
    auto game = ShowGameCosmetics(profile);
    co_await std::move(game);
    if (!self) co_return;
    // The match state is read once, after the loads, and decides which buttons are shown or locked
    // from here on; OnEditHeaderCosmetic asks again at the click.
    BindSelf(GameScreenUp());
    ShowStatistics(*profile);
}

Task<void> Popup_InspectProfile::SetupUiOthers() {
    auto self = WeakRef(this);
    auto profile = nakamaUserData;
    GlobalLogger::Log("SetupUiOthers NakamaUserData : " + profile->ToString());
    auto header = ShowHeaderCosmetics(profile);
    co_await std::move(header);
    if (!self) co_return;
    ShowHeader(*profile);
    // The remove button is hidden and unbound before the presenter is asked, so it does not show
    // while the friendship is still unknown. OnFriendStatus brings it back for a mutual friend.
    Unbind(removeFriendButton);
    SetActive(removeFriendButton, false);
    if (auto* widget = friendStatusPresenter.Get()) {
        widget->GetGameObject().SetActive(true);
        auto reading = widget->Setup(
            userID, [self](PresenterFriendStatus status) { if (self) self->OnFriendStatus(status); }, kCallerOrigin);
        co_await std::move(reading);
        if (!self) co_return;
    }
    auto game = ShowGameCosmetics(profile);
    co_await std::move(game);
    if (!self) co_return;
    BindOthers();
    ShowStatistics(*profile);
}

Task<void> Popup_InspectProfile::ShowHeaderCosmetics(std::shared_ptr<const NakamaUserData> profile) {
    auto self = WeakRef(this);
    // The local share keeps the loader alive across the awaits even if the dialog, which holds
    // another, is destroyed. The pictures load one after another, and a cosmetic that comes back
    // null leaves its button as it was.
    auto loader = cosmeticLoader;
    if (!loader || !profile) co_return;
    auto avatar = co_await loader->GetAvatarData(profile->AvatarName.value_or(""));
    if (!self) co_return;
    if (avatar) SetButtonSprite(avatarButton, avatar->GetSprite());
    auto frame = co_await loader->GetFrameData(profile->Frame.value_or(""));
    if (!self) co_return;
    if (frame) SetButtonSprite(frameButton, frame->GetSprite());
    auto banner = co_await loader->GetBannerData(profile->Banner.value_or(""));
    if (!self) co_return;
    if (banner) SetButtonSprite(bannerButton, banner->GetSprite());
    auto logo = co_await loader->GetLogoData(profile->Logo.value_or(""));
    if (!self) co_return;
    if (logo) SetButtonSprite(logoButton, logo->GetSprite());
}

Task<void> Popup_InspectProfile::ShowGameCosmetics(std::shared_ptr<const NakamaUserData> profile) {
    auto self = WeakRef(this);
    auto loader = cosmeticLoader;
    if (!loader || !profile) co_return;
    auto board = co_await loader->GetBoardData(profile->Board.value_or(""));
    if (!self) co_return;
    // Name and picture are guarded together: a board that comes back null leaves both as they
    // were, so the label does not name a board that is not shown.
    if (board) {
        SetText(boardText, Shaped(board->NameFr()));
        SetSprite(boardImage, board->GetBoardSprite());
    }
    auto line = co_await loader->GetLineData(profile->Line.value_or(""));
    if (!self) co_return;
    if (line) {
        SetText(lineText, Shaped(line->NameFr()));
        // Player ids start at 1 while the list starts at 0: lineImageList[0] gets the vertical
        // sprite of PlayerID 1 and lineImageList[3] that of PlayerID 4. The badges below use the
        // same shift.
        for (size_t i = 0; i < lineImageList.size(); ++i) {
            SetSprite(lineImageList[i], line->GetVerticalSprite(static_cast<PlayerID>(i + 1)));
        }
    }
    auto badge = co_await loader->GetBadgeData(profile->Badge.value_or(""));
    if (!self) co_return;
    if (badge) {
        SetText(badgeText, Shaped(badge->NameFr()));
        for (size_t i = 0; i < badgeImageList.size(); ++i) {
            SetSprite(badgeImageList[i], badge->GetSpriteByPlayerID(static_cast<PlayerID>(i + 1)));
        }
    }
}

void Popup_InspectProfile::ShowHeader(const NakamaUserData& profile) {
    SetText(displayNameText, Shaped(profile.DisplayName.value_or("")));
    // The username goes in unshaped, in the same form that CopyUsernameToClipboard puts on the
    // clipboard, whereas the display name passes through ToFixFarsi first.
    SetText(usernameText, profile.Username.value_or(""));
    if (auto* slider = xpSlider.Get()) {
        const auto [earned, span] = GameExtensions::ReturnLevelProgressString(profile.Level, profile.XP);
        slider->SetValue(earned, span);
    }
    SetText(xpSliderText, Shaped(GameExtensions::ReturnLevelXPString(profile.Level, profile.XP)));
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        if (auto sprite = loader->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(profile.Level))) {
            SetSprite(levelImage, sprite);
        }
    }
    SetText(levelText, Shaped(std::to_string(profile.Level)));
    // Bound here because both views run through this header, so the username of another player can
    // be copied too.
    Bind(copyUsernameButton, *this, &Popup_InspectProfile::CopyUsernameToClipboard);
}

void Popup_InspectProfile::BindSelf(bool inMatch) {
    // Without the cosmetic editor in this build there is nothing to edit with: locked, not dead.
    const bool editor = CosmeticEditorIsAvailable();
    // Outside a match with the editor present, board, line and badge can be edited; in a match, or
    // without the editor, their buttons are locked and the pens hidden.
    const bool editable = editor && !inMatch;
    Bind(avatarButton, *this, &Popup_InspectProfile::OnEditAvatar);
    Bind(frameButton, *this, &Popup_InspectProfile::OnEditFrame);
    Bind(bannerButton, *this, &Popup_InspectProfile::OnEditBanner);
    Bind(logoButton, *this, &Popup_InspectProfile::OnEditLogo);
    // These follow the editor alone, so in a match they stay interactable, and
    // OnEditHeaderCosmetic ignores the tap instead.
    for (const auto* button : {&avatarButton, &frameButton, &bannerButton, &logoButton}) SetInteractable(*button, editor);
    Bind(editDisplayNameButton, *this, &Popup_InspectProfile::OnEditDisplayName);
    SetActive(editDisplayNameButton, !inMatch);
    Unbind(removeFriendButton);
    SetActive(removeFriendButton, false);
    Bind(editCosmeticButton, *this, &Popup_InspectProfile::OnEditCosmetic);
    SetActive(editCosmeticButton, !inMatch);
    SetInteractable(editCosmeticButton, editor);
    Bind(boardEditButton, *this, &Popup_InspectProfile::OnEditBoard);
    Bind(lineEditButton, *this, &Popup_InspectProfile::OnEditLine);
    Bind(badgeEditButton, *this, &Popup_InspectProfile::OnEditBadge);
    for (const auto* button : {&boardEditButton, &lineEditButton, &badgeEditButton}) SetInteractable(*button, editable);
    for (const auto* pen : {&boardEditPenObject, &lineEditPenObject, &badgeEditPenObject}) SetActive(*pen, editable);
    SetActive(cosmeticCountObject, true);
    SetActive(specialCosmeticCountObject, true);

    SetActive(reportContentObject, false);
    Unbind(reportButton);
    SetActive(accountContentObject, true);
    // The email button is offered only while no address is stored. The reward label is then built
    // from the server manager's verification data: an Amount of 500 puts 500 between the words for
    // reward and coins.
    if (PlayerPrefsData::EmailAddress().empty()) {
        SetActive(enterEmailButton, !inMatch);
        Bind(enterEmailButton, *this, &Popup_InspectProfile::OnEnterEmail);
        std::optional<::EmailVerificationData> verification;
        if (nakamaManager) verification = nakamaManager->EmailVerificationData;
        if (verification && verification->VerificationReward) {
            SetText(emailLinkRewardText,
                    Shaped("جایزه : " + std::to_string(verification->VerificationReward->Amount) + " سکه"));
        } else if (auto* reward = emailLinkRewardText.Get()) {
            reward->GetGameObject().SetActive(false);  // no reward configured: nothing to promise
        }
    } else {
        Unbind(enterEmailButton);
        SetActive(enterEmailButton, false);
    }
    Bind(changeAccountButton, *this, &Popup_InspectProfile::OnChangeAccount);
    SetActive(changeAccountButton, !inMatch);
}

void Popup_InspectProfile::BindOthers() {
    // The remove-friend button must not be reset in this method: SetupUiOthers has already let the
    // presenter report the friendship, and unbinding here would undo what OnFriendStatus set.
    for (const auto* button : {&avatarButton, &frameButton, &bannerButton, &logoButton}) {
        Unbind(*button);
        SetInteractable(*button, false);
    }
    Unbind(editDisplayNameButton);
    SetActive(editDisplayNameButton, false);
    Unbind(editCosmeticButton);
    SetActive(editCosmeticButton, false);
    for (const auto* button : {&boardEditButton, &lineEditButton, &badgeEditButton}) {
        Unbind(*button);
        SetInteractable(*button, false);
    }
    for (const auto* pen : {&boardEditPenObject, &lineEditPenObject, &badgeEditPenObject}) SetActive(*pen, false);
    // The counts the client knows are the signed-in player's own; another player's are unknown.
    SetActive(cosmeticCountObject, false);
    SetActive(specialCosmeticCountObject, false);

    SetActive(reportContentObject, true);
    Bind(reportButton, *this, &Popup_InspectProfile::OnReportButton);
    SetActive(accountContentObject, false);
    Unbind(changeAccountButton);
    Unbind(enterEmailButton);
}

void Popup_InspectProfile::OnFriendStatus(PresenterFriendStatus status) {
    // Both branches set the listener and the visibility together, so the button follows the latest
    // report in either direction: a later status other than MutualFriend takes it away again.
    if (status == PresenterFriendStatus::MutualFriend) {
        Bind(removeFriendButton, *this, &Popup_InspectProfile::OnRemoveFriend);
        SetActive(removeFriendButton, true);
    } else {
        Unbind(removeFriendButton);
        SetActive(removeFriendButton, false);
    }
}

std::string Popup_InspectProfile::WinRatePercentage(int32_t totalPlayed, int32_t totalWon) {
    // No matches played would mean dividing by zero; the result is then a bare 0 without the
    // percent sign.
    if (totalPlayed <= 0) return "0";
    // Converting to float first keeps the fraction that integer division would drop and avoids
    // integer overflow in the multiplication. With 3 wins in 8 matches the rate is 37.5, and the
    // doubled percent sign in the format prints a single one, giving "% 37.50".
    const float rate = static_cast<float>(totalWon) * 100.0f / static_cast<float>(totalPlayed);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%% %.2f", static_cast<double>(rate));
    return buffer;
}

std::string Popup_InspectProfile::CosmeticCount(size_t catalogueCount, size_t ownedCount) {
    // The catalogue size comes first: 120 known items of which 45 are owned give "120/45".
    return std::to_string(catalogueCount) + "/" + std::to_string(ownedCount);
}

void Popup_InspectProfile::ShowStatistics(const NakamaUserData& profile) {
    SetText(totalGamesPlayedText, Shaped(std::to_string(profile.TotalPlayedMatch)));
    SetText(winRatePercentageText, Shaped(WinRatePercentage(profile.TotalPlayedMatch, profile.TotalWinMatch)));
    // These are the signed-in player's numbers even when the profile is someone else's; for that
    // view BindOthers, which runs before this, has hidden the count objects. Without a server
    // manager the text is "0/0".
    const size_t catalogue = nakamaManager ? nakamaManager->inventoryItemDictionary.Count() : 0;
    const size_t owned = nakamaManager ? nakamaManager->ownedInventoryItemList.size() : 0;
    SetText(cosmeticCountText, Shaped(CosmeticCount(catalogue, owned)));
    SetText(specialCosmeticCountText, Shaped("0"));
    // A profile without its creation time (the record's default) shows no date rather than year 1.
    const bool knownDate = !profile.CreatedDateTime.IsMinValue();
    // The creation time is floored to whole seconds for the converter, so a time ending in 07.9
    // seconds is passed on as 07.
    SetText(accountCreatedDateText,
            Shaped(knownDate ? GameExtensions::ConvertToPersianDateTime(std::chrono::floor<std::chrono::seconds>(profile.CreatedDateTime.instant)) : ""));
    SetText(storyCountText, Shaped("0"));
}

// ---- refresh of the own view -----------------------------------------------------------------------

void Popup_InspectProfile::onSelfNakamaUserDataUpdated() {
    GlobalLogger::Log("onSelfNakamaUserDataUpdated");
    FireAndForget(StartTask([this] { return Refresh(); }));
}

// Only the cosmetics follow: the name, level, XP and statistics stay as the dialog opened with.
Task<void> Popup_InspectProfile::Refresh() {
    auto self = WeakRef(this);
    try {
        auto profile = nakamaManager ? std::shared_ptr<const NakamaUserData>(nakamaManager->selfNakamaUserData) : nullptr;
        if (!profile) co_return;
        // Storing the newer record matters beyond the pictures, because CopyUsernameToClipboard
        // reads the username from it.
        nakamaUserData = profile;
        auto header = ShowHeaderCosmetics(profile);
        co_await std::move(header);
        if (!self) co_return;
        auto game = ShowGameCosmetics(profile);
        co_await std::move(game);
    } catch (const std::exception& error) {
        // A failed refresh is only logged: the dialog already shows a profile, so the pictures set
        // so far stay and no failure text appears.
        GlobalLogger::LogError(std::string("Popup_InspectProfile: the refresh failed: ") + error.what());
    }
}

// ---- buttons ------------------------------------------------------------------------------------

void Popup_InspectProfile::CopyUsernameToClipboard() {
    PlayDialogSound("BUTTON");
    Application::Shared().SetClipboardText(nakamaUserData ? nakamaUserData->Username.value_or("") : std::string());
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(Shaped(kCopiedToast));
    // The button is switched off after the copy, so a second tap does not repeat the toast.
    SetInteractable(copyUsernameButton, false);
    const auto own = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    GlobalLogger::Log("CopyUsernameToClipboard Clicked : " + (own ? own->Username.value_or("") : std::string()));
}

void Popup_InspectProfile::OnEditDisplayName() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnEditDisplayName Clicked");
    auto* rename = OpenOver<Popup_ChangeProfileName>("OnEditDisplayName");
    if (!rename) return;
    // Refresh does not touch the name, so the rename dialog reports the new one through this
    // callback. The weak reference covers a profile that goes first.
    rename->Setup([self = WeakRef(this)](const std::string& name) {
        if (self) SetText(self->displayNameText, Shaped(name));
    });
}

void Popup_InspectProfile::OpenCosmeticEditor(InventoryItemType kind) {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnEdit" + MemberName(kind) + " Clicked");
    // Tested again at the click, whatever state the button is in. There is no match test here:
    // BindSelf locks the board, line and badge buttons and hides the general edit button in a
    // match, and the header buttons pass through OnEditHeaderCosmetic.
    if (!CosmeticEditorIsAvailable()) {
        GlobalLogger::LogWarning("Popup_InspectProfile: no cosmetic editor in this build");
        return;
    }
    if (auto* editor = OpenOver<InspectCosmeticDialog>("Popup_InspectProfile")) editor->Setup(kind);
}

void Popup_InspectProfile::OnEditHeaderCosmetic(InventoryItemType kind) {
    if (GameScreenUp()) return;  // in a match the header only shows
    OpenCosmeticEditor(kind);
}

// The general edit button stands for no single kind, so it opens the editor with Avatar, the kind
// the avatar button also passes.
void Popup_InspectProfile::OnEditCosmetic() { OpenCosmeticEditor(InventoryItemType::Avatar); }
void Popup_InspectProfile::OnEditBoard() { OpenCosmeticEditor(InventoryItemType::Board); }
void Popup_InspectProfile::OnEditLine() { OpenCosmeticEditor(InventoryItemType::Line); }
void Popup_InspectProfile::OnEditBadge() { OpenCosmeticEditor(InventoryItemType::Badge); }
void Popup_InspectProfile::OnEditAvatar() { OnEditHeaderCosmetic(InventoryItemType::Avatar); }
void Popup_InspectProfile::OnEditFrame() { OnEditHeaderCosmetic(InventoryItemType::Frame); }
void Popup_InspectProfile::OnEditBanner() { OnEditHeaderCosmetic(InventoryItemType::Banner); }
void Popup_InspectProfile::OnEditLogo() { OnEditHeaderCosmetic(InventoryItemType::Logo); }

void Popup_InspectProfile::OnChangeAccount() {
    PlayDialogSound("BUTTON");
    // Opened in place of this profile, which is released without its Close, so OnCloseAction and
    // the closing sounds do not run. Nothing of this object may be used after the open;
    // OnEnterEmail follows the same rule.
    if (auto* login = OpenInPlace<Popup_EmailLogin>("OnChangeAccount")) login->Setup();
}

void Popup_InspectProfile::OnEnterEmail() {
    PlayDialogSound("BUTTON");
    if (auto* email = OpenInPlace<Popup_SuggestEmail>("OnEnterEmail")) email->Setup();
}

void Popup_InspectProfile::OnRemoveFriend() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnRemoveFriend Clicked");
    // The profile stays up underneath a dialog opened over it, so userID can still be read after
    // the open.
    if (auto* remove = OpenOver<Popup_RemoveFriend>("OnRemoveFriend")) remove->Setup(userID);
}

void Popup_InspectProfile::OnReportButton() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("reportButton Clicked");
    if (auto* report = OpenOver<Popup_Report>("reportButton")) report->Setup(userID);
}

void Popup_InspectProfile::OnReport() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnReport Clicked");
    (void)OpenOver<Popup_Report>("OnReport");
}

void Popup_InspectProfile::Close() {
    if (IsCloseCalled) return;
    // Raising the flag before the close action runs makes an action that calls Close again return
    // at once. The exchange below empties the member before the call, so the action runs at most
    // once, and it runs ahead of the sounds and the base close.
    IsCloseCalled = true;
    if (auto action = std::exchange(OnCloseAction, nullptr)) action();
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
