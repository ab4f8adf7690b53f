// The cosmetic editor's layout: the profile section (the player's banner with avatar, frame, logo
// and name, and four kind tabs) or the cosmetic section (board, line and badge rows, each with its
// edit button), the owned grid under them and the buy-new button at the foot.
#include "economy/InventorySectionUI.h"
#include "economy/Popup_InspectCosmetic.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"

namespace {

// Both sections take the same height, and the grid's top inset is derived from it, so a change
// here moves the grid too.
constexpr float kCardWidth = 1000, kSectionHeight = 520;

// Without a catalogue the result is null, which the sprite lists then hold as empty entries.
std::shared_ptr<const Sprite> Load(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// The image has to accept raycasts for taps to reach the button, and it also becomes the graphic
// the button tints for its states.
Button& TapArea(Ui ui, Image& target) {
    target.raycastTarget = true;
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&target);
    return button;
}

// One kind tab of the profile section: its selection face, the kind's preview and its name.
Button& ProfileTab(Ui row, const char* name, const char* label, WeakRef<Image>& selection, Popup_InspectCosmetic& dialog,
                   void (Popup_InspectCosmetic::*handler)()) {
    // Four tabs of 220 with three gaps of 12 take 916 of the 920 wide row, so a wider tab or a
    // fifth one would not fit.
    Ui tab = row.Child(name).Size(220, 110);
    auto& face = tab.Sliced("UI/Button_Secondary");
    // The dialog keeps this very image, so OnEditProfileTab recolours the face that is also the
    // tap target.
    selection = WeakRef(&face);
    auto& text = tab.Child("Label").Stretch({8, 8, 8, 8}).Label(label, "Button", TextAnchor::MiddleCenter);
    text.wrap = false;
    auto& button = TapArea(tab, face);
    auto self = WeakRef(&dialog);
    // One listener serves all four tabs by calling through the member pointer, and the weak
    // reference turns a tap after the dialog's end into nothing.
    button.onClick.AddPersistentListener([self, handler] {
        if (auto* alive = self.Get()) (alive->*handler)();
    });
    return button;
}

// One row of the cosmetic section: the name at the reading side, the pictures in the middle, the
// edit button with its pen at the far side.
Ui CosmeticRow(Ui section, const char* name, float top, WeakRef<Text>& text, WeakRef<Button>& edit, WeakRef<GameObject>& pen) {
    // Each row is 150 high and hangs at its own distance from the section's top: 10, 180 and 350
    // leave gaps of 20, and the last row ends at 500, inside the section's 520.
    Ui row = section.Child(name).Anchor(Ui::kTop).Size(kCardWidth - 80, 150).Offset(0, -top);
    row.Frame("row");
    auto& label = row.Child("Name").Anchor(Ui::kRight).Size(240, 100).Offset(-30, 0).Label("", "Heading");
    label.wrap = false;
    text = WeakRef(&label);
    Ui editUi = row.Child("EditButton").Anchor(Ui::kLeft).Size(200, 100).Offset(120, 0);
    auto& face = editUi.Sliced("UI/Button_Primary");
    edit = WeakRef(&TapArea(editUi, face));
    Ui content = editUi.Child("Content").Stretch({14, 14, 8, 8}).Row(6, {}, TextAnchor::MiddleCenter);
    // The pen is a node of its own inside the button, so the dialog can hide it for the row being
    // edited while the button and its label stay.
    Ui penUi = content.Child("Pen").Size(52, 52);
    penUi.Picture("UI/Icon_Edit");
    pen = WeakRef(&penUi.Object());
    auto& editLabel = content.Child("Label").Size(110, 70).Label("ویرایش", "Button", TextAnchor::MiddleCenter);
    editLabel.wrap = false;
    editLabel.fontSize = 30;
    // The side insets leave a strip 330 wide between the button and the name: four badges of 72
    // with gaps of 8 need 312. The insets of 12 leave 126 in height, exactly the board picture's.
    return row.Child("Pictures").Stretch({340, 250, 12, 12}).Row(8, {}, TextAnchor::MiddleCenter);
}

}  // namespace

void Popup_InspectCosmetic::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_InspectCosmetic>();
    auto& card = detail::BuildDialogRoot(root, dialog, {kCardWidth, 1560});
    dialog.SetTitle("ویرایش ظاهر");
    Ui content = card.Content();
    // Every tab uses the same pair of faces, but the lists need four entries because the dialog
    // indexes them by tab.
    dialog.inventortyOnSprites.assign(4, Load("UI/Button_Primary"));
    dialog.inventortyOffSprites.assign(4, Load("UI/Button_Secondary"));

    // ---- the profile section
    Ui profile = content.Child("ProfileSection").Anchor(Ui::kTop).Size(kCardWidth - 60, kSectionHeight).Offset(0, 0);
    dialog.profileSection = WeakRef(&profile.Object());
    Ui label = profile.Child("Label").Anchor(Ui::kTop).Size(kCardWidth - 80, 300).Offset(0, -10);
    dialog.bannerImage = WeakRef(&label.Child("Banner").Stretch().Picture("Cosmetics/Banner_Default", false));
    Ui avatar = label.Child("Avatar").Anchor(Ui::kRight).Size(250, 250).Offset(-30, 0);
    // The picture is inset by 18 and the frame reaches out by 6, so in a box of 250 the picture is
    // 214 across and the frame around it 262.
    dialog.avatarImage = WeakRef(&avatar.Child("Picture").Stretch({18, 18, 18, 18}).Picture("Cosmetics/Avatar_Default", false));
    dialog.frameImage = WeakRef(&avatar.Child("Frame").Stretch({-6, -6, -6, -6}).Picture("Cosmetics/Frame_Default", false));
    auto& name = label.Child("Name").Anchor(Ui::kCenter).Size(380, 100).Offset(-20, 0).Label("", "Title", TextAnchor::MiddleCenter);
    name.wrap = false;
    dialog.displayNameText = WeakRef(&name);
    dialog.logoImage = WeakRef(&label.Child("Logo").Anchor(Ui::kLeft).Size(150, 150).Offset(40, 0).Picture("Cosmetics/Logo_Default"));
    // Lifted 40 from the bottom, the tabs span 360 to 480 of the section's height, clear of the
    // label, which ends at 310.
    Ui tabs = profile.Child("Tabs").Anchor(Ui::kBottom).Size(kCardWidth - 80, 120).Offset(0, 40).Row(12, {}, TextAnchor::MiddleCenter);
    dialog.avatarTabButton = WeakRef(&ProfileTab(tabs, "AvatarTab", "آواتار", dialog.avatarSelectionImage, dialog,
                                                 &Popup_InspectCosmetic::OnEditAvatar));
    dialog.frameTabButton = WeakRef(&ProfileTab(tabs, "FrameTab", "فریم", dialog.frameSelectionImage, dialog,
                                                &Popup_InspectCosmetic::OnEditFrame));
    dialog.bannerTabButton = WeakRef(&ProfileTab(tabs, "BannerTab", "بنر", dialog.bannerSelectionImage, dialog,
                                                 &Popup_InspectCosmetic::OnEditBanner));
    dialog.logoTabButton = WeakRef(&ProfileTab(tabs, "LogoTab", "لوگو", dialog.logoSelectionImage, dialog,
                                               &Popup_InspectCosmetic::OnEditLogo));

    // ---- the cosmetic section
    Ui cosmetic = content.Child("CosmeticSection").Anchor(Ui::kTop).Size(kCardWidth - 60, kSectionHeight).Offset(0, 0);
    dialog.cosmeticSection = WeakRef(&cosmetic.Object());
    // The row builder fills the three dialog fields through its reference parameters and returns
    // the strip that takes the pictures.
    Ui boardPictures = CosmeticRow(cosmetic, "BoardRow", 10, dialog.boardText, dialog.boardEditButton, dialog.boardPen);
    dialog.boardImage = WeakRef(&boardPictures.Child("Board").Size(200, 126).Picture("Cosmetics/Board_Default_Board"));
    Ui linePictures = CosmeticRow(cosmetic, "LineRow", 180, dialog.lineText, dialog.lineEditButton, dialog.linePen);
    Ui badgePictures = CosmeticRow(cosmetic, "BadgeRow", 350, dialog.badgeText, dialog.badgeEditButton, dialog.badgePen);
    // Pictures are appended in seat order, which ShowPreviews relies on when it matches list
    // positions to players. All four start with the red default and get their seat's own sprite
    // once the cosmetics load.
    for (int i = 0; i < 4; ++i) {
        const std::string seat = std::to_string(i + 1);
        dialog.lineImageList.push_back(WeakRef(&linePictures.Child("Line" + seat).Size(40, 120)
                                                    .Picture("Cosmetics/Line_Default_Vertical_Red")));
        dialog.badgeImageList.push_back(WeakRef(&badgePictures.Child("Badge" + seat).Size(72, 72)
                                                     .Picture("Cosmetics/Badge_Default_Red")));
    }
    // Both sections occupy the same place, so one has to start hidden; Setup then shows the one
    // that fits the kind.
    cosmetic.Object().SetActive(false);

    // ---- the owned grid and the buy-new button
    Ui grid = content.Child("Grid").Stretch({10, 10, kSectionHeight + 20, 10});
    // The grid starts 540 below the content's top, 20 under the section. The opacity is set on the
    // fill after it is made, leaving its colour otherwise as the style gives it.
    grid.Fill("navyDeep", "medium").color.a = 0.55f;
    // If the catalogue or the grid template is unavailable, inventorySectionUI stays empty and the
    // dialog still opens: UpdateInventoryAndBuyItem stops before filling a grid.
    if (auto* catalogue = AssetCatalogue::Current()) {
        if (auto* section = catalogue->Instantiate(InventorySectionUI::kTemplateKey, &grid.Object())) {
            dialog.inventorySectionUI = WeakRef(section->GetComponent<InventorySectionUI>());
        }
    }
    // The caption is empty and no action is attached, because both depend on the kind and
    // UpdateInventoryAndBuyItem sets them on every tab change.
    auto& buyNew = GameButton::Build(card.Buttons(), "BuyNewItemButton", ButtonKind::Success, "", {640, 150});
    dialog.buyNewItemButton = buyNew.button;
    dialog.buyNewItemText = buyNew.label;
}
