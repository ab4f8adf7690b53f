#pragma once
// An item of the reward reveal's final grid: the reward's picture with its amount or the
// cosmetic's short name.
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "server/VirtualCurrency.h"

class AssetLoader;
class CosmeticLoader;
class Image;
class Text;

class RewardItemPresenters : public Component {
public:
    static constexpr const char* kTemplateKey = "RewardGridItem";

    // Editor-set.
    WeakRef<Image> background;
    WeakRef<Text> packageNameText;
    WeakRef<Text> amount;
    WeakRef<GameObject> itemBlock;
    WeakRef<Image> iconImage;
    std::array<WeakRef<Image>, 4> badgsListImage;
    WeakRef<GameObject> contentBadgs;
    std::array<WeakRef<Image>, 4> lineListImage;
    WeakRef<GameObject> lineRow;
    WeakRef<GameObject> avatarDefault;
    WeakRef<GameObject> frameAvatar;

    // Fills the item; a cosmetic's picture arrives later on the main loop.
    void Setup(const VirtualCurrency& reward);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void FindServices();
    Task<void> FillCosmetic(WeakRef<RewardItemPresenters> self, VirtualCurrency reward);

    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;
};
