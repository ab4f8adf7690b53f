// The layouts of the group's two pickers and their items: the pictures as round tiles in rows of
// five, the provinces as name buttons in rows of three.
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupAvatarItem.h"
#include "groups/GroupLocationItem.h"
#include "groups/Popup_ChooseGroupAvatar.h"
#include "groups/Popup_ChooseGroupLocation.h"

namespace {

// Five tiles and their four gaps of 24 make 5 * 150 + 4 * 24 = 846, which fits the 960 wide card.
constexpr float kAvatarSide = 150;
constexpr int kAvatarColumns = 5;
// Three cells and two gaps of 16 make 3 * 272 + 2 * 16 = 848, nearly the same width as the picture
// grid.
constexpr Vector2 kLocationCell{272, 88};
constexpr int kLocationColumns = 3;

// The picker's items in a grid at the top of the card's content.
Ui ItemGrid(DialogCard& card, Vector2 cell, Vector2 spacing, int columns) {
    // The insets run left, right, top, bottom, so only the top edge is moved in, by 10.
    Ui grid = card.Content().Child("Items").Stretch({0, 0, 10, 0});
    grid.Grid(cell, spacing, columns, TextAnchor::UpperCenter);
    return grid;
}

}  // namespace

// Builds the tile and hands the button and icon made by GameButton to the item's own fields, which
// are what the item works with later.
void GroupAvatarItem::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kAvatarSide, kAvatarSide);
    auto& item = ui.Add<GroupAvatarItem>();
    auto& kit = GameButton::BuildIcon(ui, "Button", "Group_Avatar_Apple", kAvatarSide);
    item.button = kit.button;
    item.image = kit.icon;
    // The picture is made smaller than its tile: 150 * 0.74 = 111 on each side, which leaves a rim
    // of about 20 around it.
    if (auto* picture = kit.icon.Get()) Ui(picture->GetGameObject()).Size(kAvatarSide * 0.74f, kAvatarSide * 0.74f);
}

void GroupLocationItem::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kLocationCell.x, kLocationCell.y);
    auto& item = ui.Add<GroupLocationItem>();
    // The label starts empty; GroupLocationItem::Setup writes the province's name into it.
    auto& kit = GameButton::Build(ui, "Button", ButtonKind::Secondary, "", kLocationCell);
    item.button = kit.button;
    item.text = kit.label;
    if (auto* label = kit.label.Get()) {
        // The same 30 that Setup passes to FitTextToWidth, so change the two together. Wrapping is
        // off to keep the name on one line.
        label->fontSize = 30;
        label->wrap = false;
    }
}

void Popup_ChooseGroupAvatar::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    // The component is added before the card because BuildDialogRoot takes the dialog as an
    // argument.
    auto& dialog = root.AddComponent<Popup_ChooseGroupAvatar>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1120});
    dialog.SetTitle("نشان اتحاد");
    Ui grid = ItemGrid(card, {kAvatarSide, kAvatarSide}, {24, 28}, kAvatarColumns);
    // The grid starts empty; this reference lets the dialog find the parent for its items.
    dialog.avatarItemsContent = WeakRef(&grid.Object());
    card.Buttons().Child("Hint").Stretch().Label("نشان اتحادت رو انتخاب کن", "BodyMuted", TextAnchor::MiddleCenter);
}

void Popup_ChooseGroupLocation::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_ChooseGroupLocation>();
    // Taller than the picture picker's card, with the same width, so both grids sit alike.
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1440});
    dialog.SetTitle("استان اتحاد");
    Ui grid = ItemGrid(card, kLocationCell, {16, 14}, kLocationColumns);
    dialog.locationItemsContent = WeakRef(&grid.Object());
    card.Buttons().Child("Hint").Stretch().Label("استان اتحادت رو انتخاب کن", "BodyMuted", TextAnchor::MiddleCenter);
}
