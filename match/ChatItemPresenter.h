#pragma once
// An entry of the quick-chat picker: the phrase's picture.
#include "match/PickerItemPresenter.h"

namespace PopupChooseChat {

class ChatItemPresenter final : public PickerItemPresenter {
public:
    WeakRef<Image> chatImage;  // editor-set

protected:
    [[nodiscard]] Task<void> ShowPicture(std::string itemName) override;
};

}  // namespace PopupChooseChat
