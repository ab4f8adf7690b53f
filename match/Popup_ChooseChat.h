#pragma once
// The quick-chat picker: the catalogue's phrases, owned ones sent at a tap, locked ones bought.
#include "match/CosmeticPicker.h"

class Popup_ChooseChat final : public CosmeticPicker {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseChat";
    static constexpr const char* kItemTemplateKey = "ChatItem";

    Popup_ChooseChat();

    WeakRef<GameObject>& chatParent = itemParent;
    std::string& chatPrefab = itemPrefab;
    std::map<std::string, WeakRef<PickerItemPresenter>>& chatItemPresenterDictionary = itemPresenterDictionary;
    std::function<void(const std::string&)>& OnChatSelected = OnSelected;

    // `onChat` gets the chosen phrase's item name; `onClose` runs once when the dialog closes.
    void SetupOnlineGame(std::function<void(const std::string&)> onChat, std::function<void()> onClose) {
        Open(std::move(onChat), std::move(onClose));
    }
    void OnChatItemButton(const std::shared_ptr<InventoryItem>& inventoryItem) { OnItemButton(inventoryItem); }

    static void BuildTemplate(GameObject& root);
    static void BuildItemTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
