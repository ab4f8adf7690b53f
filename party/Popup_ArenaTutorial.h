#pragma once
// The arena tutorial: pages about the arenas that the player swipes through, opened by an arena
// card's tutorial button and by the first-time prompt. Its opening, each page seen and its
// closing are reported with the player's level.
#include <functional>
#include <memory>
#include <string>

#include "engine/WeakRef.h"
#include "framework/tutorials/TutorialScreens.h"

class BIManager;
class GameButton;
class HorizontalPageScroller;
class NakamaManager;

class Popup_ArenaTutorial : public ArenaTutorialDialog {
public:
    Popup_ArenaTutorial();

    // Editor-set.
    WeakRef<HorizontalPageScroller> scroll;
    WeakRef<GameButton> nextButton;      // the next page, and on the last page the way out
    WeakRef<GameButton> previousButton;
    std::vector<WeakRef<GameObject>> pageDots;  // the selected page's dot is lit

    std::function<void()> onCloseAction;

    void Setup(std::function<void()> onClose) override;
    void Close() override;
    // The page buttons' sound; they turn the page themselves.
    void OnButtonClick();
    void OnPageChanged(int32_t index);
    void OnNextButton();
    void OnPreviousButton();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] std::string Level() const;
    void ShowPage(int32_t index);

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;
};
