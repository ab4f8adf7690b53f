#pragma once
// The economy's cosmetic editor as the screens below the economy folder open it: by its
// catalogue key, then set up on the tab of one cosmetic kind. The dialog itself
// (Popup_InspectCosmetic) lives with the economy; until its template is registered, openers
// keep their edit buttons locked (CosmeticEditorIsAvailable).
#include "economy/InventoryItemType.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/Popup.h"

class InspectCosmeticDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_InspectCosmetic";

    // Opens on the tab of `kind` (Avatar, Frame, Banner, Logo, Badge, Line or Board).
    virtual void Setup(InventoryItemType kind) = 0;
};

[[nodiscard]] inline bool CosmeticEditorIsAvailable() {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue && catalogue->HasTemplate(InspectCosmeticDialog::kTemplateKey);
}
