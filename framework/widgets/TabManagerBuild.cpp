// The layouts of the three tab bar styles on the widget kit: the main menu bar (icon over label,
// the selected tab raised on its highlight), the embedded segmented bar (labels on pill faces)
// and the second menu style (icons only, the selected tab's label shown under its icon).
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "framework/widgets/TabManager.h"

namespace {

// An empty key or a missing catalogue gives null, which callers store as a tab without that
// sprite.
std::shared_ptr<const Sprite> Load(const std::string& key) {
    if (key.empty()) return nullptr;
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// What differs between the styles in pictures and text: the bar's frame, the two tab faces and the
// label's text style.
struct StyleLook {
    const char* frame;
    const char* normalKey;
    const char* selectedKey;
    const char* labelStyle;
};

// The second menu style names one picture for both faces, as its unselected face is hidden by a
// clear colour and not by another sprite. The default covers the main menu style.
StyleLook LookOf(TabType style) {
    switch (style) {
        case TabType::EmbededTab: return {"", "UI/Button_Secondary", "UI/Button_Primary", "Button"};
        case TabType::MenuTabV2: return {"tabBar", "UI/Tab_Selected", "UI/Tab_Selected", "TabSelected"};
        default: return {"tabBar", "UI/Row", "UI/Tab_Selected", "TabSelected"};
    }
}

}  // namespace

// Builds the bar in two passes: the first makes each tab's objects and appends them to the bar's
// lists in tab order, the second puts every tab into the pose that Switch gives an unselected one.
// Indices into backgrounds, labels, icon objects, text objects and pages therefore agree, and each
// tab must add exactly one entry to each of these lists.
TabManager& TabManager::Build(Ui parent, std::string name, TabType style, const std::vector<TabEntry>& tabs,
                              float height, std::function<void(int)> onTap) {
    const bool embedded = style == TabType::EmbededTab;
    Ui ui = parent.Child(std::move(name)).StretchWidth(height, 0);
    const auto look = LookOf(style);
    // An empty frame name, as the embedded style has, means no frame.
    if (*look.frame) ui.Frame(look.frame);
    Ui row = ui.Child("Tabs").Stretch(embedded ? RectOffset{0, 0, 0, 0} : RectOffset{14, 14, 10, 10});
    row.Row(embedded ? 12.0f : 0.0f, {}, TextAnchor::MiddleCenter);
    // Read after the row was stretched, so the insets are already taken off the width that the
    // tabs share.
    const float width = RectTransform::RectOf(&row.Object()).width;
    const float rowHeight = RectTransform::RectOf(&row.Object()).height;
    // At least one, so that an empty tab list does not divide by zero.
    const float count = static_cast<float>(tabs.size() ? tabs.size() : 1);
    // The 12 is the row's spacing and must match it. Three embedded tabs in a width of 624 get
    // (624 - 24) / 3 = 200 each; five menu tabs in 1000 get 200 with no gaps.
    const float tabWidth = embedded ? (width - 12 * (count - 1)) / count : width / count;

    auto& bar = ui.Add<TabManager>();
    bar.type = style;
    bar.normalBackground = Load(look.normalKey);
    bar.selectedBackground = Load(look.selectedKey);
    bar.normalTextColor = Ui::Theme().Colour(embedded ? "textDark" : "textMuted");
    bar.selectedTextColor = Ui::Theme().Colour(embedded ? "text" : "text");
    if (style == TabType::MenuTab) {
        // These poses replace the field defaults of TabManager. They must be set before the second
        // pass below, which reads the off values to place the tabs.
        bar.iconOnY = 34, bar.iconOffY = 20, bar.iconOnScale = {1.15f, 1.15f}, bar.iconOffScale = {0.9f, 0.9f};
        bar.textOnY = -62, bar.textOffY = -66;
    } else if (style == TabType::MenuTabV2) {
        bar.iconOnY = 30, bar.iconOffY = 0, bar.iconOnScale = {1.2f, 1.2f}, bar.iconOffScale = {1, 1};
        bar.textOnY = -64, bar.textOffY = -100;
        bar.haveDarkMode = true;
    }
    // Weak, because the click listeners hold it and may outlive the bar.
    auto self = WeakRef(&bar);
    for (size_t i = 0; i < tabs.size(); ++i) {
        const auto& entry = tabs[i];
        const int index = static_cast<int>(i);
        Ui tab = row.Child(entry.name).Size(tabWidth, rowHeight);
        Ui background = tab.Child("Background").Stretch(embedded ? RectOffset{} : RectOffset{6, 6, 0, 0});
        auto& backgroundImage = background.Sliced(look.normalKey);
        backgroundImage.raycastTarget = true;
        bar.backgroundImages.push_back(WeakRef(&backgroundImage));

        // Made for a tab without a picture too, since Switch stops at a menu tab that has no icon
        // object.
        Ui icon = tab.Child("Icon").Anchor(Ui::kCenter).Size(104, 104);
        if (!entry.iconKey.empty()) {
            auto& iconImage = icon.Picture(entry.iconKey);
            bar.iconImages.push_back(WeakRef(&iconImage));
            bar.lightIconSprites.push_back(iconImage.sprite);
            // Without a darker picture both modes share the light sprite, so the icon's picture
            // stays the same when the tab is left.
            bar.darkIconSprites.push_back(entry.darkIconKey.empty() ? iconImage.sprite : Load(entry.darkIconKey));
        }
        bar.iconImageObjects.push_back(WeakRef(&icon.Object()));
        // Embedded tabs show labels only, so their icon object exists but stays inactive.
        icon.Object().SetActive(!embedded && !entry.iconKey.empty());

        Ui label = tab.Child("Label").Anchor(Ui::kCenter).Size(tabWidth - 12, 56);
        auto& text = label.Label(entry.label, look.labelStyle, TextAnchor::MiddleCenter);
        text.wrap = false;
        bar.itemTextList.push_back(WeakRef(&text));
        bar.textObjects.push_back(WeakRef(&label.Object()));

        // A tab given no page gets an empty child in its place. Switch would otherwise stop at the
        // missing page and never store the new index.
        bar.tabObjects.push_back(entry.page ? WeakRef(entry.page) : WeakRef(&tab.Child("Page").Object()));

        auto& button = tab.Add<Button>();
        // The button's own tint works on the tab's face, so a press darkens the background and not
        // the icon or label.
        button.targetGraphic = WeakRef<Graphic>(&backgroundImage);
        button.colors.pressedColor = Color(0.92f, 0.92f, 0.92f, 1);
        // A given onTap replaces the switch and is not called in addition to it, so such a caller
        // has to call SwitchTabs itself for the bar to change. The index is captured by value, one
        // per tab.
        button.onClick.AddPersistentListener([self, index, onTap] {
            if (onTap) onTap(index);
            else if (self) self->SwitchTabs(index);
        });
    }
    // Every tab starts unselected; the first showing of the bar selects the current one.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (auto* image = bar.backgroundImages[i].Get()) {
            // Sprite and colour match what Switch leaves on an old tab: grey for embedded, clear
            // for the second menu style, white for the main one.
            image->sprite = bar.normalBackground;
            image->color = embedded ? Color(0.6313726f, 0.6313726f, 0.6313726f, 1)
                           : style == TabType::MenuTabV2 ? Color(1, 1, 1, 0)
                                                         : Color::White();
        }
        if (auto* text = bar.itemTextList[i].Get()) text->color = bar.normalTextColor;
        if (auto* icon = bar.iconImageObjects[i].Get()) {
            // Placed directly, without a tween, so the bar does not animate into its resting pose.
            if (auto* rect = icon->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, bar.iconOffY});
            icon->SetLocalScale({bar.iconOffScale.x, bar.iconOffScale.y, 1});
        }
        if (auto* text = bar.textObjects[i].Get()) {
            // Embedded labels sit in the middle of their face, and Switch never moves them from
            // there.
            if (auto* rect = text->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, embedded ? 0 : bar.textOffY});
            // Switch turns the label on again when its tab is selected.
            if (style == TabType::MenuTabV2) text->SetActive(false);
        }
        // The current tab's page stays, as the first showing of the bar selects it again.
        if (auto* page = bar.tabObjects[i].Get()) page->SetActive(static_cast<int>(i) == bar._currentIndex);
    }
    return bar;
}
