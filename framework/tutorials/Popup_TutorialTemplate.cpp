/*
 * Builds the object trees of the two tutorial pages. Both start from the ordinary dialog card,
 * hide its ribbon and button row, and lay a page of the card's full size over it. Each builder
 * then fills the page, records weak references for Setup to use, and adds the tap layer last so
 * that it lies above the page. The data-driven page leaves its title, rows and exit line empty for
 * Setup to fill, while the hint page carries its whole text here.
 */
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "framework/tutorials/CascadeTutorialItem.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/DialogCard.h"

namespace {

constexpr float kPageWidth = 1000;  // the fly-in brings each rectangle to x 500: the page's middle

struct TutorialPage {
    DialogCard* card = nullptr;
    Ui page;
};

// A tall card without ribbon or buttons: the tutorial's page, one page wide.
TutorialPage BuildPage(GameObject& root, Popup& popup, float height) {
    detail::BuildScreenRoot(root);
    auto& card = detail::BuildDialogRoot(root, popup, {kPageWidth, height}, false);
    // The card's title label is a child of the ribbon, so switching off its parent hides both. The
    // page brings its own title.
    if (auto* ribbon = card.title.Get()) ribbon->GetGameObject().Parent()->SetActive(false);
    if (auto* buttons = card.buttons.Get()) buttons->SetActive(false);
    // Placed on the card itself, not in its content area, whose insets keep room for the ribbon
    // and buttons hidden above.
    Ui page = card.Card().Child("Page").Anchor(Ui::kCenter).Size(kPageWidth, height);
    return {&card, page};
}

// A rectangle of the page at the page's left edge, so that x 500 is its middle.
Ui AtLeft(Ui ui, float y, Vector2 size) {
    // Both anchors sit at the top left corner and the pivot in the middle, so the position is that
    // of the rectangle's centre, with y negative downwards. The title at y -110, 130 high, covers
    // 45 to 175 below the page's top.
    ui.Anchors({0, 1}, {0, 1}).Size(size.x, size.y);
    ui.Rect().SetPivot({0.5f, 0.5f});
    ui.Rect().SetAnchoredPosition({TutorialFlyIn::kRestX, y});
    return ui;
}

struct TapLayer {
    Button* button = nullptr;
    Ui exit;
};

// A tap anywhere on the dialog: a clear layer over everything else, which carries the exit line
// that says so, near the foot of the page.
TapLayer ScreenButton(GameObject& root, float pageHeight, const std::string& text) {
    Ui layer = Ui(root).Child("ScreenButton").Stretch();
    auto& catcher = layer.Fill("backdrop");
    // Alpha 0 lets the page show through, while the image still takes the taps for the button.
    catcher.color.a = 0;
    catcher.raycastTarget = true;
    auto& button = layer.Add<Button>();
    // Measured from the middle of the screen, where the page is centred too. For a page 1500 high
    // the offset is -750 + 80 = -670, which puts the line's centre 80 above the page's foot.
    Ui exit = layer.Child("ExitText").Anchor(Ui::kCenter).Size(900, 90).Offset(0, -pageHeight / 2 + 80);
    exit.Label(text, "BodyMuted", TextAnchor::MiddleCenter);
    return {&button, exit};
}

}  // namespace

void Popup_Tutorial::BuildTemplate(GameObject& root) {
    auto& dialog = root.AddComponent<Popup_Tutorial>();
    auto [card, page] = BuildPage(root, dialog, 1500);
    dialog.tutorialItemPrefab = CascadeTutorialItem::kTemplateKey;

    Ui title = AtLeft(page.Child("Title"), -110, {880, 130});
    auto& titleLabel = title.Label("", "Title", TextAnchor::MiddleCenter);
    dialog.titleTxt = WeakRef(&titleLabel);
    // The base dialog's title field points at this label as well, since the card's own title is
    // hidden.
    dialog.titleText = WeakRef(&titleLabel);
    dialog.titleTextRect = WeakRef(&title.Rect());

    // Starts 220 down, clear of the title that ends at 175, and stops 200 above the foot to leave
    // room for the exit line.
    Ui items = page.Child("ItemsContent").Stretch({0, 0, 220, 200});
    auto& layout = items.Add<VerticalLayoutGroup>();
    layout.spacing = Ui::Space("m");
    layout.padding = {20, 20, 0, 0};
    layout.childAlignment = TextAnchor::UpperCenter;
    // Rows share the width left by the padding, 1000 - 40 = 960. They take their height from their
    // content and aren't stretched to fill the space below.
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;
    dialog.itemsContent = WeakRef(&items.Object());
    dialog.itemsContentLayoutGroup = WeakRef(&layout);

    auto tap = ScreenButton(root, 1500, "");
    dialog.exitText = WeakRef(tap.exit.Object().GetComponent<Text>());
    dialog.exitTextRectTransform = WeakRef(&tap.exit.Rect());
    dialog.screenButton = WeakRef(tap.button);
}

// The hint's help: what the hint button does and what it costs, as one block under the title.
void Popup_TutorialHint::BuildTemplate(GameObject& root) {
    auto& dialog = root.AddComponent<Popup_TutorialHint>();
    auto [card, page] = BuildPage(root, dialog, 1200);

    // The title is part of this column, so only 40 is kept free at the top. The layout places it,
    // and AtLeft isn't needed.
    Ui items = page.Child("ItemsContent").Stretch({0, 0, 40, 200});
    auto& layout = items.Add<VerticalLayoutGroup>();
    layout.spacing = Ui::Space("l");
    layout.childAlignment = TextAnchor::UpperCenter;
    // The layout only positions its children; the sizes set below, 880 x 130 and 920 x 800, stay
    // as they are.
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    dialog.itemsContentLayoutGroup = WeakRef(&layout);

    Ui title = items.Child("Title").Size(880, 130);
    auto& titleLabel = title.Label("راهنمایی", "Title", TextAnchor::MiddleCenter);
    dialog.rtlTitleText = WeakRef(&titleLabel);
    dialog.titleText = WeakRef(&titleLabel);
    dialog.titleTextRect = WeakRef(&title.Rect());

    Ui block = items.Child("Content").Size(920, 800);
    block.Child("Background").Stretch().Frame("row");
    // Insets of 40 leave 840 x 720. The icon and three lines take 200 + 3 * 140 = 620, leaving 100
    // for the gaps.
    Ui column = block.Child("Column").Stretch({40, 40, 40, 40}).Column("m", {}, TextAnchor::UpperCenter);
    column.Child("Icon").Size(200, 200).Picture("UI/Icon_Hint");
    const char* lines[] = {
        "وقتی نوبت توست و نمی‌دانی کدام خط را بکشی، دکمه‌ی راهنما را بزن.",
        "بهترین خطِ این نوبت روی صفحه روشن می‌شود.",
        "هر راهنمایی چند سکه هزینه دارد.",
    };
    int n = 0;
    for (const char* line : lines) {
        auto& label = column.Child("Line" + std::to_string(++n)).Size(840, 140).Label(line, "Body", TextAnchor::MiddleCenter);
        label.wrap = true;
    }
    // The whole block flies in as one rectangle, with its icon and lines inside.
    dialog.tempRectTransform = WeakRef(&block.Rect());

    auto tap = ScreenButton(root, 1200, "برای بستن، هر جای صفحه را لمس کن");
    dialog.exitText = WeakRef(tap.exit.Object().GetComponent<Text>());
    dialog.exitTextRectTransform = WeakRef(&tap.exit.Rect());
    dialog.screenButton = WeakRef(tap.button);
}
