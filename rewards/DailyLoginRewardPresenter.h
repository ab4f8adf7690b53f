#pragma once
// One day card of the login streak: its header and background in the day's state (today's
// claimable card lit with a shine, a claimed card dimmed under a check mark, a day still to
// come plain), the day's label and one icon per reward; day 3 shows a single chest instead and
// day 7 is the big card. A card builds its icons on its first set-up and is restyled after.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "server/VirtualCurrency.h"

class CosmeticLoader;
class GameObject;
class Image;
class ParticleSystem;
class Text;

class DailyLoginRewardPresenter : public Component {
public:
    static constexpr const char* kItemTemplateKey = "DailyLoginRewardItem";
    static constexpr int kChestDay = 3;
    static constexpr int kBigCardDay = 7;
    static constexpr float kIconAspect = 1.15f;  // width over height of a reward icon
    static constexpr float kClaimedAlpha = 0.7f;
    static constexpr float kIconWidth = 110;
    static constexpr float kIconSpacing = 12;

    // Editor-set.
    WeakRef<Image> _headerImage;
    WeakRef<Image> _bgImage;
    WeakRef<Text> _dayText;
    WeakRef<GameObject> _itemsSection;
    std::string _itemPresenter = kItemTemplateKey;  // the reward icon's template: an image and a text
    WeakRef<GameObject> _checkOffObj;
    std::shared_ptr<const Sprite> _chestSprite;
    // Index 0 normal; index 1 the header of the active card or the background of a claimed one.
    std::array<std::shared_ptr<const Sprite>, 2> _headerSprites;
    std::array<std::shared_ptr<const Sprite>, 2> _bgSprites;
    std::array<std::shared_ptr<const Sprite>, 2> bigHeaderSprites;
    std::array<std::shared_ptr<const Sprite>, 2> bigCardSprites;
    WeakRef<ParticleSystem> shine;

    std::vector<WeakRef<Image>> _rewardIcons;
    std::vector<WeakRef<Text>> _rewardTexts;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    void Setup(int dayIndex, std::vector<VirtualCurrency> rewards, bool isActive, bool isClaimed);
    // The shop icon that suits an amount of the kind named by `shopIconType`.
    [[nodiscard]] static ShopCurrencyTypeEnum GetSuitableShopIcon(int rewardAmount, ShopCurrencyTypeEnum shopIconType);

    [[nodiscard]] bool IsActive() const { return active; }
    [[nodiscard]] bool IsClaimed() const { return claimed; }

    static void BuildTemplate(GameObject& root, bool bigCard);
    static void BuildItemTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> BuildIcons(WeakRef<DailyLoginRewardPresenter> self,
                                               std::vector<VirtualCurrency> rewards);
    // A new icon under the icon parent; none without the template.
    [[nodiscard]] std::pair<Image*, Text*> NewIcon();
    void ApplyTint();
    // The icons side by side in the middle of the icon parent, the first at the reading side.
    void PlaceIcons();

    bool active = false;
    bool claimed = false;
    bool iconsBuilding = false;  // the icons of cosmetics are on their way
};
