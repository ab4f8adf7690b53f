/*
 * Runs the switching of a tab bar over parallel lists in which one index stands for one tab.
 * SwitchTabs plays the sound and passes the remembered index and the new one to Switch, which
 * restyles both tabs, toggles their pages, raises OnTabSwitched and then stores the new index.
 * Enabling the bar takes the same path with the current index for both.
 */
#include "framework/widgets/TabManager.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "framework/audio/DialogSound.h"

namespace {

// The grey of an unselected embedded tab, and of a dark-mode icon on the second menu style.
constexpr Color kEmbeddedNormal{0.6313726f, 0.6313726f, 0.6313726f, 1};
constexpr Color kDarkIcon{0.7647059f, 0.7647059f, 0.7647059f, 1};
// White with no alpha: the second menu style hides an unselected background by colour and keeps
// its sprite.
constexpr Color kClear{1, 1, 1, 0};

// A negative index, one past the end and a reference whose object is gone all give null, so
// callers need a single test.
template <typename T>
T* At(const std::vector<WeakRef<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

// For the sprite lists, whose entries are not weak references; it checks the index only, and an
// entry in range may still be null.
template <typename T>
bool Has(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Zero seconds places the node at once and keeps its x; otherwise a tween moves the y axis alone.
void MoveY(GameObject& node, float y, double seconds) {
    if (auto* rect = node.GetComponent<RectTransform>()) {
        if (seconds <= 0) {
            auto p = rect->AnchoredPosition();
            rect->SetAnchoredPosition({p.x, y});
        } else {
            Tween::AnchoredMoveAxis(*rect, Axis::Y, y, seconds);
        }
    }
}

void ScaleTo(GameObject& node, Vector2 scale) { Tween::Scale(node, Vector3{scale.x, scale.y, 0}, TabManager::kSwitchSeconds); }

}  // namespace

// Old and new index are equal here, so the current page is switched off and on again and
// OnTabSwitched gets the same number twice.
void TabManager::OnEnabled() { SwitchTabs(_currentIndex); }

void TabManager::SwitchTabs(int index) {
    PlayDialogSound("BUTTON");
    const int from = _currentIndex;
    // A bar whose style is not set yet has nothing to restyle, though the sound has played by now.
    if (type == TabType::None) return;
    Switch(from, index);
}

// One switch of any style, step by step: the old tab styled as unselected, then the new one as
// selected. It ends at the first tab that the layout gives no entry for.
void TabManager::Switch(int from, int to) {
    const bool embedded = type == TabType::EmbededTab;
    const bool second = type == TabType::MenuTabV2;
    auto* oldBackground = At(backgroundImages, from);
    if (!oldBackground) return;
    if (second) {
        oldBackground->color = kClear;
    } else {
        oldBackground->sprite = normalBackground;
        if (embedded) oldBackground->color = kEmbeddedNormal;
    }
    if (!Recolour(from, normalTextColor)) return;
    auto* oldPage = At(tabObjects, from);
    if (!oldPage) return;
    oldPage->SetActive(false);
    // Embedded tabs have no raised pose, so their icons and labels are neither moved nor scaled.
    if (!embedded) {
        auto* oldIcon = At(iconImageObjects, from);
        auto* oldText = At(textObjects, from);
        if (!oldIcon || !oldText) return;
        MoveY(*oldIcon, iconOffY, kSwitchSeconds);
        ScaleTo(*oldIcon, iconOffScale);
        // The second menu style hides the label in the same step, so a slide would not be seen and
        // the position is set at once.
        MoveY(*oldText, textOffY, second ? 0 : kSwitchSeconds);
        if (second) oldText->SetActive(false);
    }

    auto* newBackground = At(backgroundImages, to);
    if (!newBackground) return;
    newBackground->sprite = selectedBackground;
    // White undoes the grey or the clear colour that the unselected look put on this background.
    newBackground->color = Color::White();
    if (!Recolour(to, selectedTextColor)) return;
    auto* newPage = At(tabObjects, to);
    if (!newPage) return;
    newPage->SetActive(true);
    if (!embedded) {
        auto* newIcon = At(iconImageObjects, to);
        auto* newText = At(textObjects, to);
        if (!newIcon || !newText) return;
        MoveY(*newIcon, iconOnY, kSwitchSeconds);
        ScaleTo(*newIcon, iconOnScale);
        MoveY(*newText, textOnY, second ? 0 : kSwitchSeconds);
        if (second) newText->SetActive(true);
        if (haveDarkMode) {
            auto* oldImage = At(iconImages, from);
            auto* newImage = At(iconImages, to);
            if (!oldImage || !newImage || !Has(darkIconSprites, from) || !Has(lightIconSprites, to)) return;
            // The old icon is set first and the new one after it, so when both are the same tab
            // the light sprite and white stay.
            oldImage->sprite = darkIconSprites[static_cast<size_t>(from)];
            newImage->sprite = lightIconSprites[static_cast<size_t>(to)];
            if (second) {
                oldImage->color = kDarkIcon;
                newImage->color = Color::White();
            }
        }
    }
    // The callback runs before the index is stored, so CurrentIndex() still gives the old tab
    // inside it.
    if (OnTabSwitched) OnTabSwitched(from, to);
    _currentIndex = to;
}

// An empty label list leaves the labels' colours alone.
bool TabManager::Recolour(int index, const Color& colour) {
    // Returning true lets the switch go on; false, for a list that lacks this tab, ends it.
    if (itemTextList.empty()) return true;
    auto* label = At(itemTextList, index);
    if (!label) return false;
    label->color = colour;
    return true;
}
