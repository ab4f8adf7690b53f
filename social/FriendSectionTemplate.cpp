// The friends tab's layout: the friend-code card with its copy button and the add-friend button,
// the list's title with its dot, the list with its empty notice and the loading overlay; and the
// friend row template: avatar at the reading side, name, presence, the newest message with its
// age, the chat button and the unread dot.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/RedDot.h"
#include "framework/widgets/LoadingAnimation.h"
#include "social/FriendItemPresenter.h"
#include "social/FriendSection.h"

namespace {

constexpr float kRowWidth = 980, kRowHeight = 220;

// Hands back the same text, so the call can sit inside WeakRef(...) while a label is being built.
// An unwrapped text stays on one line, which the fixed-height lines of these layouts rely on.
Text& NoWrap(Text& text) {
    text.wrap = false;
    return text;
}

}  // namespace

void FriendSection::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    // The component goes on the root before its children exist, so each child can be stored in its
    // field as soon as it is built.
    auto& section = ui.Add<FriendSection>();

    // The friend code and the way to new friends.
    Ui header = ui.Child("Header").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(1000, 230).Offset(0, -10);
    header.Frame("panel");
    Ui code = header.Child("Code").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(940, 90).Offset(-30, -18);
    code.Row("s", {}, TextAnchor::MiddleRight);
    // The 800 wide text and the 86 wide copy button take 886 of the row's 940, which leaves 54 for
    // the spacing between them. Widening either one uses up that remainder.
    section.usernameText = WeakRef(&NoWrap(code.Child("UsernameText").Size(800, 90).Label("", "Heading")));
    section.copyUsernameButton = GameButton::BuildIcon(code, "CopyUsernameButton", "UI/Icon_Copy", 86).button;
    auto& add = GameButton::Build(header, "InviteToFriendButton", ButtonKind::Primary, "افزودن دوست", {420, 100});
    Ui(add.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 18);
    section.inviteToFriendButton = add.button;

    // The list.
    Ui title = ui.Child("ListTitle").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(960, 80).Offset(0, -255);
    // The inset of 80 on the right keeps the title clear of the 60 wide dot at that edge.
    NoWrap(title.Child("Text").Stretch({0, 80, 0, 0}).Label("دوستان", "Heading"));
    auto& dot = RedDot::Build(title.Child("Dot").Anchor(Ui::kRight).Size(60, 60), 44);
    dot.SetCount(-1);
    dot.GetGameObject().SetActive(false);
    section.alertObject = WeakRef(&dot.GetGameObject());

    // The top inset has to clear what lies above: the title starts 255 below the top and is 80
    // high, so it ends at 335 and the list begins 10 lower. A taller title or header means moving
    // this inset as well.
    Ui listArea = ui.Child("Friends").Stretch({40, 40, 345, 10});
    auto& list = ListView::Build(listArea, "FriendsList", {1000, 900});
    // Stretching makes the list fill its area, so the size given to Build does not decide the
    // final one.
    Ui(list.GetGameObject()).Stretch();
    section.scrollRect = list.scroll;
    section.friendsParent = WeakRef(&list.content->GetGameObject());

    // The notice is a child of the list area and not of the list's content, so it is neither laid
    // out among the rows nor removed with them.
    Ui nothing = listArea.Child("NothingText").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(900, 360).Offset(0, -40);
    nothing.Frame("row");
    nothing.Child("Icon").Anchor(Ui::kTop).Size(120, 120).Offset(0, -40).Picture("UI/Icon_PersonAdd");
    // The top inset of 170 keeps the text below the icon. This sentence is too long for one line
    // of the 820 left between the side insets, so it wraps, unlike the other labels here.
    nothing.Child("Text").Stretch({40, 40, 170, 30}).Label(
        "هنوز دوستی نداری. کد دوستی‌ات را برای دوستانت بفرست یا از «افزودن دوست» درخواست بده.", "Body",
        TextAnchor::MiddleCenter).wrap = true;
    nothing.Object().SetActive(false);
    section.nothingText = WeakRef(&nothing.Object());

    section.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}

void FriendItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, kRowHeight);
    auto& face = ui.Frame("row");
    auto& presenter = ui.Add<FriendItemPresenter>();
    // The whole row is the profile button: its face must catch taps for the Button on the same
    // object, and it is also the graphic that button works on.
    face.raycastTarget = true;
    auto& inspect = ui.Add<Button>();
    inspect.targetGraphic = WeakRef<Graphic>(&face);
    presenter.inspectProfileButton = WeakRef(&inspect);

    const float pad = Ui::Space("m");
    // The avatar is sized from the row's height less a pad above and below, so it follows when the
    // height changes. With a pad of 20 it would be 180 square.
    auto& avatar = AvatarView::Build(ui, "Avatar", kRowHeight - 2 * pad);
    Ui(avatar.GetGameObject()).Anchor(Ui::kRight).Offset(-pad, 0);
    presenter.avatarImage = avatar.avatar;
    presenter.frameImage = avatar.frame;
    auto* star = avatar.levelBadge->GetComponent<Image>();
    star->preserveAspect = true;
    // Switched on here so that the row shows the level whatever state the avatar view leaves its
    // badge in.
    avatar.levelBadge->SetActive(true);
    presenter.levelImage = WeakRef(star);
    presenter.levelText = avatar.levelText;
    // The row tells presence in its own status line, so the avatar gets none.
    avatar.SetPresence(std::nullopt);
    auto& dot = RedDot::Build(Ui(avatar.GetGameObject()).Child("Alert").Anchor(Ui::kTopLeft).Size(50, 50).Offset(16, -16), 44);
    dot.SetCount(-1);
    dot.GetGameObject().SetActive(false);
    presenter.alertObject = WeakRef(&dot.GetGameObject());

    // Name, presence and the newest message, read from the avatar's side.
    const float textRight = kRowHeight + pad;
    Ui lines = ui.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(560, kRowHeight - 2 * pad).Offset(-textRight, 0);
    // The three lines and two gaps need 64 + 52 + 52 + 2 * 4 = 176, which fits the column's height
    // as long as the pad is at most 22.
    lines.Column(4, {}, TextAnchor::UpperRight);
    presenter.displayNameText = WeakRef(&NoWrap(lines.Child("DisplayName").Size(560, 64).Label("", "Heading")));
    Ui status = lines.Child("Status").Size(560, 52);
    status.Row("xs", {}, TextAnchor::MiddleRight);
    // The offline icon stands in until a presence is shown, and stays if no sprite is found for
    // that presence.
    presenter.playerStatusIcon = WeakRef(&status.Child("StatusIcon").Size(44, 44).Picture("Offline_UI_Icon"));
    presenter.playerStatusText = WeakRef(&NoWrap(status.Child("StatusText").Size(500, 52).Label("", "Caption")));
    presenter.lastMessageText = WeakRef(&NoWrap(lines.Child("LastMessage").Size(560, 52).Label("", "BodyMuted")));

    // The chat button and the message's age at the far side.
    Ui far = ui.Child("Far").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(180, kRowHeight - 2 * pad).Offset(pad, 0);
    far.Column(6, {}, TextAnchor::MiddleCenter);
    auto& age = NoWrap(far.Child("MessageCreationTime").Size(180, 44).Label("", "Caption", TextAnchor::MiddleCenter));
    age.color = Ui::Theme().Colour("textMuted");
    presenter.messageCreationTimeText = WeakRef(&age);
    presenter.directChatButton = GameButton::BuildIcon(far, "DirectChatButton", "UI/Icon_Chat", 110).button;
}
