#pragma once
// One reward of the local player on the result screen: coins, gems or XP with their amount, or
// a cosmetic's preview.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/VirtualCurrency.h"

class AssetLoader;
class CosmeticPreview;
class Image;
class NakamaManager;
class Text;

class MatchResultRewardItem : public Component {
public:
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;
    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> amount;
    WeakRef<CosmeticPreview> inventoryContentController;  // may be absent: no cosmetic previews

    VirtualCurrency virtualCurrency;

    // Shows the reward; a cosmetic's preview loads on its own and the caller does not wait. A
    // cosmetic missing from the catalogue leaves the item without icon and amount (logged).
    void Setup(const VirtualCurrency& reward);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> ShowCosmetic(std::string name);
    void ShowIconAndAmount();
};
