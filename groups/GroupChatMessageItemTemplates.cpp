// The five bubble templates of the group chat: a text or sticker by another player (at the left)
// and by the player (at the right), the membership alert, the party's invitation card and the
// join-request card.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "groups/GroupChatMessageItemPresenter.h"

namespace {

// Builds object trees for chat bubbles in code and hands each one's parts to a
// GroupChatMessageItemPresenter added on the root. The public Build functions at the end are the
// entry points: the two sided bubbles share BuildSide, and the two cards share BuildCard and then
// add their own contents. Dynamic labels are created empty, and alternative looks are built
// together with some switched off, so a template holds layout and references but no message data.
// The presenter keeps its references as WeakRef, so the tree under the root must outlive their
// use.
constexpr float kWidth = 1000;

// Returns the reference it was given, so a whole builder chain can be wrapped in the call and
// still be bound to a variable.
Text& NoWrap(Text& text) {
    text.wrap = false;
    return text;
}

// The bubble's face answers taps (the tooltip's button).
Button& TapButton(Ui face, Image& image) {
    // Taps reach the button through this graphic, so it has to take part in raycasts.
    image.raycastTarget = true;
    auto& button = face.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&image);
    return button;
}

// A text or sticker bubble on one side: the name line at the top of a sized background, the text
// under it; or the sticker on its own card under the name.
void BuildSide(GameObject& root, bool own) {
    Ui ui = Ui(root).Size(kWidth, 150);
    auto& item = ui.Add<GroupChatMessageItemPresenter>();
    const Vector2 corner = own ? Ui::kTopRight : Ui::kTopLeft;
    // Anchor and pivot are the same corner, so the sign moves the part inwards. In the 1000 wide
    // root a 300 wide background spans 680 to 980 for the player's own bubble and 20 to 320 for
    // another's.
    const float side = own ? -20.f : 20.f;
    const std::string bubble = own ? "Group/Bubble_Own" : "Group/Bubble_Other";
    Ui body = ui.Child("AnimationTarget").Stretch();
    item.animationTarget = WeakRef(&body.Object());

    Ui text = body.Child("TextPart").Stretch();
    item.textPart = WeakRef(&text.Object());
    Ui background = text.Child("Background").Anchor(corner).Pivot(corner).Size(300, 150).Offset(side, 0);
    auto& face = background.Sliced(bubble);
    item.backgroundImage = WeakRef(&face);
    // Both the text background and the sticker card go into tapButtons, so a listener has to be
    // put on each entry for the tap to work in either look.
    item.tapButtons.push_back(WeakRef(&TapButton(background, face)));
    auto& name = NoWrap(background.Child("NameText").StretchWidth(46, 1).Offset(0, -16).Label("", "Caption"));
    // With the width stretched, the delta is relative to the parent: 300 - 40 gives 260, the
    // message's width, and the line follows when the background is resized.
    name.Rect().SetSizeDelta({-40, 46});
    name.color = Ui::Theme().Colour("primary");
    item.nameText = WeakRef(&name);
    // Shares the name's strip at the same height and offset; a long name and a role can therefore
    // meet, as neither wraps.
    auto& role = NoWrap(background.Child("RoleText").StretchWidth(46, 1).Offset(0, -16).Label("", "Caption", TextAnchor::MiddleLeft));
    role.Rect().SetSizeDelta({-40, 46});
    role.color = Ui::Theme().Colour("textMuted");
    item.roleText = WeakRef(&role);
    // Starts 66 below the top, 4 under the name line, which ends at 16 + 46 = 62. The 260 width
    // leaves 20 on both sides of the 300 background.
    auto& message = background.Child("MessageText").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(260, 50).Offset(-20, -66)
                        .Label("", "Body", TextAnchor::UpperRight);
    message.wrap = true;
    item.messageText = WeakRef(&message);

    Ui sticker = body.Child("StickerPart").Stretch();
    item.stickerPart = WeakRef(&sticker.Object());
    auto& stickerName = NoWrap(sticker.Child("NameText").Anchor(corner).Pivot(corner).Size(420, 46).Offset(side, -4)
                                   .Label("", "Caption", own ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft));
    stickerName.color = Ui::Theme().Colour("primary");
    item.stickerNameText = WeakRef(&stickerName);
    // Begins just under the sticker's name line, which ends at 4 + 46 = 50, and reaches down to 52
    // + 240 = 292. Keep pictureMsgYMin, 300 below, in step when changing these sizes.
    Ui picture = sticker.Child("PictureImage").Anchor(corner).Pivot(corner).Size(240, 240).Offset(side, -52);
    auto& pictureFace = picture.Sliced(bubble);
    item.pictureImage = WeakRef(&pictureFace);
    item.tapButtons.push_back(WeakRef(&TapButton(picture, pictureFace)));
    // The text part stays active, so a new bubble starts in its text look.
    sticker.Object().SetActive(false);
    // The name line sits above the sticker's card.
    item.pictureMsgBackgroundYOffset = 60;
    item.pictureMsgYMin = 300;
}

// A card bubble: the root `height` tall, the card that opens the tooltip, and the player's look
// (avatar with frame and level) at the reading side; gives the card.
Ui BuildCard(GameObject& root, GroupChatMessageItemPresenter*& made, float height, float avatarSide) {
    Ui ui = Ui(root).Size(kWidth, height);
    auto& item = ui.Add<GroupChatMessageItemPresenter>();
    // The function already returns the card, so the presenter goes out through `made`; callers
    // dereference it right after the call.
    made = &item;
    Ui body = ui.Child("AnimationTarget").Stretch();
    item.animationTarget = WeakRef(&body.Object());
    // Centred and 30 shorter than the root, which leaves a gap of 15 above and below: a 290 root
    // gives a 260 card.
    Ui card = body.Child("Card").Anchor(Ui::kCenter).Size(940, height - 30);
    auto& face = card.Frame("row");
    item.tapButtons.push_back(WeakRef(&TapButton(card, face)));
    auto& avatar = AvatarView::Build(card, "Avatar", avatarSide);
    Ui(avatar.GetGameObject()).Anchor(Ui::kRight).Offset(-24, 0);
    item.avatarImage = avatar.avatar;
    item.frameImage = avatar.frame;
    // The star is the Image on the badge object itself, and the lines below rely on it being
    // there.
    auto* star = avatar.levelBadge->GetComponent<Image>();
    star->preserveAspect = true;
    avatar.levelBadge->SetActive(true);
    item.levelStarImage = WeakRef(star);
    item.levelText = avatar.levelText;
    avatar.SetPresence(std::nullopt);
    return card;
}

}  // namespace

void GroupChatMessageItemPresenter::BuildLeftTemplate(GameObject& root) { BuildSide(root, false); }

void GroupChatMessageItemPresenter::BuildRightTemplate(GameObject& root) { BuildSide(root, true); }

void GroupChatMessageItemPresenter::BuildAlertTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kWidth, 110);
    auto& item = ui.Add<GroupChatMessageItemPresenter>();
    Ui body = ui.Child("AnimationTarget").Stretch();
    item.animationTarget = WeakRef(&body.Object());
    Ui background = body.Child("Background").Anchor(Ui::kCenter).Size(820, 86);
    // Starts with the green look, so the alert has a background even before a sprite is chosen. No
    // tap button is registered for this template.
    item.backgroundImage = WeakRef(&background.Sliced("Group/Alert_Green"));
    auto& text = NoWrap(background.Child("AlertText").Stretch({30, 30, 8, 12}).Label("", "Body", TextAnchor::MiddleCenter));
    item.alertText = WeakRef(&text);
    // Without a current catalogue both sprites keep their defaults and the background built above
    // stays as it is.
    if (auto* catalogue = AssetCatalogue::Current()) {
        item.greenSprite = catalogue->LoadSprite("Group/Alert_Green");
        item.blueSprite = catalogue->LoadSprite("Group/Alert_Blue");
    }
}

void GroupChatMessageItemPresenter::BuildPartyInviteTemplate(GameObject& root) {
    GroupChatMessageItemPresenter* made = nullptr;
    Ui card = BuildCard(root, made, 290, 190);
    auto& item = *made;

    // The 236 offset clears the avatar, which takes 24 + 190 = 214 at that side. The two lines
    // fill 60 + 155 = 215 of the 220 height, so a taller line needs a taller column.
    Ui lines = card.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(420, 220).Offset(-236, 0);
    lines.Column(0, {}, TextAnchor::MiddleRight);
    item.profileNameText = WeakRef(&NoWrap(lines.Child("ProfileName").Size(420, 60).Label("", "Heading")));
    auto& invite = lines.Child("InviteText").Size(420, 155).Label("", "Body");
    invite.wrap = true;
    item.inviteText = WeakRef(&invite);

    Ui far = card.Child("Far").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(260, 200).Offset(28, 0);
    auto& accept = GameButton::Build(far, "AcceptButton", ButtonKind::Success, "بپیوند", {250, 120});
    Ui(accept.GetGameObject()).Anchor(Ui::kCenter).Offset(0, 0);
    item.acceptButton = accept.button;
    // The join and full labels are kept as objects, not texts, so each can be switched on or off.
    // Both sit under the accept button and disappear with it.
    item.joinLabel = WeakRef(&accept.label->GetGameObject());
    auto& full = NoWrap(Ui(accept.GetGameObject()).Child("FullLabel").Stretch().Label("تکمیل", "Heading", TextAnchor::MiddleCenter));
    full.GetGameObject().SetActive(false);
    item.fullLabel = WeakRef(&full.GetGameObject());
    // Lies beside the button in the tree and covers the same area, so one should be hidden while
    // the other shows. It starts hidden.
    Ui cannot = far.Child("CannotJoin").Stretch();
    cannot.Child("Icon").Anchor(Ui::kTop).Size(72, 72).Offset(0, -20).Picture("UI/Icon_Lock");
    auto& cannotText = cannot.Child("Text").Stretch({0, 0, 100, 10}).Label("بازی شروع شده", "BodyMuted", TextAnchor::MiddleCenter);
    cannotText.wrap = true;
    cannot.Object().SetActive(false);
    item.cannotJoinItem = WeakRef(&cannot.Object());
}

void GroupChatMessageItemPresenter::BuildJoinRequestTemplate(GameObject& root) {
    GroupChatMessageItemPresenter* made = nullptr;
    Ui card = BuildCard(root, made, 270, 180);
    auto& item = *made;

    // The owner's and deputies' view: the name, the request's words, accept and refuse. Hidden
    // until the player's role is known, so nobody sees buttons that would not answer yet.
    Ui owner = card.Child("OwnerView").Stretch();
    item.ownerView = WeakRef(&owner.Object());
    // Reaches 224 + 330 = 554 from the right edge, that is 386 from the left of the 940 card. The
    // buttons end at 24 + 360 = 384, so widening either side makes them overlap.
    Ui ownerLines = owner.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(330, 210).Offset(-224, 0);
    ownerLines.Column(0, {}, TextAnchor::MiddleRight);
    item.ownerNameText = WeakRef(&NoWrap(ownerLines.Child("NameText").Size(330, 60).Label("", "Heading")));
    ownerLines.Child("Words").Size(330, 145).Label("می‌خواهد به اتحاد بپیوندد", "BodyMuted").wrap = true;
    Ui buttons = owner.Child("Buttons").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(360, 120).Offset(24, 0);
    // Two buttons of 170 and the gap of 16 take 356 of the 360 width.
    buttons.Row(16, {}, TextAnchor::MiddleCenter);
    item.acceptRequestButton = GameButton::Build(buttons, "AcceptButton", ButtonKind::Success, "قبول", {170, 110}).button;
    item.rejectRequestButton = GameButton::Build(buttons, "RejectButton", ButtonKind::Danger, "رد", {170, 110}).button;

    // Everybody else sees who asked.
    Ui member = card.Child("MemberView").Stretch();
    item.memberView = WeakRef(&member.Object());
    // With no buttons in this view the lines can be 640 wide, against 330 in the owner's.
    Ui memberLines = member.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(640, 190).Offset(-224, 0);
    memberLines.Column(8, {}, TextAnchor::MiddleRight);
    item.memberNameText = WeakRef(&NoWrap(memberLines.Child("NameText").Size(640, 64).Label("", "Heading")));
    memberLines.Child("Words").Size(640, 100).Label("درخواست پیوستن به اتحاد را داده است", "BodyMuted").wrap = true;
    // The member view is left active, so a new card shows that one first.
    owner.Object().SetActive(false);
}
