/*
 * Asks the viewer to confirm leaving a group and carries out the answer. Setup has to run before
 * either button, since the stored status picks both the wording and the request: an owner's yes
 * deletes the group, another member's yes only leaves it. A yes that succeeds closes the dialog
 * and lands on the group tab, while no reopens the inspector on the same group.
 */
#include "groups/Popup_LeaveGroup.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "groups/GroupDialogParts.h"
#include "groups/Popup_InspectGroup.h"
#include "server/NakamaManager.h"

namespace {

bool IsOwner(GroupMemberStatus status) { return status == GroupMemberStatus::SuperAdmin; }

// Deputies, members, and the states past them, leave rather than delete.
bool Leaves(GroupMemberStatus status) {
    // Both ends count: 1 and 4 pass, 0 and 5 do not. Renumbering GroupMemberStatus would change
    // who can leave.
    const auto value = static_cast<int32_t>(status);
    return value >= 1 && value <= 4;
}

void SetActive(const WeakRef<GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void Popup_LeaveGroup::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"superAdminTextObject", superAdminTextObject.Get() != nullptr},
                                     {"otherTextObject", otherTextObject.Get() != nullptr}});
#endif
}

void Popup_LeaveGroup::Setup(ApiGroup leaving, GroupMemberStatus status) {
    group = std::move(leaving);
    selfStatus = status;
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        GroupDialogParts::ShowAvatar(loader.get(), avatarImage.Get(), GroupDialogParts::AvatarFromText(group.avatarUrl));
    }
    // A status that is neither leaves both texts as the template set them, and Leave then sends
    // nothing.
    if (IsOwner(selfStatus)) {
        SetActive(superAdminTextObject, true);
        SetActive(otherTextObject, false);
    } else if (Leaves(selfStatus)) {
        SetActive(superAdminTextObject, false);
        SetActive(otherTextObject, true);
    }
}

void Popup_LeaveGroup::OnYesButton() {
    PlayDialogSound("BUTTON");
    // Ignores a repeated yes while a request is running; a failed request clears the flag so the
    // player can try again.
    if (leaving || IsCloseCalled) return;
    Leave(WeakRef(this)).Forget();
}

// Static with a weak handle because the dialog may be gone before the server answers. Status and
// id are copied before the wait, and the dialog is looked up again after it.
Task<void> Popup_LeaveGroup::Leave(WeakRef<Popup_LeaveGroup> self) {
    auto* dialog = self.Get();
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!dialog || !nakama) co_return;
    const GroupMemberStatus status = dialog->selfStatus;
    if (!IsOwner(status) && !Leaves(status)) co_return;
    dialog->leaving = true;
    const std::string groupId = dialog->group.id;
    try {
        if (IsOwner(status)) {
            co_await nakama->DeleteGroup(groupId);
        } else {
            co_await nakama->LeaveGroup(groupId);
        }
    } catch (const std::exception& e) {
        // The player stays in the group; the dialog stays to be answered again.
        GlobalLogger::LogWarning(std::string("Popup_LeaveGroup: leaving the group failed: ") + e.what());
        if (auto* still = self.Get()) still->leaving = false;
        co_return;
    }
    if (auto* still = self.Get()) still->Close();
    // Runs even if the dialog has gone, because the membership has already ended.
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->LandMainScreenOn(MainScreenTab::Group);
}

void Popup_LeaveGroup::OnNoButton() {
    if (IsCloseCalled) return;
    // Set here without calling Close, so a later Close returns at once.
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    ApiGroup kept = group;  // this dialog goes as the inspector takes its place
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* inspector = coordinator ? coordinator->OpenPopup<Popup_InspectGroup>(false) : nullptr) {
        inspector->Setup(std::move(kept));
    }
}

void Popup_LeaveGroup::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
