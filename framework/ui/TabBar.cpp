/*
 * Keeps a row of tabs of which one is selected. AddTab builds a tab and wires its button to
 * Select, which is the one place that changes the selection: it restyles all tabs, shows the
 * selected tab's page, hides the others' and has Arrange share out the width. A tab's index is its
 * place in `tabs`, and click handlers capture it, so the order must not change once tabs are
 * added.
 */
#include "framework/ui/TabBar.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

TabBar& TabBar::Build(Ui parent, std::string name, float height) {
    Ui ui = parent.Child(std::move(name)).StretchWidth(height, 0);
    ui.Frame("tabBar");
    auto& bar = ui.Add<TabBar>();
    Ui row = ui.Child("Tabs").Stretch({12, 12, 10, 10});
    row.Row(0, {}, TextAnchor::MiddleCenter);
    bar.tabsRow = WeakRef(&row.Object());
    return bar;
}

int TabBar::AddTab(std::string name, const std::string& iconKey, std::string text, GameObject* page) {
    const int index = static_cast<int>(tabs.size());
    Ui ui = Ui(*tabsRow.Get()).Child(std::move(name));
    Tab tab;
    tab.object = WeakRef(&ui.Object());
    Ui highlightUi = ui.Child("Highlight").Stretch({6, 6, 0, 0});
    tab.highlight = WeakRef(&highlightUi.Frame("tabSelected"));
    Ui iconUi = ui.Child("Icon").Anchor(Ui::kCenter).Size(104, 104).Offset(0, 24);
    iconUi.Picture(iconKey);
    tab.icon = WeakRef(&iconUi.Rect());
    Ui labelUi = ui.Child("Label").StretchWidth(52, 0).Offset(0, 14);
    tab.label = WeakRef(&labelUi.Label(std::move(text), "Tab", TextAnchor::MiddleCenter));
    tab.label->wrap = false;
    auto& dot = RedDot::Build(iconUi, 48);
    tab.redDot = WeakRef(&dot);
    // A tab may have no page; Select then changes only the tab's own look.
    tab.page = page ? WeakRef(page) : WeakRef<GameObject>();
    auto& button = ui.Add<Button>();
    // The highlight doubles as the tap area. Select makes it transparent on unselected tabs rather
    // than deactivating it, so they can still be tapped.
    button.targetGraphic = WeakRef<Graphic>(tab.highlight.Get());
    tab.highlight->raycastTarget = true;
    button.colors.pressedColor = Color::White();
    button.onClick.AddPersistentListener([self = WeakRef(this), index] {
        if (self) self->Select(index);
    });
    tabs.push_back(tab);
    Arrange();
    // The first tab added becomes selected and raises onTabChanged. Later ones reselect the
    // current tab, which raises no event but gives the new tab its unselected look and hides its
    // page.
    if (selected < 0) Select(index);
    else Select(selected);
    return index;
}

void TabBar::Arrange() {
    const float width = RectTransform::RectOf(tabsRow.Get()).width;
    const float height = RectTransform::RectOf(tabsRow.Get()).height;
    if (tabs.empty()) return;
    // The selected tab is wider, so its label has room.
    const float share = width / (static_cast<float>(tabs.size()) + 0.4f);
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (auto* object = tabs[i].object.Get()) {
            Ui(*object).Size(static_cast<int>(i) == selected ? share * 1.4f : share, height);
        }
    }
}

void TabBar::Select(int index) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    // Must be worked out before `selected` is overwritten, as it decides whether the event is
    // raised.
    const bool changed = index != selected;
    selected = index;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        auto& tab = tabs[i];
        if (auto* h = tab.highlight.Get()) h->color.a = on ? 1.0f : 0.0f;
        if (auto* icon = tab.icon.Get()) {
            icon->GetGameObject().SetLocalScale(on ? Vector3{1.18f, 1.18f, 1} : Vector3{0.92f, 0.92f, 1});
            icon->SetAnchoredPosition({0, on ? 40.0f : 22.0f});
        }
        if (auto* label = tab.label.Get()) {
            Ui::Theme().Apply(*label, on ? "TabSelected" : "Tab");
            // Only the selected tab shows its label; the others are icons alone.
            label->GetGameObject().SetActive(on);
        }
        if (auto* page = tab.page.Get()) page->SetActive(on);
    }
    Arrange();
    // Raised last, so listeners find the pages, styles and widths already settled.
    if (changed) onTabChanged.Invoke(index);
}

// An index outside the tabs is ignored, as in Select.
void TabBar::SetCount(int index, int count) {
    if (index < 0 || index >= static_cast<int>(tabs.size())) return;
    if (auto* dot = tabs[index].redDot.Get()) dot->SetCount(count);
}
