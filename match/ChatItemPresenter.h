#pragma once
// An entry of the quick-chat picker: the phrase's picture.
#include "match/CosmeticItemPresenter.h"

namespace PopupChooseChat {

class ChatItemPresenter final : public CosmeticItemPresenter {
public:
    WeakRef<Image> chatImage;  // editor-set

protected:
    [[nodiscard]] Task<void> ShowPicture(std::string itemName) override;
};

}  // namespace PopupChooseChat
