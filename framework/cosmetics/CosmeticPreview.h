#pragma once
// The economy's preview of one cosmetic as the screens below the economy folder hold it: a child
// built from the catalogue's template under kTemplateKey (InstantiateWidget), then set up with
// an item. The preview itself (InventoryContentController) lives with the economy.
#include <memory>
#include <string>

#include "economy/InventoryContentOrigin.h"
#include "economy/InventoryItem.h"
#include "engine/Component.h"
#include "engine/Task.h"

class CosmeticPreview : public Component {
public:
    static constexpr const char* kTemplateKey = "InventoryContentController";

    // Shows the item in its kind's look and returns its Persian full name ("None" for the kind
    // None, "" for an unknown kind). Ends with an error when the kind's data cannot be loaded.
    [[nodiscard]] virtual Task<std::string> SetupUi(std::shared_ptr<const InventoryItem> item,
                                                    InventoryContentOrigin origin) = 0;
};
