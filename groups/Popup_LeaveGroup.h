#pragma once
// Asks before the player leaves the group; for the owner, yes deletes the group (its members are
// told first). No hands the player back to the group inspector.
#include "engine/Task.h"
#include "framework/core/Popup.h"
#include "groups/GroupMemberStatus.h"
#include "sdk/nakama/NakamaApiTypes.h"

class GameObject;
class Image;

class Popup_LeaveGroup final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_LeaveGroup";

    // Editor-set.
    WeakRef<Image> avatarImage;
    WeakRef<GameObject> superAdminTextObject;  // shown to the owner
    WeakRef<GameObject> otherTextObject;       // shown to everyone else

    ApiGroup group;
    GroupMemberStatus selfStatus = GroupMemberStatus::None;

    void Setup(ApiGroup group, GroupMemberStatus selfStatus);
    // Starts the leave (or the deletion, for the owner) without waiting.
    void OnYesButton();
    // Back to the inspector of the same group, once.
    void OnNoButton();
    // Once: marks the dialog closing, "BUTTON", the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Leave(WeakRef<Popup_LeaveGroup> self);
    bool leaving = false;
};
