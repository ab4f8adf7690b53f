/*
 * Folds and unfolds a list under a header by animating the list's spacing. A click flips between
 * EnableMore and DisableMore, which set the flag and the header's sprite at once, then start
 * tweens of kSeconds for the arrow and the spacing. The list's object is switched on as the
 * opening tween starts and off as the closing one completes, so it is visible while it moves.
 * Tween callbacks hold weak references and do nothing once their targets are gone.
 */
#include "framework/widgets/ViewMoreButton.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "framework/ui/Ui.h"

// Closing goes through the same tween as a click, so a list that was active hides only when that
// tween completes, not on return.
void ViewMoreButton::Setup(const std::string& title) {
    SetTitle(title);
    DisableMore();
}

void ViewMoreButton::SetTitle(const std::string& title) {
    if (auto* text = textRTL.Get()) text->text = title;
}

void ViewMoreButton::OnViewMoreButton() {
    if (isViewMore) DisableMore();
    else EnableMore();
}

void ViewMoreButton::EnableMore() {
    isViewMore = true;
    if (auto* background = backgroundImage.Get()) background->sprite = lightBLue;
    if (auto* arrow = arrowImage.Get()) {
        Tween::Rotate(arrow->GetGameObject(), {0, 0, -90}, kSeconds).SetEase(Ease::InOutQuad);
    }
    auto* list = targetVerticalLayoutGroup.Get();
    // Without a list the header still changes its flag, sprite and arrow, but the placeholder is
    // left alone.
    if (!list) return;
    auto group = WeakRef(list);
    auto self = WeakRef(this);
    Tween::Float(list, static_cast<float>(DisableVerticalLayoutSpace), static_cast<float>(EnableVerticalLayoutSpace),
                 kSeconds, [group](float value) {
                     if (group) group->spacing = value;
                 })
        .OnStart([self, group] {
            if (!self || !group) return;
            // Children are counted when the tween starts: none or one shows the placeholder, two
            // or more hide it. Rows added later don't change it until the next opening.
            if (group->GetGameObject().ChildCount() < 2) self->EnableNothingToShowGameobject();
            else self->DisableNothingToShowGameobject();
            group->GetGameObject().SetActive(true);
        });
}

// The placeholder's own active state stays as the last opening set it.
void ViewMoreButton::DisableMore() {
    isViewMore = false;
    if (auto* background = backgroundImage.Get()) background->sprite = darkBLue;
    if (auto* arrow = arrowImage.Get()) {
        Tween::Rotate(arrow->GetGameObject(), {0, 0, 0}, kSeconds).SetEase(Ease::InOutQuad);
    }
    auto* list = targetVerticalLayoutGroup.Get();
    if (!list) return;
    auto group = WeakRef(list);
    Tween::Float(list, static_cast<float>(EnableVerticalLayoutSpace), static_cast<float>(DisableVerticalLayoutSpace),
                 kSeconds, [group](float value) {
                     if (group) group->spacing = value;
                 })
        .OnComplete([group] {
            if (group) group->GetGameObject().SetActive(false);
        });
}

void ViewMoreButton::EnableNothingToShowGameobject() {
    if (auto* nothing = nothingToShowGameobject.Get()) nothing->SetActive(true);
}

void ViewMoreButton::DisableNothingToShowGameobject() {
    if (auto* nothing = nothingToShowGameobject.Get()) nothing->SetActive(false);
}

// The header starts with an empty title and isViewMore false, while the list's spacing and active
// state are untouched. Call Setup afterwards to set the title and fold the list.
ViewMoreButton& ViewMoreButton::Build(Ui parent, std::string name, VerticalLayoutGroup& list, GameObject& nothing) {
    Ui ui = parent.Child(std::move(name)).Size(960, 120);
    auto& background = ui.Sliced("UI/Button_Secondary");
    background.raycastTarget = true;
    auto& header = ui.Add<ViewMoreButton>();
    header.backgroundImage = WeakRef(&background);
    // The closed look is whatever sprite the background was just built with, so DisableMore
    // restores it.
    header.darkBLue = background.sprite;
    if (auto* catalogue = AssetCatalogue::Current()) header.lightBLue = catalogue->LoadSprite("UI/Button_Primary");
    auto& title = ui.Child("Title").Stretch({130, 40, 0, 0}).Label("", "Button");
    title.wrap = false;
    header.textRTL = WeakRef(&title);
    // The arrow sits at the line's end (the left); it points down when the list is open.
    Ui arrow = ui.Child("Arrow").Anchor(Ui::kLeft).Size(64, 64).Offset(70, 0);
    header.arrowImage = WeakRef(&arrow.Picture("UI/Icon_Back"));
    header.targetVerticalLayoutGroup = WeakRef(&list);
    header.nothingToShowGameobject = WeakRef(&nothing);
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&background);
    auto self = WeakRef(&header);
    button.onClick.AddPersistentListener([self] {
        if (self) self->OnViewMoreButton();
    });
    return header;
}
