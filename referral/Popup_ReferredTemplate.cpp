// The invited-players list's layout: the description line under the title and the scroll list
// of entries; and the entry: the avatar in its frame at the right with the level's star under
// it (hidden until the all-players list sets it), the name, and the profile button at the left.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/widgets/TemplateBuilders.h"
#include "referral/Popup_Referred.h"
#include "referral/ReferredItemPresenter.h"

void Popup_Referred::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Referred>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1360});
    dialog.SetTitle("دوستان دعوت‌شده");
    Ui content = card.Content();
    Ui description = content.Child("Description").Anchor(Ui::kTop).Size(860, 90).Offset(0, -10);
    auto& text = description.Label("", "Body", TextAnchor::MiddleCenter);
    text.wrap = true;
    dialog.descriptionText = WeakRef(&text);
    Ui area = content.Child("ListArea").Stretch({0, 0, 110, 0});
    auto& list = ListView::Build(area, "Referred", {880, 1000});
    Ui(list.GetGameObject()).Anchor(Ui::kTop);
    dialog.entriesParent = WeakRef(&list.Content().Object());
}

void ReferredItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(860, 170).Prefer(860, 170);
    auto& face = ui.Frame("row");
    face.raycastTarget = true;
    auto& entry = ui.Add<ReferredItemPresenter>();
    auto& tap = ui.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&face);
    entry.itemButton = WeakRef(&tap);
    entry.avatarImage = WeakRef(&ui.Child("Avatar").Anchor(Ui::kRight).Size(124, 124).Offset(-28, 0).Picture("Cosmetics/Avatar_Default"));
    entry.frameImage = WeakRef(&ui.Child("Frame").Anchor(Ui::kRight).Size(148, 148).Offset(-16, 0).Picture("Frames/Frame_01"));
    Ui star = ui.Child("Star").Anchor(Ui::kRight).Size(64, 64).Offset(-120, -50);
    entry.levelImage = WeakRef(&star.Picture("Star_1"));
    entry.levelText = WeakRef(&star.Child("Level").Stretch().Label("", "Badge", TextAnchor::MiddleCenter));
    star.Object().SetActive(false);
    entry.displayNameText = WeakRef(&ui.Child("Name").Anchor(Ui::kRight).Size(430, 80).Offset(-196, 0).Label(
        "", "Heading", TextAnchor::MiddleRight));
    auto& profile = GameButton::BuildIcon(ui, "InspectProfileButton", "UI/Icon_Person", 110);
    Ui(profile.GetGameObject()).Anchor(Ui::kLeft).Offset(90, 0);
    entry.inspectProfileButton = profile.button;
}
