#pragma once
// The preview of one cosmetic of any of the nine kinds: the kind's data asset loaded by the
// cosmetic's name, the one group of pictures that suits the kind shown, and the cosmetic's
// Persian full name handed back for the caller's title. A grid card, a reward of the match
// result screen and the buy dialog each hold one.
#include <memory>
#include <string>
#include <vector>

#include "economy/InventoryContentOrigin.h"
#include "engine/WeakRef.h"
#include "framework/cosmetics/CosmeticPreview.h"

class CosmeticLoader;
class Image;

class InventoryContentController final : public CosmeticPreview {
public:
    using InventoryContentOrigin = ::InventoryContentOrigin;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    // Editor-set: one group a kind and its pictures.
    WeakRef<GameObject> avatarContent;
    WeakRef<Image> avatarImage;
    WeakRef<GameObject> frameContent;
    WeakRef<Image> frameImage;
    WeakRef<GameObject> bannerContent;
    WeakRef<Image> bannerImage;
    WeakRef<GameObject> logoContent;
    WeakRef<Image> logoImage;
    WeakRef<GameObject> badgeContent;
    std::vector<WeakRef<Image>> badgeImageList;  // one a seat
    WeakRef<GameObject> lineContent;
    std::vector<WeakRef<Image>> lineImageList;  // one a seat
    WeakRef<GameObject> boardContent;
    WeakRef<Image> gameBackgroundImage;
    WeakRef<Image> boardImage;
    WeakRef<Image> dotImage;
    WeakRef<GameObject> stickerContent;
    WeakRef<Image> stickerImage;  // the still picture, hidden while the pack's animated copy shows
    WeakRef<GameObject> chatContent;
    WeakRef<Image> chatImage;

    InventoryContentOrigin origin = InventoryContentOrigin::CosmeticItemPresenter;

    [[nodiscard]] Task<std::string> SetupUi(std::shared_ptr<const InventoryItem> item,
                                            InventoryContentOrigin from) override;

    // Places a copy of the sticker pack's animated template (`prefab`) in the sticker group.
    void ShowSticker(const std::string& prefab, const std::string& itemName);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void HideAll();

    WeakRef<GameObject> stickerCopy;  // the animated sticker placed by the last call
};
