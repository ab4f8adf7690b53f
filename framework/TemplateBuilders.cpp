/*
 * Puts together the parts that plain templates share and stores references to them in the popup.
 * BuildDialogRoot gives the root no RectTransform of its own, so BuildScreenRoot goes first, as in
 * RegisterPopupTemplate.
 */
#include "framework/TemplateBuilders.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/LoadingAnimation.h"

void detail::BuildScreenRoot(GameObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

void detail::BuildDialogRoot(GameObject& root, Popup& popup) {
    auto& canvas = root.AddComponent<Canvas>();
    // Lets the dialog sort by its own layer, named on the next line, instead of its parent's
    // place.
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "Popup";
    popup.canvas = WeakRef(&canvas);
    root.AddComponent<Image>().color = Color(0, 0, 0, 0.5f);  // dims the screen and takes its taps

    auto& title = root.CreateChild("Title");
    auto& titleRect = title.AddComponent<RectTransform>();
    titleRect.SetSizeDelta({900, 120});
    titleRect.SetAnchoredPosition({0, 400});
    auto& titleText = title.AddComponent<Text>();
    titleText.alignment = TextAnchor::MiddleCenter;
    titleText.fontSize = 54;
    popup.titleText = WeakRef(&titleText);

    // The popup keeps a weak reference only; the overlay is built under the root.
    popup.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}
