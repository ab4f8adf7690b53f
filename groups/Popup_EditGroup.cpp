/*
 * Reads the player's group again, fills a form from it, keeps the edits in the dialog's own fields
 * and sends them together in one update. Setup starts Build, which sets `filled` once the group is
 * there, and Save refuses to run before that. Both are static coroutines that hold the dialog
 * weakly and look it up again after a wait, since the player may have closed it meanwhile. Picker
 * choices and the open flag change the fields and the labels at once, but reach the server through
 * Save alone. After a successful save the caller's action runs first and the dialog closes after
 * it.
 */
#include "groups/Popup_EditGroup.h"

#include <exception>

#include "engine/GameObject.h"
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
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupDialogParts.h"
#include "groups/GroupSettingOpsStatusName.h"
#include "groups/Popup_ChangeGroupName.h"
#include "server/NakamaManager.h"

namespace Parts = GroupDialogParts;

namespace {

constexpr const char* kEditFailed = "ویرایش اتحاد با مشکل مواجه شد، دوباره تلاش کن";
constexpr const char* kReadFailed = "اطلاعات اتحاد دریافت نشد، دوباره تلاش کن";

// Does nothing for a dialog without an overlay, so callers need not check.
void ShowLoading(Popup& dialog, bool shown) {
    if (auto* overlay = dialog.loadingAnimation.Get()) {
        if (shown) {
            overlay->EnableLoadingAnimation();
        } else {
            overlay->DisableLoadingAnimation();
        }
    }
}

}  // namespace

void Popup_EditGroup::OnCreated() {
    Popup::OnCreated();
    // Either service may be missing: Build treats a missing manager as a failed read, and Save
    // returns without sending.
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    // Pairs the field names with whether they are set, in debug builds alone; a field added to the
    // template belongs in this list too.
    CheckEditorFields(kTemplateKey, {{"closeButton", closeButton.Get() != nullptr},
                                     {"garoupNameText", garoupNameText.Get() != nullptr},
                                     {"changeNameButton", changeNameButton.Get() != nullptr},
                                     {"groupAvatarImage", groupAvatarImage.Get() != nullptr},
                                     {"chooseAvatarButton", chooseAvatarButton.Get() != nullptr},
                                     {"chooseAvatarButtonOnAvatar", chooseAvatarButtonOnAvatar.Get() != nullptr},
                                     {"descriptionInput", descriptionInput.Get() != nullptr},
                                     {"groupOpenState", groupOpenState.Get() != nullptr},
                                     {"groupLocationText", groupLocationText.Get() != nullptr},
                                     {"chooseLocationButton", chooseLocationButton.Get() != nullptr},
                                     {"chooseLocationButtonOnLocation", chooseLocationButtonOnLocation.Get() != nullptr},
                                     {"formContent", formContent.Get() != nullptr},
                                     {"setupFailedText", setupFailedText.Get() != nullptr},
                                     {"saveButton", saveButton.Get() != nullptr}});
#endif
}

void Popup_EditGroup::Setup(std::function<void()> onSucceded) {
    // Stored before Build starts, because Save runs it much later, after the update has succeeded.
    onSuccededEditAction = std::move(onSucceded);
    Build(WeakRef(this)).Forget();
}

// The dialog is put on its layer at once, with the loading overlay over the form while the
// group is read, so that a failed read can say so over a dialog that closes.
Task<void> Popup_EditGroup::Build(WeakRef<Popup_EditGroup> self) {
    auto* dialog = self.Get();
    if (!dialog) co_return;
    dialog->InitCanvas("Popup");
    // Form and save button stay hidden during the read, so empty fields are neither seen nor
    // saved.
    if (auto* form = dialog->formContent.Get()) form->SetActive(false);
    if (auto* save = dialog->saveButton.Get()) save->GetGameObject().SetActive(false);
    ShowLoading(*dialog, true);
    // This copy keeps the manager alive across the wait even if the dialog is destroyed in it.
    auto nakama = dialog->nakamaManager;
    bool read = false;
    try {
        // The call's own result is dropped: what counts is whether the manager holds a group
        // afterwards. If the call throws, `read` stays false even when an older group is still
        // held.
        if (nakama) (void)co_await nakama->HasGroup();
        read = nakama && nakama->group.has_value();
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Popup_EditGroup: the group could not be read: ") + e.what());
    }
    // The pointer from before the wait may dangle by now, so it is taken again from the weak
    // reference.
    dialog = self.Get();
    if (!dialog) co_return;
    ShowLoading(*dialog, false);
    dialog->PlayPopupAnimation();
    // On this path `filled` stays false and the form stays hidden, leaving the message as the
    // dialog's content.
    if (!read) {
        if (auto* failed = dialog->setupFailedText.Get()) {
            failed->text = kReadFailed;
            failed->GetGameObject().SetActive(true);
        }
        co_return;
    }
    if (auto* form = dialog->formContent.Get()) form->SetActive(true);
    if (auto* save = dialog->saveButton.Get()) save->GetGameObject().SetActive(true);
    // No wait follows, so the fields below are filled in the same run that allows saving.
    dialog->filled = true;
    Parts::WirePickerButtons(
        {dialog->chooseAvatarButton.Get(), dialog->chooseAvatarButtonOnAvatar.Get()},
        [self](GroupAvatarEnum value) {
            if (self) self->SetGroupAvatar(value);
        },
        {dialog->chooseLocationButton.Get(), dialog->chooseLocationButtonOnLocation.Get()},
        [self](GroupLocationEnum value) {
            if (self) self->SetGroupLocation(value);
        });
    if (auto* rename = dialog->changeNameButton.Get()) {
        // Clearing first leaves one listener after a repeated Setup, so one tap does not open two
        // rename dialogs.
        rename->onClick.RemoveAllListeners();
        rename->onClick.AddListener([self] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* opened = coordinator ? coordinator->OpenPopup<Popup_ChangeGroupName>(true) : nullptr) {
                // The rename dialog opens over this one, which therefore has to take over the new
                // name when it is done.
                opened->Setup([self] {
                    if (self) self->SetGroupName();
                });
            }
        });
    }
    // A reference into the manager's group, good here because the local `nakama` keeps the manager
    // alive and nothing below waits.
    const ApiGroup& group = *nakama->group;
    dialog->groupName = group.name;
    if (auto* name = dialog->garoupNameText.Get()) name->text = group.name;
    // The group keeps its picture and province as text; both are turned into numbers here and back
    // into text in Save.
    dialog->groupAvatar = Parts::AvatarFromText(group.avatarUrl);
    Parts::ShowAvatar(dialog->assetLoader.get(), dialog->groupAvatarImage.Get(), dialog->groupAvatar);
    dialog->description = group.description;
    // Filling the field is not an edit, so the input's change listeners are not called.
    if (auto* input = dialog->descriptionInput.Get()) input->SetTextWithoutNotify(group.description);
    dialog->open = group.open;
    Parts::ShowOpenState(dialog->groupOpenState.Get(), dialog->open);
    dialog->groupLocation = Parts::LocationFromText(group.langTag);
    Parts::ShowLocation(dialog->groupLocationText.Get(), dialog->groupLocation);
}

void Popup_EditGroup::SaveGroupEditsButton() { Save(WeakRef(this)).Forget(); }

Task<void> Popup_EditGroup::Save(WeakRef<Popup_EditGroup> self) {
    auto* dialog = self.Get();
    if (!dialog || !dialog->nakamaManager || !dialog->filled) co_return;
    // Typed text is not followed as it changes; it is read from the input at the moment of saving.
    if (auto* input = dialog->descriptionInput.Get()) dialog->description = input->GetText();
    // A description that is too long stops the save before anything is sent, and the dialog stays
    // open for a correction.
    if (!Parts::DescriptionAccepted(dialog->description)) {
        Parts::ShowShortMessage(Parts::kDescriptionTooLong);
        co_return;
    }
    auto nakama = dialog->nakamaManager;
    // Copied now because the design event after the wait needs them, and the dialog may be gone by
    // then.
    const bool open = dialog->open;
    const int32_t avatar = dialog->groupAvatar;
    // The whole set is sent, changed or not, with the numbers as decimal text: province 3 goes out
    // as "3".
    auto updating = nakama->UpdateGroup(dialog->groupName, dialog->description, std::to_string(dialog->groupLocation),
                                        open, std::to_string(avatar), "");
    // Starts as an error, so an update that throws falls into the failure branch below without a
    // separate case.
    GroupSettingOpsStatus status = GroupSettingOpsStatus::NakamaRPCError;
    try {
        status = co_await std::move(updating);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("SaveGroupEditsButton: the edit failed: ") + e.what());
    }
    GlobalLogger::Log("SaveGroupEditsButton : " + MemberName(status));
    // Sent after failed edits as well as successful ones, and before the dialog is looked up
    // again.
    Parts::SendDesignEvent("EditGroup", open, avatar);
    if (status != GroupSettingOpsStatus::Success) {
        // The dialog stays with the player's edits, to be saved again.
        Parts::ShowShortMessage(kEditFailed);
        co_return;
    }
    dialog = self.Get();
    if (!dialog) co_return;
    // A copy, so the action outlives the dialog if running it destroys the dialog that owns it.
    auto succeeded = dialog->onSuccededEditAction;
    if (succeeded) succeeded();
    // Looked up once more, because the action just run may have closed or destroyed the dialog.
    if (auto* still = self.Get()) still->Close();
}

void Popup_EditGroup::ChangeOpenState() {
    // Changes the dialog and its label alone; the group itself keeps its flag until Save.
    open = !open;
    Parts::ShowOpenState(groupOpenState.Get(), open);
}

void Popup_EditGroup::SetGroupAvatar(GroupAvatarEnum value) {
    // ChosenAvatar gets the present value along with the choice, so it settles which number is
    // kept; the picture then follows that number.
    groupAvatar = Parts::ChosenAvatar(groupAvatar, value);
    Parts::ShowAvatar(assetLoader.get(), groupAvatarImage.Get(), groupAvatar);
}

void Popup_EditGroup::SetGroupLocation(GroupLocationEnum value) {
    groupLocation = Parts::ChosenLocation(groupLocation, value);
    Parts::ShowLocation(groupLocationText.Get(), groupLocation);
}

void Popup_EditGroup::SetGroupName() {
    // Without a group to read from, the name shown before stays.
    if (!nakamaManager || !nakamaManager->group) return;
    // Save sends groupName along with the other settings, so without this step a save after a
    // rename would send the old name back.
    groupName = nakamaManager->group->name;
    if (auto* name = garoupNameText.Get()) name->text = groupName;
}

void Popup_EditGroup::Close() {
    // Save closes the dialog too, so a tap on the close button and a finished save can both arrive
    // here; the second does nothing.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
