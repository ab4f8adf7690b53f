/*
 * Collects a new group's settings, checks them and has NakamaManager create the group for the
 * server's price. Setup gives the settings their first values and connects the two pickers, whose
 * choices come back through SetGroupAvatar and SetGroupLocation. CreateGroupButton starts the
 * static coroutine Submit, which works through local checks, name check, price and wallet before
 * it sends anything to create the group. It holds the dialog weakly and looks it up again after
 * waiting. On success it runs onGroupCreated and closes the dialog; on a failed creation it
 * enables the button for another try.
 */
#include "groups/Popup_CreateGroup.h"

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

constexpr const char* kEmptyName = "نام اتحاد نمیتواند خالی باشد!!";
// For a conflict reported by the creation itself; the check made beforehand uses kNameTakenError.
constexpr const char* kNameConflict = "نام وارد شده تکراری میباشد";
constexpr const char* kAlreadyInGroup = "درحال حاضر عضو یک اتحاد هستی!!";
constexpr const char* kCreateFailed = "ساخت اتحاد با مشکل مواجه شد، دوباره تلاش کن";

// Says which currency the player is short of.
std::string NotEnoughText(const CurrencyData& price) {
    // Whatever is not gems is called coins. That holds because Submit lets only coin or gem prices
    // through to this text.
    return std::string(price.CurrencyType == CurrencyType::Gem ? "الماس" : "سکه") + " کافی برای ساخت اتحاد نداری";
}

void SetInteractable(const WeakRef<Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->SetInteractable(interactable);
}

}  // namespace

void Popup_CreateGroup::OnCreated() {
    Popup::OnCreated();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"nameInput", nameInput.Get() != nullptr},
                                     {"descriptionInput", descriptionInput.Get() != nullptr},
                                     {"nameErrorText", nameErrorText.Get() != nullptr},
                                     {"groupAvatarImage", groupAvatarImage.Get() != nullptr},
                                     {"chooseAvatarButton", chooseAvatarButton.Get() != nullptr},
                                     {"chooseAvatarButtonOnAvatar", chooseAvatarButtonOnAvatar.Get() != nullptr},
                                     {"groupOpenState", groupOpenState.Get() != nullptr},
                                     {"groupLocationText", groupLocationText.Get() != nullptr},
                                     {"chooseLocationButton", chooseLocationButton.Get() != nullptr},
                                     {"chooseLocationButtonOnLocation", chooseLocationButtonOnLocation.Get() != nullptr},
                                     {"submitGroupButton", submitGroupButton.Get() != nullptr},
                                     {"costText", costText.Get() != nullptr},
                                     {"costIcon", costIcon.Get() != nullptr}});
#endif
}

void Popup_CreateGroup::Setup(std::function<void()> onCreated) {
    InitCanvas("Popup");
    PlayPopupAnimation();
    onGroupCreated = std::move(onCreated);
    auto self = WeakRef(this);
    // Each picker has two buttons that lead to it. The callbacks hold the dialog weakly, since a
    // picker may hand back its value after the dialog is gone.
    Parts::WirePickerButtons(
        {chooseAvatarButton.Get(), chooseAvatarButtonOnAvatar.Get()},
        [self](GroupAvatarEnum value) {
            if (self) self->SetGroupAvatar(value);
        },
        {chooseLocationButton.Get(), chooseLocationButtonOnLocation.Get()},
        [self](GroupLocationEnum value) {
            if (self) self->SetGroupLocation(value);
        });
    if (assetLoader) {
        // The call receives avatar along with returning the sprite, and the number is read only
        // afterwards, so that the stored number and the picture shown belong together. Without an
        // asset loader both stay as they were.
        GroupAvatarEnum avatar = GroupAvatarEnum::Apple;
        auto sprite = assetLoader->GetRandomGroupAvatar(avatar);
        groupAvatar = static_cast<int32_t>(avatar);
        if (auto* image = groupAvatarImage.Get()) image->sprite = std::move(sprite);
    }
    // This flips the flag and does not set it: the dialog starts with the opposite of the value
    // open had, and a second Setup would turn it again.
    ChangeOpenState();
    groupLocation = static_cast<int32_t>(GroupLocationEnum::none);
    Parts::ShowLocation(groupLocationText.Get(), groupLocation);
    Parts::ShowPrice(assetLoader.get(), costText.Get(), costIcon.Get(),
                     nakamaManager ? nakamaManager->CreateGroupCurrencyData : std::nullopt);
}

void Popup_CreateGroup::CreateGroupButton() { Submit(WeakRef(this)).Forget(); }

void Popup_CreateGroup::ChangeOpenState() {
    open = !open;
    Parts::ShowOpenState(groupOpenState.Get(), open);
}

void Popup_CreateGroup::OnNameInputValueChanged(const std::string&) {
    if (auto* error = nameErrorText.Get()) error->text.clear();
}

void Popup_CreateGroup::SetGroupAvatar(GroupAvatarEnum value) {
    // A picker closed without a choice hands in MAX_PLUS_ONE, so the current value is passed along
    // with the new one.
    groupAvatar = Parts::ChosenAvatar(groupAvatar, value);
    Parts::ShowAvatar(assetLoader.get(), groupAvatarImage.Get(), groupAvatar);
}

void Popup_CreateGroup::SetGroupLocation(GroupLocationEnum value) {
    groupLocation = Parts::ChosenLocation(groupLocation, value);
    Parts::ShowLocation(groupLocationText.Get(), groupLocation);
}

void Popup_CreateGroup::Close() {
    // Submit and the player can both close the dialog; the second call does nothing. The creation
    // callback does not run here, so closing without a new group triggers nothing.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}

Task<void> Popup_CreateGroup::Submit(WeakRef<Popup_CreateGroup> self) {
    auto* dialog = self.Get();
    if (!dialog) co_return;
    auto showError = [&self](const char* text) {
        if (auto* error = self ? self->nameErrorText.Get() : nullptr) error->text = text;
    };
    // The inputs are copied into the members first, and the checks below work on those copies. A
    // missing input leaves the former value.
    if (auto* input = dialog->nameInput.Get()) dialog->groupName = input->GetText();
    if (auto* input = dialog->descriptionInput.Get()) dialog->description = input->GetText();
    if (dialog->groupName.empty()) {
        showError(kEmptyName);
        co_return;
    }
    if (!Parts::NameLengthAccepted(dialog->groupName)) {
        showError(Parts::kNameLengthError);
        co_return;
    }
    if (!Parts::DescriptionAccepted(dialog->description)) {
        Parts::ShowShortMessage(Parts::kDescriptionTooLong);
        co_return;
    }
    auto nakama = dialog->nakamaManager;
    if (!nakama) co_return;
    // The coroutine's own copy makes sure that the name checked is also the name created, even if
    // the member changes during the wait.
    const std::string name = dialog->groupName;
    bool exists = false;
    try {
        exists = co_await nakama->GroupNameExists(name);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("CreateGroupButton: the name check failed: ") + e.what());
        showError(Parts::kNameCheckFailed);
        co_return;
    }
    // The dialog may have been closed during the name check, so the old pointer must not be used.
    dialog = self.Get();
    if (!dialog) co_return;
    if (exists) {
        showError(Parts::kNameTakenError);
        co_return;
    }
    const auto price = nakama->CreateGroupCurrencyData;
    if (!Parts::IsCoinOrGem(price)) {
        GlobalLogger::LogWarning("CreateGroupButton: no creation price is known; nothing is sent");
        Parts::ShowShortMessage(Parts::kNoPrice);
        co_return;
    }
    // Below this line the dialog either closes or has its button enabled again at the end.
    SetInteractable(dialog->submitGroupButton, false);
    if (!nakama->Wallet || !Parts::CanPay(*nakama->Wallet, *price)) {
        if (auto* coordinator = ClientCoordinator::Instance()) coordinator->LandMainScreenOn(MainScreenTab::Shop);
        // After this call the dialog is not touched again; the message needs only the local price.
        dialog->Close();
        Parts::ShowShortMessage(NotEnoughText(*price));
        co_return;
    }
    // The flag and the picture are kept for the event sent after the wait, when the dialog may be
    // gone or changed.
    const bool open = dialog->open;
    const int32_t avatar = dialog->groupAvatar;
    // Location and picture travel as decimal text, so picture number 3 is sent as "3".
    auto creating = nakama->CreateGroup(name, dialog->description, std::to_string(dialog->groupLocation), open,
                                        std::to_string(avatar));
    // Preset to a failure, so an exception ends in the default case below.
    GroupSettingOpsStatus status = GroupSettingOpsStatus::NakamaRPCError;
    try {
        status = co_await std::move(creating);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("CreateGroupButton: the creation failed: ") + e.what());
    }
    GlobalLogger::Log("CreateGroupButton : " + MemberName(status));
    switch (status) {
        case GroupSettingOpsStatus::Success: {
            // Both reports go out before the profile is reloaded, so neither a failed reload nor a
            // closed dialog suppresses them.
            Parts::SendPriceSpent(*price, "CreateGroup");
            Parts::SendDesignEvent("CreateGroup", open, avatar);
            try {
                (void)co_await nakama->GetSelfNakamaUserData();
            } catch (const std::exception& e) {
                // The group exists on the server: the profile and wallet show it at their next read.
                GlobalLogger::LogWarning(std::string("CreateGroupButton: the profile reload failed: ") + e.what());
            }
            dialog = self.Get();
            if (!dialog) co_return;
            // The callback may switch sections and destroy this dialog. It is therefore run from a
            // copy, and the dialog is looked up once more before Close.
            auto created = dialog->onGroupCreated;
            if (created) created();
            if (auto* still = self.Get()) still->Close();
            co_return;
        }
        // The name can be taken between the first check and the creation, which repeats the check.
        case GroupSettingOpsStatus::NameConflict: showError(kNameConflict); break;
        case GroupSettingOpsStatus::AlreadyHasGroup: Parts::ShowShortMessage(kAlreadyInGroup); break;
        // Covers a missing session, a refusal by the server and a failed call.
        default: Parts::ShowShortMessage(kCreateFailed); break;
    }
    // Success has returned above, so this is reached after failures only and lets the player try
    // again.
    if (self) SetInteractable(self->submitGroupButton, true);
}
