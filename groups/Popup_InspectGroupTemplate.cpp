// The group inspector's card: the group's picture, name, province and member count over its
// description, the ranked member list, the invitation button for the owner and deputies under
// it, and the actions at the foot. The content hides under the loading overlay while the members
// load; the close button stays outside it.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupMemberItemPresenter.h"
#include "groups/Popup_InspectGroup.h"

namespace {

// The body is 920 wide inside a 1000 wide card, and the rows are 40 narrower than the body. The
// header height also sets where the list starts, so changing it moves the list and shortens it by
// the same amount.
constexpr float kWidth = 920;
constexpr float kHeaderHeight = 380;
constexpr float kShareHeight = 120;
constexpr float kRowWidth = 880;
constexpr float kRowHeight = 150;

// Gives null when no catalogue is current, and BuildTemplate stores that null in the dialog's
// sprite field as it is.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// Single-line text, right-aligned unless told otherwise because the captions read right to left.
// It starts empty and is returned by reference so the caller can set its text or keep a handle.
// The dialog header and the member row both use it.
Text& Line(Ui parent, std::string name, Vector2 size, std::string_view style, TextAnchor align = TextAnchor::MiddleRight) {
    auto& text = parent.Child(std::move(name)).Size(size.x, size.y).Label("", style, align);
    text.wrap = false;
    return text;
}

void BuildHeader(Ui content, Popup_InspectGroup& dialog) {
    Ui header = content.Child("Header").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kWidth, kHeaderHeight);
    header.Frame("panel");
    Ui avatar = header.Child("GroupAvatar").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(180, 180).Offset(-28, -24);
    dialog.avatarImage = WeakRef(&avatar.Picture("Group_Avatar_Apple"));

    // The avatar covers 28 to 208 units from the right edge, so the offset of 232 leaves a gap of
    // 24. The three lines take 76 + 52 + 52 = 180 of the 190 height, which leaves 10 for the
    // column's spacing.
    Ui info = header.Child("Info").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(640, 190).Offset(-232, -20);
    info.Column("xs", {}, TextAnchor::UpperRight);
    dialog.groupNameText = WeakRef(&Line(info, "GroupNameText", {640, 76}, "Heading"));
    Ui location = info.Child("LocationRow").Size(640, 52);
    location.Row("xs", {}, TextAnchor::MiddleRight);
    auto& caption = Line(location, "LocationCaption", {120, 52}, "BodyMuted");
    caption.text = "استان:";
    dialog.locationText = WeakRef(&Line(location, "LocationText", {500, 52}, "Body"));
    Ui count = info.Child("MemberCountRow").Size(640, 52);
    count.Row("xs", {}, TextAnchor::MiddleRight);
    auto& members = Line(count, "MemberCountCaption", {120, 52}, "BodyMuted");
    members.text = "اعضا:";
    auto& amount = Line(count, "MemberCountText", {300, 52}, "Amount");
    // A count is written left to right, unlike the Persian caption beside it, so the direction is
    // turned off for this text alone.
    amount.rightToLeft = false;
    dialog.memberCountText = WeakRef(&amount);

    // The inset of 214 starts the description below both the avatar, which ends at 24 + 180 = 204,
    // and the info column, which ends at 20 + 190 = 210. That leaves 380 - 214 - 16 = 150 units,
    // and wrapping lets longer text use them.
    auto& description = header.Child("GroupDescriptionText").Stretch({28, 28, 214, 16}).Label("", "Body");
    description.wrap = true;
    dialog.groupDescriptionText = WeakRef(&description);
}

// The list in a container sized by its fitter: its preferred height fills down to the foot, its
// minimum height leaves room for the invitation button under it.
void BuildList(Ui content, Popup_InspectGroup& dialog, float contentHeight) {
    const float listTop = kHeaderHeight + Ui::Space("s");
    const float preferred = contentHeight - listTop;
    Ui area = content.Child("MemberListArea").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kWidth, preferred).Offset(0, -listTop);
    auto& element = area.Add<LayoutElement>();
    element.preferredHeight = preferred;
    // At this height the list ends one "s" space above the 120 high button pinned to the body's
    // foot. At the preferred height it would run behind the button, so the fitter's mode has to go
    // with whether the button shows.
    element.minHeight = preferred - kShareHeight - Ui::Space("s");
    auto& fitter = area.Add<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    dialog.scrollParentSizeFitter = WeakRef(&fitter);
    auto& list = ListView::Build(area, "MemberList", {kWidth, preferred});
    // Stretched so the list follows the area when the fitter changes the area's height, instead of
    // keeping the size it was built with.
    Ui(list.GetGameObject()).Stretch();
    dialog.scrollContentRect = WeakRef(list.content.Get());

    auto& share = GameButton::Build(content, "ShareGroupInvitaionButton", ButtonKind::Success, "دعوت دوستان", {600, kShareHeight});
    Ui(share.GetGameObject()).Anchor(Ui::kBottom).Pivot({0.5f, 0});
    dialog.shareGroupInvitaionButton = share.button;
}

// Builds every action side by side, though together they are 2390 units wide and the card is 1000,
// so only the few that fit the viewer's status can be shown at once.
void BuildActions(DialogCard& card, Popup_InspectGroup& dialog) {
    Ui actions = card.Buttons();
    const Vector2 size{270, 140};
    dialog.settingGroupButton = GameButton::Build(actions, "SettingGroupButton", ButtonKind::Secondary, "تنظیمات", size).button;
    dialog.searchGroupButton = GameButton::Build(actions, "SearchGroupButton", ButtonKind::Secondary, "جستجو", size).button;
    dialog.joinGroupButton = GameButton::Build(actions, "JoinGroupButton", ButtonKind::Primary, "پیوستن", {420, 140}).button;
    dialog.requestJoinGroupButton =
        GameButton::Build(actions, "RequestJoinGroupButton", ButtonKind::Primary, "درخواست عضویت", {460, 140}).button;
    dialog.leaveGroupButton = GameButton::Build(actions, "LeaveGroupButton", ButtonKind::Danger, "ترک اتحاد", size).button;
    Ui pending = actions.Child("PendingObject").Size(700, 110);
    pending.Frame("row");
    auto& note = pending.Child("PendingText").Stretch({20, 20, 0, 0}).Label("درخواست عضویتت فرستاده شده است", "Body",
                                                                             TextAnchor::MiddleCenter);
    note.wrap = false;
    dialog.pendingObject = WeakRef(&pending.Object());
    // All actions, the pending mark and the invitation button start hidden, so none shows before
    // the viewer's status is known. An action added here needs the same treatment and a place in
    // the status switch.
    for (const auto& button : {dialog.settingGroupButton, dialog.searchGroupButton, dialog.joinGroupButton,
                               dialog.requestJoinGroupButton, dialog.leaveGroupButton}) {
        button->GetGameObject().SetActive(false);
    }
    pending.Object().SetActive(false);
    dialog.shareGroupInvitaionButton->GetGameObject().SetActive(false);
}

}  // namespace

void Popup_InspectGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_InspectGroup>();
    const Vector2 cardSize{1000, 1800};
    auto& card = detail::BuildDialogRoot(root, dialog, cardSize);
    dialog.SetTitle("اتحاد");
    Ui content = card.Content();
    // The card's height less the share of the ribbon that cuts into it and the button strip, each
    // with its spacing. BuildList turns this into fixed layout heights, so a change to the card's
    // proportions has to be carried into this sum.
    const float contentHeight = cardSize.y - (DialogCard::kRibbonHeight * 0.6f + Ui::Space("l")) -
                                (DialogCard::kButtonsHeight + Ui::Space("l") / 2);

    Ui body = content.Child("Body").Stretch();
    dialog.contentObject = WeakRef(&body.Object());
    BuildHeader(body, dialog);
    BuildList(body, dialog, contentHeight);
    BuildActions(card, dialog);

    dialog.groupMemberTemplate = GroupMemberItemPresenter::kTemplateKey;
    dialog.yellowBackgroundSprite = SpriteOf("Group/Member_Row_Self");
    dialog.grayBackgroundSprite = SpriteOf("Group/Member_Row");
    // Both row backgrounds take the same colour, so the sprite alone tells them apart, while the
    // two role colours do differ.
    dialog.yellowBackgroundSpriteColor = Ui::Theme().Colour("text");
    dialog.grayBackgroundSpriteColor = Ui::Theme().Colour("text");
    dialog.yellowRoleColor = Ui::Theme().Colour("primary");
    dialog.grayRoleColor = Ui::Theme().Colour("textMuted");
    dialog.goldNumberBackgroundSprite = SpriteOf("Group/Number_Gold");
    dialog.silverNumberBackgroundSprite = SpriteOf("Group/Number_Silver");
    dialog.bronzeNumberBackgroundSprite = SpriteOf("Group/Number_Bronze");
    dialog.normalNumberBackgroundSprite = SpriteOf("Group/Number_Normal");

    // A child of the content rather than of the body, so the message can show while the body is
    // hidden.
    auto& failed = content.Child("LoadFailedText").Stretch({60, 60, 300, 300}).Label("", "Body", TextAnchor::MiddleCenter);
    failed.GetGameObject().SetActive(false);
    dialog.loadFailedText = WeakRef(&failed);
    body.Object().SetActive(false);
    // The overlay covers the card's content only, so the close button stays usable meanwhile.
    auto& overlay = *dialog.loadingAnimation->loadingGameObject;
    // Moved in after the body and the failure text, as a sibling of both, so hiding the body does
    // not hide the loading animation. It needs the dialog root to be built first, which is where
    // the overlay comes from.
    overlay.SetParent(&content.Object(), false);
    Ui(overlay).Stretch();
    // Only the dimming goes, by way of its alpha; the image component and the rest of the overlay
    // stay in place.
    if (auto* dim = overlay.GetComponent<Image>()) dim->color.a = 0;
}

// Lays out one member row from fixed spans. From the right edge the number takes 20 to 116, the
// avatar 130 to 258 and the name block 276 to 606. The coins take 24 to 274 from the left, exactly
// where the name block ends (880 - 606 = 274), so widening either makes them overlap.
void GroupMemberItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(kRowWidth, kRowHeight).Prefer(kRowWidth, kRowHeight);
    auto& face = ui.Sliced("Group/Member_Row");
    // The background has to receive touches because the row's button uses it as its target, which
    // makes the whole row tappable.
    face.raycastTarget = true;
    auto& row = ui.Add<GroupMemberItemPresenter>();
    row.itemBackgroundImage = WeakRef(&face);
    auto& tap = ui.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&face);
    row.itemButton = WeakRef(&tap);

    Ui number = ui.Child("Number").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(96, 96).Offset(-20, 0);
    row.itemNumberBackgroundImage = WeakRef(&number.Picture("Group/Number_Normal"));
    auto& rank = number.Child("NumberText").Stretch({0, 0, 4, 12}).Label("", "Badge", TextAnchor::MiddleCenter);
    rank.wrap = false;
    row.itemNumberText = WeakRef(&rank);

    Ui avatar = ui.Child("Avatar").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(128, 128).Offset(-130, 0);
    // Inset by 14 on each side, the picture is 100 across inside the 128 frame. The frame and then
    // the status dot are added after it so that they lie on top.
    row.avatarImage = WeakRef(&avatar.Child("AvatarImage").Stretch({14, 14, 14, 14}).Picture("Cosmetics/Avatar_Default"));
    row.frameImage = WeakRef(&avatar.Child("FrameImage").Stretch().Picture("Cosmetics/Frame_Default"));
    Ui dot = avatar.Child("OnlineStatus").Anchor(Ui::kBottomLeft).Size(36, 36).Offset(20, 20);
    row.onlineStatusImage = WeakRef(&dot.Picture("Offline_UI_Icon"));

    Ui info = ui.Child("Info").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(330, 120).Offset(-276, 0);
    info.Column(0, {}, TextAnchor::MiddleRight);
    row.nameText = WeakRef(&Line(info, "NameText", {330, 66}, "Heading"));
    row.roleText = WeakRef(&Line(info, "RoleText", {330, 50}, "BodyMuted"));

    Ui coins = ui.Child("Coins").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(250, 80).Offset(24, 0);
    coins.Row("xs", {}, TextAnchor::MiddleLeft);
    coins.Child("CoinIcon").Size(60, 60).Picture("Coin");
    // The icon and the amount take 60 + 180 = 240 of the 250 width, leaving 10 for the row's
    // spacing.
    auto& amount = Line(coins, "CoinText", {180, 70}, "Amount", TextAnchor::MiddleRight);
    row.coinText = WeakRef(&amount);
}
