#pragma once
// An entry of the sticker picker: a still copy of the animated sticker.
#include "match/PickerItemPresenter.h"

namespace PopupChooseSticker {

class StickerItemPresenter final : public PickerItemPresenter {
public:
    WeakRef<GameObject> parent;  // editor-set: where the sticker's copy goes

protected:
    [[nodiscard]] Task<void> ShowPicture(std::string itemName) override;
};

}  // namespace PopupChooseSticker
