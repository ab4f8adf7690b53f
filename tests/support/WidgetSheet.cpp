/*
 * Builds one static screen of sample widgets under the given stage. A root fills the stage, a
 * column inside it stacks the rows from top to bottom, and each row places its widgets from left
 * to right. Widgets are put into their states through the references their builders return, so the
 * order of the calls is also the order on screen. The tab bar hangs from the root beside the
 * column, so the column does not lay it out.
 */
#include "tests/support/WidgetSheet.h"

#include "engine/GameObject.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/CountdownLabel.h"
#include "framework/ui/CurrencyBadge.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/KitToggle.h"
#include "framework/ui/ListView.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/RedDot.h"
#include "framework/ui/RewardCard.h"
#include "framework/ui/TabBar.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Ui.h"

namespace {

// Width shared by the rows and the list: a screen 1080 wide less the sheet's two insets of 40. The
// widths in a row and the gaps between them must add up to no more than this.
constexpr float kWidth = 1000;

// Adds an empty row to the sheet and returns it, so that the caller can build widgets into it.
// With the default gap of 24, three buttons of 310 take 3 * 310 + 2 * 24 = 978 of the 1000.
Ui Line(Ui sheet, const char* name, float height, float spacing = 24) {
    Ui line = sheet.Child(name).Size(kWidth, height);
    line.Row(spacing, {}, TextAnchor::MiddleCenter);
    return line;
}

}  // namespace

void BuildWidgetSheet(GameObject& stage) {
    Ui root = Ui::Root(stage);
    root.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui sheet = root.Child("Sheet").Stretch({40, 40, 56, 230});
    sheet.Column(22, {}, TextAnchor::UpperCenter);

    Ui wallet = Line(sheet, "Wallet", 100);
    CurrencyBadge::Build(wallet, "Coins", CurrencyKind::Coin, true).SetAmount(12500);
    CurrencyBadge::Build(wallet, "Gems", CurrencyKind::Gem, true).SetAmount(350);
    CurrencyBadge::Build(wallet, "Experience", CurrencyKind::XP, false).SetAmount(1840);

    const Vector2 button{310, 130};
    Ui buttons = Line(sheet, "Buttons", 130);
    GameButton::Build(buttons, "Play", ButtonKind::Primary, "بازی", button);
    GameButton::Build(buttons, "PlayDisabled", ButtonKind::Primary, "بازی", button).SetInteractable(false);
    GameButton::Build(buttons, "Buy", ButtonKind::Success, "خرید", button).SetPrice("Currency/Coin", 1200);
    Ui moreButtons = Line(sheet, "MoreButtons", 130);
    GameButton::Build(moreButtons, "Friends", ButtonKind::Secondary, "دوستان", button);
    GameButton::Build(moreButtons, "Remove", ButtonKind::Danger, "حذف", button);
    GameButton::Build(moreButtons, "Accept", ButtonKind::Success, "قبول", button);

    Ui icons = Line(sheet, "Icons", 124, 40);
    // The dot is built on the icon button's own object, which is why the button is wrapped in a Ui
    // again. The three dots of this row take a one-digit, a two-digit and a negative count.
    RedDot::Build(Ui(GameButton::BuildIcon(icons, "Settings", "UI/Icon_Settings").GetGameObject())).SetCount(3);
    GameButton::BuildClose(icons, "Close");
    GameButton::BuildBack(icons, "Back");
    RedDot::Build(Ui(GameButton::BuildIcon(icons, "Info", "UI/Icon_Info").GetGameObject())).SetCount(12);
    GameButton::BuildIcon(icons, "Locked", "UI/Icon_Lock").SetInteractable(false);
    RedDot::Build(Ui(GameButton::BuildIcon(icons, "Star", "UI/Icon_Star").GetGameObject())).SetCount(-1);

    Ui avatars = Line(sheet, "Avatars", 170, 40);
    auto& online = AvatarView::Build(avatars, "Online", 160);
    online.SetLevel(12);
    online.SetPresence(true);
    auto& away = AvatarView::Build(avatars, "Offline", 160);
    away.SetAvatar("Avatars/Avatar_05");
    away.SetFrame("Frames/Frame_04");
    away.SetLevel(7);
    away.SetPresence(false);
    auto& plain = AvatarView::Build(avatars, "Plain", 160);
    plain.SetAvatar("Avatars/Avatar_09");
    plain.SetFrame("");
    // A column nested in the avatars' row, so that the two toggles stand one above the other and
    // take one place in it.
    Ui toggles = avatars.Child("Toggles").Size(190, 170);
    toggles.Column(20, {}, TextAnchor::MiddleCenter);
    KitToggle::Build(toggles, "ToggleOn", true);
    KitToggle::Build(toggles, "ToggleOff", false);

    Ui progress = Line(sheet, "Progress", 64);
    // 60 of 150 fills two fifths of the bar; the next bar has its value equal to its maximum.
    ProgressBar::Build(progress, "Half", {400, 60}).SetValue(60, 150);
    ProgressBar::Build(progress, "Full", {260, 60}).SetValue(150, 150);
    // Hours, minutes and seconds added up in seconds: 10800 + 1500 + 9 = 12309.
    CountdownLabel::Build(progress, "Countdown", "Amount", {240, 64}).SetRemaining(3 * 3600 + 25 * 60 + 9);

    Ui fields = Line(sheet, "Fields", 120);
    // The two fields fill the row exactly: 488 + 24 + 488 = 1000.
    TextField::Build(fields, "EmptyField", "نام خود را بنویسید", {488, 120});
    TextField::Build(fields, "FilledField", "", {488, 120}).input->SetTextWithoutNotify("مهسا ۱۴");

    // The gap is narrower here because six items share the row: 4 * 148 + 2 * 150 + 5 * 14 = 962,
    // while gaps of 24 would need 1012.
    Ui rewards = Line(sheet, "Rewards", 240, 14);
    const Vector2 card{148, 200};
    RewardCard::Build(rewards, "CoinCard", card).Set(RewardKind::Coin, 500);
    RewardCard::Build(rewards, "GemCard", card).Set(RewardKind::Gem, 25);
    RewardCard::Build(rewards, "XpCard", card).Set(RewardKind::XP, 120);
    RewardCard::Build(rewards, "ItemCard", card).Set(RewardKind::Item, 1, "Frames/Frame_07");
    auto& chest = ChestView::Build(rewards, "ClosedChest", 150);
    chest.SetCaption("۲ ساعت");
    auto& open = ChestView::Build(rewards, "OpenChest", 150);
    open.SetOpen(true);
    open.SetReady(true);
    open.SetCaption("باز شد");

    // Tall enough for two rows and the one gap between them; a third row needs its height and
    // another gap added here.
    auto& list = ListView::Build(sheet, "Friends", {kWidth, 2 * ListRow::kHeight + Ui::Space("s")});
    auto& first = list.AddRow("Row1");
    first.Set("آرش", "آنلاین · سطح ۱۲");
    first.avatar->SetLevel(12);
    first.avatar->SetPresence(true);
    GameButton::Build(first.Actions(), "Invite", ButtonKind::Success, "دعوت", {200, 110});
    auto& second = list.AddRow("Row2");
    second.Set("نیلوفر", "۳ ساعت پیش");
    second.avatar->SetAvatar("Avatars/Avatar_04");
    second.avatar->SetFrame("Frames/Frame_02");
    second.avatar->SetPresence(false);
    GameButton::Build(second.Actions(), "Remove", ButtonKind::Danger, "حذف", {200, 110});

    auto& tabs = TabBar::Build(root, "TabBar");
    tabs.AddTab("Shop", "UI/TabIcon_Shop", "فروشگاه");
    tabs.AddTab("Inventory", "UI/TabIcon_Inventory", "کوله");
    tabs.AddTab("Home", "UI/TabIcon_Home", "خانه");
    tabs.AddTab("Friends", "UI/TabIcon_Friends", "دوستان");
    tabs.AddTab("Group", "UI/TabIcon_Group", "گروه");
    // Tabs are addressed by the order they were added, from 0, so they must exist before this.
    // Index 2 is Home, and the counts below go to Shop (0) and Friends (3).
    tabs.Select(2);
    tabs.SetCount(0, 2);
    tabs.SetCount(3, 14);
}
