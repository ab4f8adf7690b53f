#pragma once
// The sticker picker of the match, the direct chat and the group chat: the catalogue's stickers
// as still pictures, owned ones sent at a tap, locked ones bought.
#include "match/CosmeticPicker.h"

class AssetCatalogue;
class RectTransform;
class Transform;

class Popup_ChooseSticker final : public CosmeticPicker {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseSticker";
    static constexpr const char* kItemTemplateKey = "StickerItem";

    Popup_ChooseSticker();

    WeakRef<GameObject>& stickerParent = itemParent;
    std::string& stickerPrefab = itemPrefab;
    std::map<std::string, WeakRef<PickerItemPresenter>>& stickerItemPresenterDictionary = itemPresenterDictionary;
    std::function<void(const std::string&)>& OnStickerSelected = OnSelected;
    WeakRef<RectTransform> basePopupRectTransform;  // editor-set: the dialog's panel

    // `onSticker` gets the chosen sticker's item name; `onClose` runs once when the dialog closes.
    // The caller's sticker button (`targetTransform`) is not needed: the panel stays where the
    // template puts it.
    void SetupOnlineGame(std::function<void(const std::string&)> onSticker, std::function<void()> onClose,
                               GameObject* targetTransform = nullptr) {
        (void)targetTransform;
        Open(std::move(onSticker), std::move(onClose));
    }
    void SetupDirectChat(std::function<void(const std::string&)> onSticker, std::function<void()> onClose,
                               GameObject* targetTransform = nullptr) {
        SetupOnlineGame(std::move(onSticker), std::move(onClose), targetTransform);
    }
    void OnStickerItemButton(const std::shared_ptr<InventoryItem>& inventoryItem) { OnItemButton(inventoryItem); }

    static void BuildTemplate(GameObject& root);
    static void BuildItemTemplate(GameObject& root);

protected:
    void OnCreated() override;
};

// The templates of the stickers that the build carries beyond the default pack.
void RegisterStickerTemplates(AssetCatalogue& catalogue);
