/*
 * Takes a typed group name through local checks, the server's name check and the price check, then
 * sends the rename and reports the outcome. ChangeGroupName starts the static coroutine Submit,
 * which holds the dialog weakly and looks it up again after waiting, since the player may close it
 * at any time. Setup must come first, because it supplies the open flag that goes out with the new
 * name. A successful rename ends in Close, which also runs the done action.
 */
#include "groups/Popup_ChangeGroupName.h"

#include <exception>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "groups/GroupDialogParts.h"
#include "groups/GroupSettingOpsStatusName.h"
#include "server/NakamaManager.h"

namespace Parts = GroupDialogParts;

namespace {

constexpr const char* kEmptyName = "نام اتحاد نمیتونه خالی باشه!!";
constexpr const char* kSameName = "نام جدید اتحاد نمیتونه برابر با نام فعلی باشه!!";
// Shown as a short message, because the dialog may already be closed at that point; the other
// three texts go to the dialog's error line.
constexpr const char* kNotEnough = "پول کافی برای تغییر نام اتحاد نداری!";
constexpr const char* kNotAccepted = "اسم وارد شده قابل قبول نیست، دوباره تلاش کن";

// Takes the weak dialog so that it can be called after a wait; with the dialog or its button gone
// it does nothing.
void SetInteractable(const WeakRef<Popup_ChangeGroupName>& self, bool interactable) {
    if (auto* button = self ? self->submitNameButton.Get() : nullptr) button->SetInteractable(interactable);
}

}  // namespace

void Popup_ChangeGroupName::OnCreated() {
    Popup::OnCreated();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    // Debug builds check here that the editor-set fields are filled in; release builds leave the
    // check out.
    CheckEditorFields(kTemplateKey, {{"groupNameInput", groupNameInput.Get() != nullptr},
                                     {"groupNameInputErrorText", groupNameInputErrorText.Get() != nullptr},
                                     {"submitNameButton", submitNameButton.Get() != nullptr},
                                     {"costText", costText.Get() != nullptr},
                                     {"costIcon", costIcon.Get() != nullptr}});
#endif
}

void Popup_ChangeGroupName::Setup(std::function<void()> onDone) {
    doneAction = std::move(onDone);
    Parts::ShowPrice(assetLoader.get(), costText.Get(), costIcon.Get(),
                     nakamaManager ? nakamaManager->ChangeGroupNameCurrencyData : std::nullopt);
    // Without a manager or group the flag is false.
    open = nakamaManager && nakamaManager->group ? nakamaManager->group->open : false;
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_ChangeGroupName::ChangeGroupName() {
    PlayDialogSound("BUTTON");
    auto* input = groupNameInput.Get();
    // The text is read at the click, so typing during the server calls does not change the name
    // being submitted.
    Submit(WeakRef(this), input ? input->GetText() : std::string()).Forget();
}

void Popup_ChangeGroupName::OnNameInputValueChanged(const std::string&) {
    if (auto* error = groupNameInputErrorText.Get()) error->text.clear();
}

Task<void> Popup_ChangeGroupName::Submit(WeakRef<Popup_ChangeGroupName> self, std::string name) {
    auto* dialog = self.Get();
    if (!dialog) co_return;
    // Capturing by reference works because self is a parameter stored in the coroutine's frame.
    // The dialog is looked up on each call, so an error for a closed dialog is dropped.
    auto showError = [&self](const char* text) {
        if (auto* error = self ? self->groupNameInputErrorText.Get() : nullptr) error->text = text;
    };
    // This copy keeps the manager alive through the waits even if the dialog is destroyed.
    auto nakama = dialog->nakamaManager;
    if (name.empty()) {
        showError(kEmptyName);
        co_return;
    }
    if (!Parts::NameLengthAccepted(name)) {
        showError(Parts::kNameLengthError);
        co_return;
    }
    if (!nakama || !nakama->group) co_return;
    // Compared before asking the server, whose search could find the player's own group and report
    // the name as taken.
    if (name == nakama->group->name) {
        showError(kSameName);
        co_return;
    }
    bool exists = false;
    try {
        exists = co_await nakama->GroupNameExists(name);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("ChangeGroupName: the name check failed: ") + e.what());
        // A failed check ends the submit; it is not taken as a free name.
        showError(Parts::kNameCheckFailed);
        co_return;
    }
    // The pointer from before the wait may be stale by now and has to be fetched again.
    dialog = self.Get();
    if (!dialog) co_return;
    if (exists) {
        showError(Parts::kNameTakenError);
        co_return;
    }
    // One copy serves the wallet check and the spending report, so both use the same amount even
    // if the configuration is read again in between.
    const auto price = nakama->ChangeGroupNameCurrencyData;
    if (!Parts::IsCoinOrGem(price)) {
        GlobalLogger::LogWarning("ChangeGroupName: no rename price is known; nothing is sent");
        Parts::ShowShortMessage(Parts::kNoPrice);
        co_return;
    }
    // From here on, each path that leaves the dialog open has to enable the button again.
    SetInteractable(self, false);
    // A wallet that is not loaded counts as too little money.
    if (!nakama->Wallet || !Parts::CanPay(*nakama->Wallet, *price)) {
        auto* coordinator = ClientCoordinator::Instance();
        if (coordinator && coordinator->MainScreenIsUp()) {
            // Every dialog goes without its closing steps, this one's done action included.
            coordinator->CloseAllPopup();
            coordinator->LandMainScreenOn(MainScreenTab::Shop);
        } else {
            SetInteractable(self, true);
        }
        Parts::ShowShortMessage(kNotEnough);
        co_return;
    }
    auto renaming = nakama->ChangeGroupName(name, dialog->open, "");
    // Preset to a failure, so an exception below takes the same path as a refused rename.
    GroupSettingOpsStatus status = GroupSettingOpsStatus::NakamaRPCError;
    try {
        status = co_await std::move(renaming);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("ChangeGroupName: the rename failed: ") + e.what());
    }
    GlobalLogger::Log("ChangeGroupName : " + MemberName(status));
    if (status != GroupSettingOpsStatus::Success) {
        showError(kNotAccepted);
        SetInteractable(self, true);
        co_return;
    }
    // Spending is reported only after the server's success.
    Parts::SendPriceSpent(*price, "ChangeGroupName");
    try {
        (void)co_await nakama->GetSelfNakamaUserData();
    } catch (const std::exception& e) {
        // The group is renamed on the server: the profile and wallet show it at their next read.
        GlobalLogger::LogWarning(std::string("ChangeGroupName: the profile reload failed: ") + e.what());
    }
    if (auto* still = self.Get()) still->Close();
}

void Popup_ChangeGroupName::Close() {
    // The flag is set before the done action runs, so a Close called from inside that action
    // returns here.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    // The action is moved out of the member first, so it cannot run twice and stays valid while it
    // runs.
    auto done = std::exchange(doneAction, nullptr);
    if (done) done();
    Popup::Close();
}
