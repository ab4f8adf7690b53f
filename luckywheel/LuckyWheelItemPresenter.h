#pragma once
// One segment of the wheel: a chest marker with "1" for a chest, otherwise the first reward's
// amount with a coin or gem picture sized to the amount.
#include <optional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "luckywheel/LuckyWheelRewardData.h"

class GameObject;
class Image;
class Text;

class LuckyWheelItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "LuckyWheelItemPresenter";

    // Editor-set.
    WeakRef<GameObject> chest;
    WeakRef<Image> rewardTypeImage;
    WeakRef<Text> amountText;

    void Setup(const LuckyWheelRewardData& data);

    // The picture of an amount of coins or gems: none for other kinds and for amounts of 0 or
    // less or above 10000 (the template's picture stays).
    [[nodiscard]] static std::optional<ShopCurrencyTypeEnum> IconFor(CurrencyType type, int32_t amount);

    static void BuildTemplate(GameObject& root);
};
