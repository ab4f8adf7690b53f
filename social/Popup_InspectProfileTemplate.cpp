// The layout of the profile card: the header (banner, avatar with its frame, logo, name,
// friend code, level and XP, the friendship widget), the game cosmetics (board, line and badge
// with their edit pens), the statistics, and at the foot either the report button or the
// account buttons. The content hides under the dialog's loading overlay while the profile loads;
// the close button stays outside it.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/FriendStatusPresenter.h"
#include "social/Popup_InspectProfile.h"

namespace {

constexpr float kWidth = 920;
constexpr float kGap = 12;
constexpr float kHeaderHeight = 470;
constexpr float kGroupHeight = 150;
constexpr float kGroupActionsHeight = 130;
constexpr float kCosmeticsHeight = 410;
constexpr float kStatisticsHeight = 264;

// A block of the body at `top` from the body's top, centred across it.
Ui Block(Ui body, std::string name, float top, float height) {
    return body.Child(std::move(name)).Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kWidth, height).Offset(0, -top);
}

// A picture that is also a button: the cosmetic shows in the button's own image, untinted.
WeakRef<Button> PictureButton(Ui ui, const std::string& spriteKey) {
    ui.Picture(spriteKey, false).raycastTarget = true;
    return WeakRef(&ui.Add<Button>());
}

// A small round icon button beside a text (edit the name, copy the code).
WeakRef<Button> IconButton(Ui parent, std::string name, const std::string& icon) {
    return GameButton::BuildIcon(parent, std::move(name), icon, 76).button;
}

WeakRef<Text> Line(Ui parent, std::string name, Vector2 size, std::string_view style,
                   TextAnchor align = TextAnchor::MiddleRight) {
    auto& text = parent.Child(std::move(name)).Size(size.x, size.y).Label("", style, align);
    text.wrap = false;
    return WeakRef(&text);
}

void BuildHeader(Ui body, Popup_InspectProfile& dialog) {
    Ui header = body.Child("Header").Size(kWidth, 470);
    header.Frame("panel");
    Ui banner = header.Child("Banner").Stretch({12, 12, 12, 258});
    dialog.bannerButton = PictureButton(banner, "Cosmetics/Banner_Default");

    Ui avatar = header.Child("Avatar").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(250, 250).Offset(-36, -70);
    // The frame's ring is its outer band: the avatar over its middle takes the taps there.
    dialog.frameButton = PictureButton(avatar.Child("FrameButton").Stretch(), "Cosmetics/Frame_Default");
    dialog.avatarButton = PictureButton(avatar.Child("AvatarButton").Stretch({20, 20, 20, 20}), "Cosmetics/Avatar_Default");

    // The logo as an emblem on the avatar's lower corner.
    Ui logo = avatar.Child("Logo").Anchor(Ui::kBottomLeft).Size(100, 100).Offset(14, 10);
    dialog.logoButton = PictureButton(logo.Child("LogoButton").Stretch(), "Cosmetics/Logo_Default");

    Ui info = header.Child("Info").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(560, 240).Offset(-306, -214);  // under the banner, beside the avatar
    info.Column("xs", {}, TextAnchor::UpperRight);
    Ui nameRow = info.Child("NameRow").Size(560, 80);
    nameRow.Row("s", {}, TextAnchor::MiddleRight);
    dialog.displayNameText = Line(nameRow, "DisplayNameText", {470, 80}, "Heading");
    dialog.editDisplayNameButton = IconButton(nameRow, "EditDisplayNameButton", "UI/Icon_Edit");
    Ui codeRow = info.Child("UsernameRow").Size(560, 70);
    codeRow.Row("s", {}, TextAnchor::MiddleRight);
    auto& code = codeRow.Child("UsernameText").Size(470, 70).Label("", "BodyMuted");
    code.wrap = false;
    dialog.usernameText = WeakRef(&code);
    dialog.copyUsernameButton = IconButton(codeRow, "CopyUsernameButton", "UI/Icon_Copy");
    Ui levelRow = info.Child("LevelRow").Size(560, 84);
    levelRow.Row("s", {}, TextAnchor::MiddleRight);
    Ui star = levelRow.Child("Level").Size(84, 84);
    dialog.levelImage = WeakRef(&star.Picture("Star_1"));
    auto& level = star.Child("LevelText").Stretch().Label("", "Badge", TextAnchor::MiddleCenter);
    level.wrap = false;
    dialog.levelText = WeakRef(&level);
    auto& xpBar = ProgressBar::Build(levelRow, "XpBar", {440, 60});
    dialog.xpSlider = WeakRef(&xpBar);
    auto& xpText = *xpBar.label;
    xpText.rightToLeft = false;
    dialog.xpSliderText = WeakRef(&xpText);

    // The friendship widget and, for a mutual friend, the remove button, on the banner's far side.
    Ui friendship = header.Child("Friendship").Anchor(Ui::kTopLeft).Pivot({0, 1}).Size(360, 116).Offset(40, -54);
    friendship.Row("s", {}, TextAnchor::MiddleLeft);
    Ui widget = friendship.Child("FriendStatus").Size(116, 116);
    GameObject& widgetRoot = widget.Child("FriendStatusPresenter").Object();
    FriendStatusPresenter::BuildTemplate(widgetRoot);
    dialog.friendStatusPresenter = WeakRef(widgetRoot.GetComponent<FriendStatusPresenter>());
    auto& remove = GameButton::Build(friendship, "RemoveFriendButton", ButtonKind::Danger, "حذف", {200, 104});
    remove.GetGameObject().SetActive(false);
    dialog.removeFriendButton = remove.button;
}

// One cosmetic of the game: its kind, its preview, its Persian name; the whole cell edits it.
struct CosmeticCell {
    WeakRef<Button> button;
    WeakRef<GameObject> pen;
    WeakRef<Text> name;
    Ui preview;
};

CosmeticCell BuildCell(Ui cells, std::string name, std::string kind) {
    Ui cell = cells.Child(std::move(name)).Size(284, 290);
    auto& face = cell.Frame("row");
    face.raycastTarget = true;
    auto& button = cell.Add<Button>();
    button.targetGraphic = WeakRef(&face);
    Ui column = cell.Child("Column").Stretch({12, 12, 14, 14});
    column.Column("xs", {}, TextAnchor::UpperCenter);
    auto& title = column.Child("Kind").Size(250, 54).Label(std::move(kind), "Caption", TextAnchor::MiddleCenter);
    title.wrap = false;
    Ui preview = column.Child("Preview").Size(250, 130);
    auto& label = column.Child("Name").Size(250, 60).Label("", "Body", TextAnchor::MiddleCenter);
    label.wrap = false;
    Ui pen = cell.Child("EditPen").Anchor(Ui::kTopLeft).Pivot({0, 1}).Size(64, 64).Offset(10, -10);
    pen.Fill("primary", "pill");
    pen.Child("Icon").Stretch({12, 12, 12, 12}).Picture("UI/Icon_Edit");
    return {WeakRef(&button), WeakRef(&pen.Object()), WeakRef(&label), preview};
}

void BuildCosmetics(Ui body, Popup_InspectProfile& dialog) {
    Ui block = body.Child("Cosmetics").Size(kWidth, kCosmeticsHeight);
    block.Frame("panel");
    Ui top = block.Child("Top").Stretch({24, 24, 4, kCosmeticsHeight - 108});
    auto& heading = top.Child("Heading").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(400, 80).Label("ظاهر بازی", "Heading");
    heading.wrap = false;
    auto& edit = GameButton::Build(top, "EditCosmeticButton", ButtonKind::Secondary, "ویرایش ظاهر", {340, 96});
    Ui(edit.GetGameObject()).Anchor(Ui::kLeft).Pivot({0, 0.5f});
    dialog.editCosmeticButton = edit.button;

    Ui cells = block.Child("Cells").Stretch({20, 20, 104, 16});
    cells.Row("s", {}, TextAnchor::MiddleCenter);
    auto board = BuildCell(cells, "Board", "صفحه");
    dialog.boardEditButton = board.button;
    dialog.boardEditPenObject = board.pen;
    dialog.boardText = board.name;
    dialog.boardImage = WeakRef(&board.preview.Child("BoardImage").Stretch({20, 20, 0, 0}).Picture("Cosmetics/Board_Default_Board"));

    auto line = BuildCell(cells, "Line", "خط");
    dialog.lineEditButton = line.button;
    dialog.lineEditPenObject = line.pen;
    dialog.lineText = line.name;
    Ui lines = line.preview.Child("LineImages").Stretch();
    lines.Row(20, {}, TextAnchor::MiddleCenter);
    for (const char* colour : {"Red", "Blue", "Green", "Yellow"}) {
        auto& image = lines.Child(std::string("LineImage") + colour).Size(30, 120)
                          .Picture(std::string("Cosmetics/Line_Default_Vertical_") + colour);
        dialog.lineImageList.push_back(WeakRef(&image));
    }

    auto badge = BuildCell(cells, "Badge", "نشان");
    dialog.badgeEditButton = badge.button;
    dialog.badgeEditPenObject = badge.pen;
    dialog.badgeText = badge.name;
    Ui badges = badge.preview.Child("BadgeImages").Stretch();
    badges.Grid({60, 60}, {8, 8}, 2, TextAnchor::MiddleCenter);
    for (const char* colour : {"Red", "Blue", "Green", "Yellow"}) {
        auto& image = badges.Child(std::string("BadgeImage") + colour).Picture(std::string("Cosmetics/Badge_Default_") + colour);
        dialog.badgeImageList.push_back(WeakRef(&image));
    }
}

// One statistic: its name at the reading side, its value at the other.
WeakRef<Text> Statistic(Ui grid, std::string name, std::string caption, GameObject** cellOut = nullptr) {
    Ui cell = grid.Child(name);
    cell.Frame("row");
    auto& label = cell.Child("Caption").Stretch({214, 16, 0, 0}).Label(std::move(caption), "BodyMuted");
    label.wrap = false;
    auto& value = cell.Child(name + "Text").Stretch({16, 222, 0, 0}).Label("", "Amount", TextAnchor::MiddleLeft);
    value.wrap = false;
    if (cellOut) *cellOut = &cell.Object();
    return WeakRef(&value);
}

void BuildStatistics(Ui body, Popup_InspectProfile& dialog) {
    Ui block = body.Child("Statistics").Size(kWidth, kStatisticsHeight);
    block.Frame("panel");
    Ui grid = block.Child("Grid").Stretch({16, 16, 8, 8});
    grid.Grid({436, 76}, {16, 8}, 2, TextAnchor::MiddleCenter);
    GameObject* cosmetics = nullptr;
    GameObject* special = nullptr;
    dialog.totalGamesPlayedText = Statistic(grid, "TotalGamesPlayed", "بازی‌ها");
    dialog.winRatePercentageText = Statistic(grid, "WinRatePercentage", "درصد برد");
    dialog.cosmeticCountText = Statistic(grid, "CosmeticCount", "آیتم‌ها", &cosmetics);
    dialog.specialCosmeticCountText = Statistic(grid, "SpecialCosmeticCount", "آیتم‌های ویژه", &special);
    dialog.accountCreatedDateText = Statistic(grid, "AccountCreatedDate", "عضویت");
    dialog.storyCountText = Statistic(grid, "StoryCount", "داستان‌ها");
    dialog.cosmeticCountObject = WeakRef(cosmetics);
    dialog.specialCosmeticCountObject = WeakRef(special);
}

// The shown player's group under the header: picture, name and role on a card, and under it the
// row of actions a higher rank has over the player. Without the row the card moves down a little
// and the cosmetics up, closing the row's space.
void BuildGroup(Ui body, Popup_InspectProfile& dialog) {
    Ui group = Block(body, "GroupInformation", kHeaderHeight + kGap, kGroupHeight);
    dialog.groupInformationRect = WeakRef(&group.Rect());
    group.Frame("panel");
    Ui avatar = group.Child("GroupAvatar").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(120, 120).Offset(-20, 0);
    // Until a group is read: the alliance mark and the words for no alliance.
    dialog.groupAvatarImage = WeakRef(&avatar.Picture("UI/TabIcon_Group"));
    Ui info = group.Child("GroupInfo").Stretch({196, 156, 10, 10});
    info.Column("xs", {}, TextAnchor::MiddleRight);
    auto& name = info.Child("GroupNameText").Size(560, 64).Label("عضو هیچ اتحادی نیست!", "Heading");
    name.wrap = false;
    dialog.groupNameText = WeakRef(&name);
    auto& role = info.Child("GroupRoleText").Size(560, 48).Label("", "BodyMuted");
    role.wrap = false;
    dialog.groupRoleText = WeakRef(&role);
    auto& caption = group.Child("Caption").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(160, 60).Offset(24, 0)
                        .Label("اتحاد", "Caption", TextAnchor::MiddleLeft);
    caption.wrap = false;

    Ui background = Block(body, "GroupActionBackground", kHeaderHeight + kGroupHeight + 2 * kGap, kGroupActionsHeight);
    background.Frame("row");
    dialog.groupActionBackgroundObject = WeakRef(&background.Object());
    Ui actions = Block(body, "GroupActions", kHeaderHeight + kGroupHeight + 2 * kGap, kGroupActionsHeight);
    actions.Row("s", {}, TextAnchor::MiddleCenter);
    dialog.groupActionsObject = WeakRef(&actions.Object());
    const Vector2 size{280, 124};
    dialog.promoteActionButton =
        GameButton::Build(actions, "PromoteActionButton", ButtonKind::Success, "ارتقا", size).button;
    dialog.demoteActionButton =
        GameButton::Build(actions, "DemoteActionButton", ButtonKind::Secondary, "عزل", size).button;
    dialog.kickActionButton =
        GameButton::Build(actions, "KickActionButton", ButtonKind::Danger, "اخراج", size).button;
    dialog.groupInformationOffset = -kGroupActionsHeight / 4;
    dialog.cosmeticAndStatsOffset = kGroupActionsHeight + kGap - kGroupActionsHeight / 4;
}

void BuildActions(DialogCard& card, Popup_InspectProfile& dialog) {
    Ui actions = card.Buttons().Child("Actions").Size(kWidth, DialogCard::kButtonsHeight);
    dialog.loadingObjects.push_back(WeakRef(&actions.Object()));

    Ui report = actions.Child("ReportContent").Stretch();
    report.Row("m", {}, TextAnchor::MiddleCenter);
    dialog.reportContentObject = WeakRef(&report.Object());
    dialog.reportButton = GameButton::Build(report, "ReportButton", ButtonKind::Danger, "گزارش تخلف", {420, 140}).button;
    report.Object().SetActive(false);

    Ui account = actions.Child("AccountContent").Stretch();
    account.Row("m", {}, TextAnchor::MiddleCenter);
    dialog.accountContentObject = WeakRef(&account.Object());
    dialog.changeAccountButton =
        GameButton::Build(account, "ChangeAccountButton", ButtonKind::Secondary, "تغییر حساب", {400, 140}).button;
    auto& email = GameButton::Build(account, "EnterEmailButton", ButtonKind::Primary, "ثبت ایمیل", {400, 140});
    dialog.enterEmailButton = email.button;
    // The reward for binding an address, on a tag above the button.
    Ui tag = Ui(email.GetGameObject()).Child("Reward").Anchor(Ui::kTop).Size(300, 58).Offset(0, 14);
    tag.Fill("coin", "pill");
    auto& reward = tag.Child("EmailLinkRewardText").Stretch({10, 10, 0, 0}).Label("", "Badge", TextAnchor::MiddleCenter);
    reward.wrap = false;
    reward.color = Ui::Theme().Colour("textDark");
    dialog.emailLinkRewardText = WeakRef(&reward);
    account.Object().SetActive(false);
}

}  // namespace

void Popup_InspectProfile::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_InspectProfile>();
    auto& card = detail::BuildDialogRoot(root, dialog, {1000, 1800});
    dialog.SetTitle("پروفایل");
    Ui content = card.Content();

    Ui body = content.Child("Body").Stretch();
    dialog.loadingObjects.push_back(WeakRef(&body.Object()));
    Ui header = Block(body, "HeaderBlock", 0, kHeaderHeight);
    header.Column(0, {}, TextAnchor::UpperCenter);
    BuildHeader(header, dialog);
    BuildGroup(body, dialog);
    constexpr float cosmeticsTop = kHeaderHeight + kGroupHeight + kGroupActionsHeight + 3 * kGap;
    Ui rest = Block(body, "CosmeticAndStats", cosmeticsTop, kCosmeticsHeight + kGap + kStatisticsHeight);
    rest.Column(kGap, {}, TextAnchor::UpperCenter);
    dialog.cosmeticAndStatsRect = WeakRef(&rest.Rect());
    BuildCosmetics(rest, dialog);
    BuildStatistics(rest, dialog);
    BuildActions(card, dialog);

    auto& failed = content.Child("LoadFailedText").Stretch({60, 60, 300, 300}).Label("", "Body", TextAnchor::MiddleCenter);
    failed.GetGameObject().SetActive(false);
    dialog.loadFailedText = WeakRef(&failed);
    for (const auto& object : dialog.loadingObjects) object->SetActive(false);
    // The overlay covers the card's content only, so the close button stays usable while the
    // profile loads; the content is hidden then, so only the spinner shows, on the bare card.
    auto& overlay = *dialog.loadingAnimation->loadingGameObject;
    overlay.SetParent(&content.Object(), false);
    Ui(overlay).Stretch();
    if (auto* dim = overlay.GetComponent<Image>()) dim->color.a = 0;
}
