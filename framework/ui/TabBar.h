#pragma once
// The bottom tab bar: tabs with an icon and a label, the selected one raised on its own
// highlight, each with a red dot for its count; selecting a tab shows its page and hides the
// others.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/UiEvent.h"
#include "framework/ui/RedDot.h"
#include "framework/ui/Ui.h"

class TabBar : public Component {
public:
    struct Tab {
        WeakRef<GameObject> object;
        WeakRef<Image> highlight;
        WeakRef<RectTransform> icon;
        WeakRef<Text> label;
        WeakRef<RedDot> redDot;
        WeakRef<GameObject> page;
    };

    UiEvent<int> onTabChanged;
    WeakRef<GameObject> tabsRow;  // editor-set

    static TabBar& Build(Ui parent, std::string name, float height = 210);

    // Adds a tab at the next place from the right; `page` may be empty.
    int AddTab(std::string name, const std::string& iconKey, std::string label, GameObject* page = nullptr);
    void Select(int index);
    void SetCount(int index, int count);
    [[nodiscard]] int Selected() const { return selected; }
    [[nodiscard]] const std::vector<Tab>& Tabs() const { return tabs; }

private:
    void Arrange();
    std::vector<Tab> tabs;
    int selected = -1;
};
