// What the seat shows of its player beyond the board: speech, the mute and voice-off buttons,
// the profile dialog, and the grey look once the player lost or left.
#include <exception>
#include <string>

#include "board/AvatarPresenter.h"
#include "board/BoardSound.h"
#include "board/GrayscaleEffect.h"
#include "board/SelfNakamaUserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/ProfileDialogOpener.h"
#include "framework/core/ServiceLocator.h"

namespace {

constexpr const char* kButtonSound = "BUTTON";

// The signed-in player's profile; none before the login read it (or with no server at all).
std::shared_ptr<const NakamaUserData> SelfProfile() {
    auto server = IGameServer::Find();
    return server ? server->SelfUserData() : nullptr;
}

void Show(const WeakRef<Button>& button, bool shown) {
    if (auto* b = button.Get()) b->GetGameObject().SetActive(shown);
}

// Points a button at one seat method. Old listeners are cleared first, so setting up the same seat
// again does not make one tap run the handler twice; listeners added elsewhere go too. The seat is
// held weakly, so a click after it has gone does nothing.
template <typename Handler>
void Rebind(const WeakRef<Button>& button, AvatarPresenter* seat, Handler handler) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self = WeakRef(seat), handler] {
        if (auto* s = self.Get()) (s->*handler)();
    });
}

}  // namespace

// The data is stored before anything is drawn or bound: SetVoiceButtons compares the seat's user
// id and voice setting from avatarData, so it must not run ahead of that assignment.
void AvatarPresenter::SetupOnline(AvatarData data, PlayerPlaceId placeId, std::function<void(bool)> inputEnableAction,
                                  ArenaItem arena) {
    avatarData = std::move(data);
    playerPlaceId = placeId;
    InputEnableAction = std::move(inputEnableAction);
    arenaItem = std::move(arena);
    Rebind(inspectProfileButton, this, &AvatarPresenter::OnInspectProfile);
    SetVoiceButtons();
    CommonDrawing();
}

void AvatarPresenter::SetVoiceButtons() {
    const auto self = SelfProfile();
    const std::string selfId = self ? self->UserID.value_or("") : "";
    // The empty check matters: without it, a missing id on both sides would compare as "" to ""
    // and make a stranger's seat count as the player's own.
    const bool ownSeat = !selfId.empty() && selfId == avatarData.nakamaUserData.UserID.value_or("");
    if (ownSeat || !self || !self->IsVoiceChatEnabled) {
        // The player's own seat, or a player who hears nobody, has nothing to mute.
        Show(disabledVoiceChatButton, false);
        Show(micButton, false);
    } else if (avatarData.nakamaUserData.IsVoiceChatEnabled) {
        Show(disabledVoiceChatButton, false);
        Show(micButton, true);
        Rebind(micButton, this, &AvatarPresenter::OnMuteButtonClicked);
    } else {
        // This player has switched voice chat off, so there is no sound to mute; the button shown
        // instead only explains that with a toast.
        Show(disabledVoiceChatButton, true);
        Rebind(disabledVoiceChatButton, this, &AvatarPresenter::OnDisabledVoiceChatButtonClicked);
        Show(micButton, false);
    }
}

// Records the speech and picks the animation from speech and mute together. While muted,
// IsSpeaking is still kept up to date, so unmuting someone in mid-sentence brings the pulse back
// at once.
void AvatarPresenter::UpdateSpeaking(bool isSpeaking) {
    if (IsLeftOrLooser) return;
    GlobalLogger::Log("UpdateSpeaking isSpeaking " + std::string(isSpeaking ? "True" : "False") + ", IsMuted " +
                      (IsMuted ? "True" : "False"));
    IsSpeaking = isSpeaking;
    if (auto* animator = speakingAnimator.Get()) animator->Play(IsSpeaking && !IsMuted ? SpeakingState : SilentState);
}

void AvatarPresenter::SetGrayscaleOnLooseOrLeft(bool grayScaleEnabled) {
    for (const auto& effect : grayScaleIiEffects) {
        if (auto* e = effect.Get()) {
            e->effectFactor = 1;
            e->SetEnabled(grayScaleEnabled);
        }
    }
    // From here on UpdateSpeaking and both voice button handlers return early, so a late speech
    // event cannot restart the pulse.
    IsLeftOrLooser = true;
    if (auto* score = scoreText.Get()) score->text.clear();
    if (auto* animator = speakingAnimator.Get()) {
        animator->Play(SilentState);  // a seat that speaks as it leaves does not keep pulsing
        animator->SetEnabled(false);
    }
    if (auto* avatar = avatarImage.Get()) avatar->sprite = looseOrLeftAvatarSprite;
}

void AvatarPresenter::OnInspectProfile() {
    BoardSound::Play(kButtonSound);
    GlobalLogger::Log("OnInspectProfile");
    // Input is blocked at the tap, before the dialog has loaded, so the board takes no move in
    // between. Each way out of OpenProfile has to hand it back.
    if (InputEnableAction) InputEnableAction(false);
    StartTask([this, userId = avatarData.nakamaUserData.UserID.value_or("")] { return OpenProfile(userId); }).Forget();
}

// Gives the board's input back on three paths: no coordinator, no dialog, or the callback passed
// to the dialog. A new early return needs the same call, or the board stays locked.
Task<void> AvatarPresenter::OpenProfile(std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) {
        GlobalLogger::LogError("AvatarPresenter.OnInspectProfile: no navigation to open the profile with");
        if (InputEnableAction) InputEnableAction(true);
        co_return;
    }
    InspectProfileDialog* dialog = nullptr;
    try {
        dialog = co_await coordinator->OpenPopupAsync<InspectProfileDialog>(false);
    } catch (const std::exception& error) {
        // Only logged: dialog stays null, so a throw and a null result share the recovery below.
        GlobalLogger::LogError(std::string("AvatarPresenter.OnInspectProfile: the profile did not open: ") + error.what());
    }
    if (!dialog) {
        if (InputEnableAction) InputEnableAction(true);  // no dialog to give the board back
        co_return;
    }
    // Held weakly: the board may close while the dialog is up, and its input goes with it.
    dialog->Setup(userId, [self = WeakRef(this)] {
        auto* seat = self.Get();
        if (seat && seat->InputEnableAction) seat->InputEnableAction(true);
    });
}

// Flips the mute, then reports it, swaps the picture, tells the listeners and refreshes the pulse.
// IsMuted changes first because all the later steps but the analytics label read the new value.
void AvatarPresenter::OnMuteButtonClicked() {
    if (IsLeftOrLooser) return;
    BoardSound::Play(kButtonSound);
    GlobalLogger::Log("OnMuteButtonClicked");
    if (!avatarData.nakamaUserData.IsVoiceChatEnabled) return;
    // The label names the tap by the state before it: a seat that was not muted gives "Mute tap".
    const bool wasMuted = IsMuted;
    IsMuted = !IsMuted;
    if (auto analytics = ServiceLocator::TryFind<BIManager>()) {
        const auto self = SelfProfile();
        // Without a server profile, the level comes from the offline one.
        const int32_t level = self ? self->Level : GetSelfNakamaUserDataOffline().Level;
        // The arena part always names the eight-box four-seat board, whatever the arena.
        analytics->GameAnalyticsDesign("Voice Chat", wasMuted ? "unMute tap" : "Mute tap",
                                       MemberName(arenaItem.arenaType) + "_8_4", "", std::to_string(level));
    }
    if (auto* image = micButtonTargetImage.Get()) image->sprite = IsMuted ? muteSprite : unMuteSprite;
    if (eventBroker && eventBroker->SetMuteOtherByPlayerID.HasListeners()) {
        // Identifies the player by playerID, not by the UserID that the profile dialog is opened
        // with.
        eventBroker->SetMuteOtherByPlayerID.Raise(avatarData.playerID, IsMuted);
    }
    // Passes the speech state back unchanged, only to have the animation chosen again under the
    // new mute.
    UpdateSpeaking(IsSpeaking);
}

void AvatarPresenter::OnDisabledVoiceChatButtonClicked() {
    if (IsLeftOrLooser) return;
    BoardSound::Play(kButtonSound);
    GlobalLogger::Log("OnDisabledVoiceChatButtonClicked");
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(VoiceOffToast);
}
