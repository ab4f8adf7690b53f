/*
 * Keeps one tab shown at a time: a switch restyles the old and new tab heads, swaps their bodies
 * and then tells the listener.
 */
#include "progression/TripleTabManager.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"

// Starts on the last tab, index 2 of three. Without tabs the index is -1, which SwitchTab refuses.
void TripleTabManager::OnEnabled() { SwitchTabs(static_cast<int32_t>(tabObjects.size()) - 1); }

void TripleTabManager::SwitchTabs(int32_t index) {
    // The sound comes before the comparison, so pressing the tab already shown is still heard.
    PlayDialogSound("BUTTON");
    if (index != _currentIndex) SwitchTab(index);
}

void TripleTabManager::SwitchTab(int32_t index) {
    const auto count = static_cast<int32_t>(tabObjects.size());
    // The editor's lists are one per tab; an index past them is no tab.
    if (index < 0 || index >= count || tripleTabManagerUiList.size() < tabObjects.size() ||
        onConfigs.size() < tabObjects.size() || offConfigs.size() < tabObjects.size()) {
        return;
    }
    // A negative current index means no tab has been shown yet, so there is none to switch off.
    if (_currentIndex >= 0) {
        SetConfig(tripleTabManagerUiList[_currentIndex], offConfigs[_currentIndex]);
        if (auto* body = tabObjects[_currentIndex].Get()) body->SetActive(false);
    }
    SetConfig(tripleTabManagerUiList[index], onConfigs[index]);
    if (auto* body = tabObjects[index].Get()) body->SetActive(true);
    const int32_t previous = _currentIndex;
    _currentIndex = index;
    // Called last: the listener may switch again or close the screen.
    if (OnTabSwitched) {
        // A copy is called because the listener may replace OnTabSwitched or destroy this object
        // while running; no member is touched afterwards.
        auto listener = OnTabSwitched;
        listener(previous, index);
    }
}

void TripleTabManager::SetConfig(const TripleTabManagerUi& ui, const TripleTabManagerConfig& config) {
    if (auto* image = ui.backgroundImage.Get()) image->sprite = config.backgroundSprite;
    if (auto* text = ui.text.Get()) text->color = config.textColor;
    if (auto* outline = ui.outline.Get()) outline->effect.color = config.outlineTextColor;
    if (auto* shadow = ui.shadow.Get()) shadow->color = config.shadowTextColor;
}
