// The layouts of the group lists: the group row, the group tab's no-group section (title, search
// bar, suggestions, create button) and the search dialog (search bar over the results).
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/DialogCard.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupSearchItem.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "groups/Popup_SearchGroup.h"

namespace {

constexpr float kRowWidth = 940;
constexpr float kRowHeight = 170;
// The active and the idle picture of the search button. Both screens keep the pair as sprites, so
// they can switch between them without loading again.
constexpr const char* kSearchSprite = "Groups/SearchButton";
constexpr const char* kSearchIdleSprite = "Groups/SearchButtonIdle";

// Gives null when there is no current catalogue, so a template can still be built without the
// picture.
std::shared_ptr<const Sprite> SpriteOf(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// The search bar: the term's field and the search button at its left, the button's picture the
// idle one until something is typed.
struct SearchBar {
    // Weak references that each caller copies into the fields of its own component; the widgets
    // belong to the object tree.
    WeakRef<InputField> input;
    WeakRef<Button> button;
    WeakRef<Image> image;
};

// Shared by the section and the dialog, which differ only in width. The field gets the width less
// 160, that is 140 for the button and 20 to spare: 780 of 940 in the section, 760 of 920 in the
// dialog.
SearchBar BuildSearchBar(Ui parent, float width) {
    Ui bar = parent.Child("SearchBar").Size(width, 140);
    bar.Row("s", {}, TextAnchor::MiddleCenter);
    auto& field = TextField::Build(bar, "GroupSearchInput", "نام اتحاد را بنویس", {width - 160, 130});
    // The whole square takes the tap; the picture on it changes with the input.
    Ui button = bar.Child("SearchGroupButton").Size(140, 140);
    auto& hitArea = button.Add<Image>();
    // Alpha 0 makes the square invisible, while raycastTarget still lets it receive the tap.
    hitArea.color = Color(1, 1, 1, 0);
    hitArea.raycastTarget = true;
    auto& tap = button.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&hitArea);
    // The picture is a child of the button, and it is this image that is returned. Changing its
    // sprite leaves the tap area as it is.
    auto& image = button.Child("Picture").Stretch().Picture(kSearchIdleSprite);
    return {field.input, WeakRef(&tap), WeakRef(&image)};
}

// The short line that a failed listing shows over the list, hidden.
GameObject& LoadFailedLine(Ui parent, const char* text) {
    // Anchor and pivot are both at the top centre, so the offset of -40 puts the line's upper edge
    // 40 below the top of the list area.
    Ui note = parent.Child("LoadFailed").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(880, 200).Offset(0, -40);
    note.Frame("row");
    auto& label = note.Child("Text").Stretch({30, 30, 20, 20}).Label(text, "Body", TextAnchor::MiddleCenter);
    // Wrapping is on because the text may need more than one line in the 880 wide frame.
    label.wrap = true;
    // Built inactive; the owner keeps the returned object so it can show it when a listing fails.
    note.Object().SetActive(false);
    return note.Object();
}

}  // namespace

// The row is one button with three parts: members on the left, name in the middle, picture on the
// right. Texts start empty and are filled by Setup.
void GroupSearchItem::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, kRowHeight);
    auto& face = ui.Frame("row");
    // The frame is the button's target graphic and has to receive raycasts for the whole row to be
    // tappable.
    face.raycastTarget = true;
    auto& item = ui.Add<GroupSearchItem>();
    auto& tap = ui.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&face);
    item.button = WeakRef(&tap);

    // The picture takes 140 plus its offset of 18, so 158 from the right edge. The name's right
    // inset of 180 leaves a gap of 22; widen one and the other must follow.
    Ui avatar = ui.Child("AvatarBack").Anchor(Ui::kRight).Size(140, 140).Offset(-18, 0);
    avatar.Frame("field");
    item.groupAvatarImage = WeakRef(&avatar.Child("GroupAvatar").Stretch({10, 10, 10, 10}).Picture("Group_Avatar_Apple"));

    // The members box ends at 24 + 250 = 274 and the name starts at 300. That leaves 940 - 300 -
    // 180 = 460 for the name, on one line.
    Ui name = ui.Child("Name").Stretch({300, 180, 20, 20});
    auto& nameText = name.Label("", "Heading", TextAnchor::MiddleRight);
    nameText.wrap = false;
    item.nameText = WeakRef(&nameText);

    Ui members = ui.Child("Members").Anchor(Ui::kLeft).Size(250, 96).Offset(24, 0);
    members.Frame("field");
    members.Child("Icon").Anchor(Ui::kRight).Size(76, 76).Offset(-12, 0).Picture("Groups/Icon_Members");
    // The right inset of 96 clears the icon, which takes 76 + 12 = 88. The text keeps 250 - 14 -
    // 96 = 140 for a value such as "30/12".
    auto& capacityText = members.Child("Capacity").Stretch({14, 96, 0, 0}).Label("", "Amount", TextAnchor::MiddleCenter);
    capacityText.wrap = false;
    item.capacity = WeakRef(&capacityText);
}

// Stacks three bands in one card: the head at the top, the button at the foot and the list in what
// remains. The heights of the first two fix the list's insets, so they have to be changed
// together.
void PlayerHasNoGroupSection::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& section = ui.Add<PlayerHasNoGroupSection>();
    auto self = WeakRef(&section);
    Ui card = ui.Child("Card").Stretch({30, 30, 10, 10});
    card.Frame("card");

    // Title, hint and search bar need 100 + 70 + 140 = 310 of the 330, which leaves 20 for the two
    // gaps of the column.
    Ui head = card.Child("Head").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(960, 330).Offset(0, -30);
    head.Column("s", {}, TextAnchor::UpperCenter);
    auto& title = head.Child("Title").Size(940, 100).Label("پیوستن به اتحاد", "Title", TextAnchor::MiddleCenter);
    title.wrap = false;
    auto& hint = head.Child("Hint").Size(940, 70).Label("یکی از اتحادها را انتخاب کن یا نامش را جستجو کن", "BodyMuted",
                                                        TextAnchor::MiddleCenter);
    hint.wrap = false;
    auto bar = BuildSearchBar(head, 940);
    section.groupSearchInput = bar.input;
    section.searchGroupButton = bar.button;
    section.searchGroupButtonImage = bar.image;
    // Both sprites are loaded while the template is built and stored on the section next to the
    // image they are meant for.
    section.searchGroupButtonSprite = SpriteOf(kSearchSprite);
    section.searchGroupButtonDefaultSprite = SpriteOf(kSearchIdleSprite);

    // The head ends at 30 + 330 = 360 and the foot at 30 + 190 = 220, so top and bottom insets of
    // 370 and 230 keep 10 clear on each side.
    Ui listArea = card.Child("Groups").Stretch({20, 20, 370, 230});
    auto& list = ListView::Build(listArea, "GroupList", {980, 700});
    // Stretched after building, so the list follows its area and not the fixed size given above.
    Ui(list.GetGameObject()).Stretch();
    // Rows go under the list's content object, not under the list itself.
    section.groupItemsContent = WeakRef(&list.content->GetGameObject());
    // Shares the list's area, so the message appears where the rows would be.
    section.loadFailedObject = WeakRef(&LoadFailedLine(listArea, kLoadFailedText));
    section.loadingAnimationObject = WeakRef(&LoadingAnimation::Build(listArea.Object()));

    Ui foot = card.Child("Foot").Anchor(Ui::kBottom).Pivot({0.5f, 0}).Size(960, 190).Offset(0, 30);
    auto& create = GameButton::Build(foot, "CreateGroupButton", ButtonKind::Success, "ساختن اتحاد تازه", {640, 160});
    section.createGroupButton = create.button;
    (void)self;
}

// Uses the same search bar and failure line as the section, but inside a dialog card and without a
// create button or loading animation.
void Popup_SearchGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SearchGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {1000, 1560});
    dialog.SetTitle("جستجوی اتحاد");
    Ui content = card.Content();
    // The head ends at 10 + 150 = 160, which is exactly the list's top inset below; a taller head
    // would overlap the results.
    Ui head = content.Child("Head").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(940, 150).Offset(0, -10);
    auto bar = BuildSearchBar(head, 920);
    // The bar's references must be copied to the dialog, since the SearchBar value itself ends
    // with this function.
    dialog.groupSearchInput = bar.input;
    dialog.searchGroupButton = bar.button;
    dialog.searchGroupButtonImage = bar.image;
    dialog.searchGroupButtonSprite = SpriteOf(kSearchSprite);
    dialog.searchGroupButtonDefaultSprite = SpriteOf(kSearchIdleSprite);

    Ui listArea = content.Child("Groups").Stretch({0, 0, 160, 10});
    auto& list = ListView::Build(listArea, "GroupList", {960, 1100});
    Ui(list.GetGameObject()).Stretch();
    dialog.groupItemsContent = WeakRef(&list.content->GetGameObject());
    // Built under the list's area and not its content, so it is not one of the rows.
    dialog.loadFailedObject = WeakRef(&LoadFailedLine(listArea, kLoadFailedText));
}
