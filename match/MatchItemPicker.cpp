/*
 * Builds the dialogs from code and ties each button back to the picker. BuildTemplate prepares the
 * root, adds the concrete picker and hands it to BuildPicker; SetupOnlineGame later supplies the
 * two actions, so a tap then runs Pick, which sends the name and goes on to Close.
 */
#include "match/MatchItemPicker.h"

#include <utility>

#include "engine/GameObject.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

void MatchItemPicker::SetupOnlineGame(std::function<void(const std::string&)> pick, std::function<void()> close) {
    onPick = std::move(pick);
    onClose = std::move(close);
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void MatchItemPicker::Pick(const std::string& itemName) {
    if (onPick) onPick(itemName);
    Close();
}

void MatchItemPicker::Close() {
    // Moved out and cleared before the call, so a close action that ends up in Close again finds
    // nothing to run a second time.
    auto close = std::move(onClose);
    onClose = nullptr;
    if (close) close();
    Popup::Close();
}

void MatchItemPicker::BuildPicker(GameObject& root, MatchItemPicker& picker, const std::string& title,
                                  const std::vector<std::pair<std::string, std::string>>& items) {
    auto& card = detail::BuildDialogRoot(root, picker, {920, 560});
    if (auto* text = card.title.Get()) text->text = title;
    Ui row = card.Content().Child("Items").Stretch().Row("m", {}, TextAnchor::MiddleCenter);
    for (const auto& [name, label] : items) {
        auto& button = GameButton::Build(row, name, ButtonKind::Secondary, label, {360, 150});
        // The listener holds its own copy of the name and only a weak reference, so a tap after
        // the picker is gone does nothing.
        button.button->onClick.AddPersistentListener([self = WeakRef(&picker), name = name] {
            if (self) self->Pick(name);
        });
    }
}

void Popup_ChooseSticker::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    BuildPicker(root, root.AddComponent<Popup_ChooseSticker>(), "استیکر", {{"cosmetic_sticker_default", "سلام!"}});
}

void Popup_ChooseChat::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    BuildPicker(root, root.AddComponent<Popup_ChooseChat>(), "چت سریع", {{"cosmetic_chat_default", "بازی خوبی بود"}});
}
