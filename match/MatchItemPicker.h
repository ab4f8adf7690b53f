#pragma once
// The in-match pickers of stickers and quick-chat phrases, in their simple form: a dialog with
// one button per item of the build; a tap sends the item's name and closes, and every close runs
// the screen's close action (which gives the board its input back).
#include <functional>
#include <string>
#include <vector>

#include "framework/Popup.h"

class MatchItemPicker : public Popup {
public:
    std::function<void(const std::string&)> onPick;
    std::function<void()> onClose;

    void SetupOnlineGame(std::function<void(const std::string&)> pick, std::function<void()> close);
    void Pick(const std::string& itemName);
    void Close() override;

protected:
    // The dialog with a button for each item; `title` on the ribbon.
    static void BuildPicker(GameObject& root, MatchItemPicker& picker, const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& items);
};

class Popup_ChooseSticker final : public MatchItemPicker {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseSticker";
    static void BuildTemplate(GameObject& root);
};

class Popup_ChooseChat final : public MatchItemPicker {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseChat";
    static void BuildTemplate(GameObject& root);
};
