#pragma once
// The tab bar several screens share: one background, label, icon and page per tab, in one of
// three styles. The main screen's five tabs use it, and so do the inventory's sub-tabs and the
// notification inbox. Selecting a tab styles the old one as unselected first and then the new
// one as selected, so re-selecting the current tab (which happens every time the bar is shown)
// leaves it selected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Sprite.h"
#include "framework/ui/Ui.h"

enum class TabType { None = 0, MenuTab = 1, EmbededTab = 2, MenuTabV2 = 3 };

class TabManager : public Component {
public:
    static constexpr double kSwitchSeconds = 0.2;

    int _currentIndex = 2;
    std::shared_ptr<const Sprite> normalBackground;
    std::shared_ptr<const Sprite> selectedBackground;
    Color normalTextColor = Color::White();
    Color selectedTextColor = Color::White();
    std::vector<WeakRef<Image>> backgroundImages;
    std::vector<WeakRef<Text>> itemTextList;  // may be empty: labels keep their colour
    std::vector<WeakRef<GameObject>> iconImageObjects;
    std::vector<WeakRef<GameObject>> textObjects;
    std::vector<WeakRef<GameObject>> tabObjects;
    float iconOnY = 80, iconOffY = 0;
    Vector2 iconOnScale{1.25f, 1.25f}, iconOffScale{1, 1};
    float textOnY = -35, textOffY = -100;
    bool haveDarkMode = false;
    std::vector<WeakRef<Image>> iconImages;
    std::vector<std::shared_ptr<const Sprite>> lightIconSprites;
    std::vector<std::shared_ptr<const Sprite>> darkIconSprites;
    TabType type = TabType::None;
    // Raised after every switch with (old index, new index).
    std::function<void(int, int)> OnTabSwitched;

    void SwitchTabs(int index);
    [[nodiscard]] int CurrentIndex() const { return _currentIndex; }

    // One tab as a layout gives it: its button's name, icon picture (and the darker one of a
    // dark-mode bar), label and page.
    struct TabEntry {
        std::string name;
        std::string iconKey;
        std::string label;
        GameObject* page = nullptr;
        std::string darkIconKey;
    };
    // A bar of `style` across `parent`'s width, `height` tall at its bottom, tabs from the
    // right; each tab's button calls `onTap` with its index (SwitchTabs when none is given).
    static TabManager& Build(Ui parent, std::string name, TabType style, const std::vector<TabEntry>& tabs,
                             float height, std::function<void(int)> onTap = {});

protected:
    void OnEnabled() override;

private:
    void Switch(int from, int to);
    bool Recolour(int index, const Color& colour);
};
