/*
 * Sends a typed gift code to the server and turns the answer into a reward reveal or an error
 * line. OkButtonClick takes the text and raises `redeeming`, Redeem waits for the server, and
 * EndRedeem lowers the flag before either outcome is shown. Redeem is static and holds the dialog
 * weakly, since the dialog can go away during the wait. After a success the player's data is
 * loaded again, through the reveal's callback or at once when no reveal opens.
 */
#include "rewards/Popup_GiftCode.h"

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
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"

namespace {

// The profile and then the owned cosmetics, which a code may have granted; a failure is
// logged, the credit stands.
Task<void> ReloadPlayer() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) co_return;
    // Both reads share one try, so a profile read that throws also skips the inventory read.
    try {
        auto profile = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(profile);
        auto owned = nakama->GetInventoryWallet();
        co_await std::move(owned);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_GiftCode reload failed: ") + e.what());
    }
}

}  // namespace

void Popup_GiftCode::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"giftCodeInputText", giftCodeInputText.Get() != nullptr},
                                     {"errorText", errorText.Get() != nullptr},
                                     {"okButton", okButton.Get() != nullptr}});
#endif
}

void Popup_GiftCode::OnStart() {
    Popup::OnStart();
    // An opener that has already called Setup is left alone: a second run would replay the opening
    // sound and animation and replace its action with an empty one.
    if (!isSetUp) Setup({});
}

void Popup_GiftCode::Setup(std::function<void()> onBtnOk) {
    isSetUp = true;
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    onButtonOKClick = std::move(onBtnOk);
}

// Only 403 and 404 have a line of their own; a 500, for instance, falls through to kErrorText.
const char* Popup_GiftCode::ErrorTextFor(int32_t status) {
    if (status == 403) return kUsedText;
    if (status == 404) return kInvalidText;
    return kErrorText;
}

void Popup_GiftCode::OkButtonClick() {
    PlayDialogSound("BUTTON");
    if (redeeming) return;
    auto* field = giftCodeInputText.Get();
    // Sent exactly as typed: a code of spaces goes to the server, only an empty one does not.
    std::string code = field ? field->GetText() : std::string();
    if (code.empty()) return;
    // The action runs before the flag goes up, so IsRedeeming still reads false inside it.
    if (onButtonOKClick) onButtonOKClick();
    redeeming = true;
    if (auto* loading = loadingAnimation.Get()) loading->EnableLoadingAnimation();
    FireAndForget(StartTask([self = WeakRef(this), code = std::move(code)] { return Redeem(self, code); }));
}

Task<void> Popup_GiftCode::Redeem(WeakRef<Popup_GiftCode> self, std::string code) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        self->EndRedeem();
        co_return;
    }
    GiftCodeRedemption result;
    try {
        auto redeeming = nakama->RedeemGiftCode(code);
        result = co_await std::move(redeeming);
    } catch (const std::exception& e) {
        // The dialog stays as it was, ready for another press.
        GlobalLogger::LogError(std::string("RedeemGiftCode failed: ") + e.what());
        if (self) self->EndRedeem();
        co_return;
    }
    // The reference is tested again because the wait may have outlived the dialog, and the lines
    // below use its fields.
    if (!self) co_return;
    self->EndRedeem();
    if (!result.success || !result.rewards) {
        // A success without a reward list also lands here and passes 0, which gives kErrorText; a
        // refusal with 404 gives kInvalidText.
        if (auto* error = self->errorText.Get()) error->text = ErrorTextFor(result.success ? 0 : result.status);
        co_return;
    }
    const std::vector<VirtualCurrency> rewards = *result.rewards;
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        for (const auto& reward : rewards) bi->GameAnalyticsResource(true, reward.Type, reward.Amount, "GiftCode", true, "");
        // A tag of the code rather than the code: typed text never shapes or enters an event id.
        bi->GameAnalyticsDesign("GiftCode", "CodeEntered", GameExtensions::ShortHashString(code));
    }
    auto* coordinator = ClientCoordinator::Instance();
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(false) : nullptr;
    // With no reveal there is no callback to start the reload, so it starts here.
    if (!reveal) {
        FireAndForget(ReloadPlayer());
        co_return;
    }
    reveal->Setup(rewards, [] { FireAndForget(ReloadPlayer()); }, false);
}

void Popup_GiftCode::EndRedeem() {
    redeeming = false;
    if (auto* loading = loadingAnimation.Get()) loading->DisableLoadingAnimation();
}

void Popup_GiftCode::Close() {
    // A second call stops here, so the sounds and the base close run once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
