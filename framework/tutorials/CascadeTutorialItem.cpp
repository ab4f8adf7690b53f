#include "framework/tutorials/CascadeTutorialItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Ui.h"

void CascadeTutorialItem::Setup(const CascadeTutorialStep& step) {
    if (auto* label = text.Get()) label->text = step.text;
    if (auto* label = indexText.Get()) label->text = step.indexString;
    if (auto* picture = icon.Get()) picture->sprite = step.icon;
    // A step without a background leaves the row's own.
    if (auto* background = bG.Get(); background && step.bG) {
        background->sprite = step.bG;
        background->GetGameObject().SetActive(true);
    }
}

// A card across the page: the number in a round badge at the right, the text beside it and the
// icon at the left.
void CascadeTutorialItem::BuildTemplate(GameObject& root) {
    Ui row = Ui(root).Size(960, 170).Prefer(960, 170);
    auto& item = root.AddComponent<CascadeTutorialItem>();
    item.bG = WeakRef(&row.Child("Background").Stretch().Frame("row"));
    Ui badge = row.Child("Index").Anchor(Ui::kRight).Size(110, 110).Offset(-30, 0);
    badge.Fill("secondary", "pill");
    item.indexText = WeakRef(&badge.Child("Number").Stretch().Label("", "Heading", TextAnchor::MiddleCenter));
    Ui text = row.Child("Text").Stretch({170, 160, 10, 10});
    auto& label = text.Label("", "Body");
    label.wrap = true;
    item.text = WeakRef(&label);
    item.icon = WeakRef(&row.Child("Icon").Anchor(Ui::kLeft).Size(110, 110).Offset(30, 0).Picture("UI/Icon_Info"));
}
