#pragma once
// What the sticker and quick-chat pickers share: the cosmetics of one set from the catalogue, an
// entry each (owned ones open, the others locked), a tap on an owned entry that hands its name
// to the caller and closes, and a tap on a locked one that leads to its purchase: the buy dialog
// when the wallet holds the price, else a pack of that currency (in a game) or the shop.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "economy/InventoryItem.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "match/PickerItemPresenter.h"

class CosmeticLoader;
class NakamaManager;

class CosmeticPicker : public Popup {
public:
    std::function<void()> OnClose;

    void Close() override;

protected:
    struct Kind {
        const char* itemSet;  // the catalogue's set of the picker's cosmetics
        bool (CosmeticLoader::*included)(const std::string&) const;
    };

    explicit CosmeticPicker(Kind kind) : kind(kind) {}
    void OnCreated() override;

    // The set-up that both pickers' callers run: keeps the actions, pops the dialog up and
    // builds the entries one after another, owned by the dialog (the callers do not wait).
    void Open(std::function<void(const std::string&)> onSelected, std::function<void()> onClose);
    [[nodiscard]] Task<void> InitItems();
    void OnItemButton(const std::shared_ptr<InventoryItem>& inventoryItem);

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    // Editor-set.
    WeakRef<GameObject> itemParent;
    std::string itemPrefab;  // the catalogue key of one entry
    std::map<std::string, WeakRef<PickerItemPresenter>> itemPresenterDictionary;
    std::function<void(const std::string&)> OnSelected;

private:
    void OfferMore(int32_t amount, CurrencyType currency);
    Kind kind;
};
