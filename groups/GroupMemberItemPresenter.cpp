/*
 * Shows a member's record on the widgets of one inspector row. Setup stores the record in `data`
 * and writes it out from there, and the tap listener reads the same `data` when the row is
 * pressed. An unset widget reference is skipped, so the rest of the row still fills.
 */
#include "groups/GroupMemberItemPresenter.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"

namespace {

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

// A null sprite leaves the image's present picture, so a row set up again without one keeps the
// earlier picture.
void SetSprite(const WeakRef<Image>& image, std::shared_ptr<const Sprite> sprite) {
    if (auto* i = image.Get(); i && sprite) i->sprite = std::move(sprite);
}

}  // namespace

// In debug builds, checks the editor fields by name; a widget field added to the class needs its
// own entry here.
void GroupMemberItemPresenter::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"itemBackgroundImage", itemBackgroundImage.Get() != nullptr},
                                     {"itemButton", itemButton.Get() != nullptr},
                                     {"itemNumberText", itemNumberText.Get() != nullptr},
                                     {"itemNumberBackgroundImage", itemNumberBackgroundImage.Get() != nullptr},
                                     {"avatarImage", avatarImage.Get() != nullptr},
                                     {"frameImage", frameImage.Get() != nullptr},
                                     {"nameText", nameText.Get() != nullptr},
                                     {"onlineStatusImage", onlineStatusImage.Get() != nullptr},
                                     {"roleText", roleText.Get() != nullptr},
                                     {"coinText", coinText.Get() != nullptr}});
#endif
}

void GroupMemberItemPresenter::Setup(GroupMemberItemData itemData) {
    // Must come first: everything below reads `data`, and the argument is moved from after this
    // line.
    data = std::move(itemData);
    if (auto* background = itemBackgroundImage.Get()) {
        if (data.itemBackgroundSprite) background->sprite = data.itemBackgroundSprite;
        // Set even without a new sprite, so the tint belongs to the current record.
        background->color = data.itemBackgroundSpriteColor;
    }
    if (auto* button = itemButton.Get()) {
        button->onClick.RemoveAllListeners();
        // The row is held weakly, so a press that arrives after it is gone does nothing. Id and
        // action are looked up at press time, not captured.
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self && self->data.onItemClick) self->data.onItemClick(self->data.userID);
        });
    }
    SetText(itemNumberText, GameExtensions::ToFixFarsi(std::to_string(data.number)));
    SetSprite(itemNumberBackgroundImage, data.numberBackgroundSprite);
    SetSprite(avatarImage, data.avatarSprite);
    SetSprite(frameImage, data.frameSprite);
    SetText(nameText, GameExtensions::ToFixFarsi(data.name));
    SetText(roleText, GameExtensions::ToFixFarsi(GameExtensions::ToStringFarsi(data.memberStatus)));
    if (auto* role = roleText.Get()) role->color = data.roleColor;
    SetText(coinText, GameExtensions::ToFixFarsi(data.coinCount));
    // Without a loader the presence picture stays as it was. Only two states are shown here: Menu
    // for online and Offline for the rest.
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        SetSprite(onlineStatusImage, loader->GetFriendStatusSprite_UiIcon(data.onlineStatus ? FriendStatus::Menu : FriendStatus::Offline));
    }
}
