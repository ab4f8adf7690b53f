// The invitation dialog's layout: the group section on top, the friends list below it, and the
// row template with the avatar at the right and the invite button at the left.
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "party/PartyInviteItemPresenter.h"
#include "party/Popup_PartyInvitation.h"

// Each part is built as a child of the card, and a weak handle to it goes into the matching field
// of the dialog, so the dialog's other methods reach the parts through those fields and do not
// keep them alive. Only the loading picture is switched off here; which of the group section's
// parts show is left to the dialog's own code.
void Popup_PartyInvitation::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_PartyInvitation>();
    auto& card = detail::BuildDialogRoot(root, dialog, {980, 1500});
    dialog.SetTitle("دعوت از دوستان");
    Ui content = card.Content();

    Ui group = content.Child("GroupSection").Anchor(Ui::kTop).Size(900, 200).Offset(0, -10);
    group.Frame("row");
    auto& entry = GameButton::BuildIcon(group, "GroupItemButton", "UI/TabIcon_Group", 150);
    Ui(entry.GetGameObject()).Anchor(Ui::kRight).Offset(-30, 0);
    dialog.groupItemButton = entry.button;
    dialog.groupAvatarImage = WeakRef(&group.Child("GroupAvatar").Anchor(Ui::kRight).Size(120, 120).Offset(-45, 0).Picture("UI/TabIcon_Group"));
    Ui lock = group.Child("Lock").Anchor(Ui::kRight).Size(70, 70).Offset(-40, -50);
    lock.Picture("UI/Icon_Lock");
    dialog.lockImage = WeakRef(&lock.Object());
    Ui title = group.Child("GroupTitle").Anchor(Ui::kTop).Size(560, 70).Offset(-40, -20);
    title.Label("اتحاد", "Heading", TextAnchor::MiddleRight);
    dialog.groupNameTitle = WeakRef(&title.Object());
    // Has the same anchor, size and offset as the title above, so the two would print over each
    // other if both were shown with text. It starts blank.
    dialog.groupNameText = WeakRef(&group.Child("GroupName").Anchor(Ui::kTop).Size(560, 70).Offset(-40, -20).Label(
        "", "Heading", TextAnchor::MiddleRight));
    Ui noGroup = group.Child("NoGroup").Anchor(Ui::kBottom).Size(600, 80).Offset(-60, 30);
    // Label hands back the text it made, which lets wrapping be switched on in the same statement;
    // the sentence can then break inside its box.
    noGroup.Label("عضو اتحادی نیستی؛ یکی پیدا کن!", "BodyMuted", TextAnchor::MiddleRight).wrap = true;
    dialog.playerHasNoGroupText = WeakRef(&noGroup.Object());
    Ui below = group.Child("LevelBelow").Stretch({200, 40, 20, 20});
    below.Label("اتحادها از سطح ۳ باز می‌شوند.", "BodyMuted", TextAnchor::MiddleRight).wrap = true;
    dialog.PlayerLevelBelowText = WeakRef(&below.Object());
    // The click listener below outlives this function, so it captures a weak handle and tests it
    // before calling. A tap that arrives once the dialog is gone then does nothing.
    auto self = WeakRef(&dialog);
    auto& send = GameButton::Build(group, "SendInviteToGroupButton", ButtonKind::Success, "ارسال", {200, 100});
    Ui(send.GetGameObject()).Anchor(Ui::kLeft).Offset(130, 0);
    send.button->onClick.AddPersistentListener([self] { if (self) self->SendInviteToGroup(); });
    dialog.sendInviteToGroupButton = send.button;
    // Shares the send button's anchor and offset, as the two are alternatives for one spot.
    Ui sent = group.Child("InviteSent").Anchor(Ui::kLeft).Size(90, 90).Offset(130, 0);
    sent.Picture("UI/Icon_Check");
    dialog.sendInviteToGroupHaveBeenSent = WeakRef(&sent.Object());

    // The 230 keeps the list clear of the group section, which ends 210 down: 10 of offset plus
    // 200 of height.
    Ui area = content.Child("ListArea").Stretch({0, 0, 230, 0});
    auto& list = ListView::Build(area, "Friends", {900, 1020});
    Ui(list.GetGameObject()).Anchor(Ui::kTop);
    dialog.listArea = WeakRef(&area.Object());
    // Rows belong under the list's content object, not under the list itself, so this handle
    // points one level deeper than the list.
    dialog.listParent = WeakRef(&list.Content().Object());
    Ui loading = content.Child("Loading").Anchor(Ui::kCenter).Size(150, 150).Offset(0, -100);
    loading.Picture("UI/Spinner");
    loading.Object().SetActive(false);
    dialog.loadingOverlay = WeakRef(&loading.Object());
}

// Builds one row in the same way as the dialog: weak handles to the parts go into the presenter's
// fields. Name, level and status start blank and the pictures are placeholders until a friend is
// filled in.
void PartyInviteItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui(root);
    // The width equals that of the friends list the dialog builds, so the two should change
    // together.
    ui.Size(900, 180);
    ui.Frame("row");
    auto& row = ui.Add<PartyInviteItemPresenter>();
    row.avatarImage = WeakRef(&ui.Child("Avatar").Anchor(Ui::kRight).Size(140, 140).Offset(-30, 0).Picture("Cosmetics/Avatar_Default"));
    // Concentric with the avatar: the frame covers 20 to 180 from the right edge and the avatar 30
    // to 170, both centred on 100. Resizing one means moving its offset too.
    row.frameImage = WeakRef(&ui.Child("Frame").Anchor(Ui::kRight).Size(160, 160).Offset(-20, 0).Picture("Frames/Frame_01"));
    Ui star = ui.Child("Star").Anchor(Ui::kRight).Size(64, 64).Offset(-130, -50);
    row.playerlevelImage = WeakRef(&star.Picture("Star_1"));
    // A child of the star, stretched over it, so the number moves and scales with the star.
    row.playerLevelText = WeakRef(&star.Child("Level").Stretch().Label("", "Badge", TextAnchor::MiddleCenter));
    row.nameText = WeakRef(&ui.Child("Name").Anchor(Ui::kTopRight).Size(420, 70).Offset(-200, -25).Label(
        "", "Heading", TextAnchor::MiddleRight));
    row.playerStatusIcon = WeakRef(&ui.Child("StatusIcon").Anchor(Ui::kBottomRight).Size(44, 44).Offset(-222, 38).Picture(
        "UI/Icon_Check"));
    row.playerStatusText = WeakRef(&ui.Child("Status").Anchor(Ui::kBottomRight).Size(340, 60).Offset(-280, 30).Label(
        "", "Body", TextAnchor::MiddleRight));
    auto& invite = GameButton::Build(ui, "InviteButton", ButtonKind::Success, "دعوت", {210, 110});
    Ui(invite.GetGameObject()).Anchor(Ui::kLeft).Offset(125, 0);
    row.inviteButton = invite.button;
    // Uses the invite button's anchor, size and offset, and starts hidden so that a new row offers
    // the button.
    Ui marker = ui.Child("Invited").Anchor(Ui::kLeft).Size(210, 110).Offset(125, 0);
    marker.Fill("navyDeep", "pill");
    marker.Child("Text").Stretch().Label("دعوت شد", "ButtonSmall", TextAnchor::MiddleCenter);
    marker.Object().SetActive(false);
    row.invitedMarker = WeakRef(&marker.Object());
}
