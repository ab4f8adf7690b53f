#pragma once
// The leaderboard's bar of three tabs: each tab has a selected and an unselected look (its face
// picture and its label's colour, outline and shadow) and a body that only the selected tab shows.
// The bar selects its last tab when it becomes active; OnTabSwitched hears every switch.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameObject;
class Image;
class Sprite;
class Text;

struct TripleTabManagerConfig {
    std::shared_ptr<const Sprite> backgroundSprite;
    Color textColor;
    Color outlineTextColor;
    Color shadowTextColor;
};

struct TripleTabManagerUi {
    WeakRef<Image> backgroundImage;
    WeakRef<Text> text;
    WeakRef<Text> outline;  // the label whose outline takes the colour
    WeakRef<Text> shadow;   // the label's drop shadow, a copy drawn below it
};

class TripleTabManager : public Component {
public:
    // Editor-set: one entry per tab.
    std::vector<TripleTabManagerConfig> onConfigs;
    std::vector<TripleTabManagerConfig> offConfigs;
    std::vector<TripleTabManagerUi> tripleTabManagerUiList;
    std::vector<WeakRef<GameObject>> tabObjects;

    int32_t _currentIndex = -1;
    // (previous index, new index); none when nobody listens.
    std::function<void(int32_t, int32_t)> OnTabSwitched;

    // A tab button's tap: plays the sound, then switches when the tab is not the one shown.
    void SwitchTabs(int32_t index);
    void SwitchTab(int32_t index);
    static void SetConfig(const TripleTabManagerUi& ui, const TripleTabManagerConfig& config);

protected:
    void OnEnabled() override;
};
