/*
 * Takes a referral code from the input field, checks it on the device and then with the server,
 * and finishes by replacing the dialog with the reward reveal. OkButtonClick makes the local
 * checks in order and hands a code that passes to EnterCode, a coroutine that holds the server
 * facade strongly and the dialog weakly. The two share isButtonClicked, which is set when a press
 * is taken and must be cleared on every way out, or the button stays dead. EnterCode needs the
 * profile loaded again after the server accepts the code, because the inviter's id comes from
 * there.
 */
#include "referral/Popup_EnterReferralCode.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/EditorFields.h"
#include "referral/ReferralRewardNames.h"
#include "server/NakamaManager.h"

namespace {

// A fixed ASCII test: a space, or the codes 9 to 13 from tab to carriage return. Unlike
// std::isspace it does not depend on the locale and accepts a negative char, such as a byte of
// Persian text.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The profile again, when the reveal closes; nobody waits for it.
Task<void> ReloadProfile(std::shared_ptr<NakamaManager> nakama) {
    // The task is started without an awaiter, so a failure has to be logged here; no caller would
    // receive it.
    try {
        auto reloading = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(reloading);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_EnterReferralCode: the profile did not reload: ") + e.what());
    }
}

}  // namespace

Popup_EnterReferralCode::Popup_EnterReferralCode() : nakamaManager(ServiceLocator::TryFind<NakamaManager>()) {}

void Popup_EnterReferralCode::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"referralCodeInputText", referralCodeInputText.Get() != nullptr},
                                     {"errorText", errorText.Get() != nullptr},
                                     {"okButton", okButton.Get() != nullptr}});
#endif
}

// An opener may already have called Setup, in which case the sound and the animation must not play
// twice.
void Popup_EnterReferralCode::OnStart() {
    if (!isSetUp) Setup();
}

void Popup_EnterReferralCode::Setup() {
    if (isSetUp) return;
    isSetUp = true;
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

// Trims blanks at both ends, takes off one sign, then requires digits only and a value in range. "
// +12 " passes; "1 2", "12a" and Persian digits fail, the last because their UTF-8 bytes lie
// outside '0' to '9'.
bool Popup_EnterReferralCode::ReadsAsInt32(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    std::string_view number = text.substr(first, last - first);
    bool negative = false;
    // Only one sign is removed: "+-5" leaves "-5", which the digit test refuses.
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
        negative = number.front() == '-';
        number.remove_prefix(1);
    }
    // Catches an empty text, one of blanks only and a lone sign.
    if (number.empty()) return false;
    for (const char c : number) {
        if (c < '0' || c > '9') return false;
    }
    // Read as the magnitude with its sign, so "-2147483648" fits and "2147483648" does not.
    int64_t magnitude = 0;
    for (const char c : number) {
        magnitude = magnitude * 10 + (c - '0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is:
        // before the next digit it is at most 2147483648, and ten times that still fits easily.
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    // The loop lets 2147483648 through for both signs, and this line keeps it for the negative one
    // only.
    return negative || magnitude <= INT32_MAX;
}

void Popup_EnterReferralCode::ShowError(const std::string& message) {
    if (auto* text = errorText.Get()) text->text = GameExtensions::ToFixFarsi(message);
}

void Popup_EnterReferralCode::OkButtonClick() {
    PlayDialogSound("BUTTON");
    if (isButtonClicked) return;
    // Set before the checks, so each early return below has to clear it. Once EnterCode is
    // started, clearing it is that coroutine's duty.
    isButtonClicked = true;
    const std::string code = referralCodeInputText ? referralCodeInputText->GetText() : std::string();
    if (code.empty()) {
        ShowError(kEmptyText);
        isButtonClicked = false;
        return;
    }
    if (!ReadsAsInt32(code)) {
        ShowError(kNotANumberText);
        isButtonClicked = false;
        return;
    }
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    // Judged from the profile held on the device. When none is loaded the code goes on and the
    // server decides.
    if (nakama && nakama->selfNakamaUserData && !nakama->selfNakamaUserData->InviterUserID.empty()) {
        ShowError(kAlreadyInvitedText);
        isButtonClicked = false;
        return;
    }
    if (!nakama) {
        GlobalLogger::LogError("Popup_EnterReferralCode: no game server to take the code");
        isButtonClicked = false;
        return;
    }
    FireAndForget(EnterCode(WeakRef(this), std::move(nakama), code));
}

Task<void> Popup_EnterReferralCode::EnterCode(WeakRef<Popup_EnterReferralCode> self, std::shared_ptr<NakamaManager> nakama,
                                              std::string code) {
    // Captures the coroutine's own parameter, which lives in its frame across the waits. The weak
    // reference is tested on each call because the dialog may be closed during any of them.
    const auto release = [&self] {
        if (self) self->isButtonClicked = false;
    };
    std::string inviterId;
    try {
        auto entering = nakama->ReferralEnterCode(std::move(code));
        const StatusTriple entered = co_await std::move(entering);
        if (!entered.success) {
            if (self) self->ShowError(kRefusedText);
            release();
            co_return;
        }
        auto reloading = nakama->GetSelfNakamaUserData();
        const auto profile = co_await std::move(reloading);
        // Taken, but the server does not report the inviter yet: the dialog stays, silent.
        if (!profile || profile->InviterUserID.empty()) {
            GlobalLogger::LogWarning("Popup_EnterReferralCode: the code was taken but the profile names no inviter yet");
            release();
            co_return;
        }
        inviterId = profile->InviterUserID;
        auto requesting = nakama->SendFriendRequest(inviterId);
        const bool requested = co_await std::move(requesting);
        // A friend request that was not sent costs only the analytics event and the toast; the
        // reward is still revealed.
        if (requested) {
            if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Friend", "Request Sent", "Popup_EnterReferralCode");
            if (auto* coordinator = ClientCoordinator::Instance()) {
                coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(kFriendRequestSentText));
            }
        }
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_EnterReferralCode: the code entry ended: ") + e.what());
        release();
        co_return;
    }

    // A copy of the configured list, since it is moved into the reveal below and the facade's
    // configuration must stay whole.
    std::vector<VirtualCurrency> rewards;
    const auto& config = nakama->claimableRewardDataReferralDictionary;
    if (const auto found = config.find(ReferralRewardNames::RewardInvited); found != config.end()) rewards = found->second.Rewards;
    auto* coordinator = ClientCoordinator::Instance();
    if (self) {
        self->isButtonClicked = false;
        // Closes through the base class and so without the sounds of this class's Close. Setting
        // the flag first turns a later Close into a no-op.
        self->IsCloseCalled = true;
        self->Popup::Close();
    }
    // Covers both a configuration without this name and one whose entry grants neither coins nor
    // gems. Past this point front() may be used.
    if (rewards.empty()) {
        // The code is taken all the same; there is only nothing to show for it.
        GlobalLogger::LogWarning("Popup_EnterReferralCode: no rewards under \"" + ReferralRewardNames::RewardInvited +
                                 "\" in the referral configuration; nothing to reveal");
        FireAndForget(ReloadProfile(nakama));
        co_return;
    }
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        // Has to come before the list is moved into the reveal.
        bi->GameAnalyticsResource(true, rewards.front().Type, rewards.front().Amount, "EnterReferralCode", true, "");
        bi->GameAnalyticsDesign("Referral", "Referral Code Entered");
    }
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(true) : nullptr;
    if (!reveal) co_return;
    reveal->Setup(std::move(rewards), [nakama] { FireAndForget(ReloadProfile(nakama)); }, true);
}

void Popup_EnterReferralCode::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
