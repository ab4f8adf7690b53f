#pragma once
// A wallet amount in a dark pill: the currency's picture at the right, the short amount
// ("12.5K") and, optionally, a plus button at the left that leads to the shop.
#include <optional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

enum class CurrencyKind { Coin, Gem, XP };

class CurrencyBadge : public Component {
public:
    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> amount;
    WeakRef<GameButton> plusButton;  // none without the plus

    static CurrencyBadge& Build(Ui parent, std::string name, CurrencyKind kind, bool withPlus,
                                Vector2 size = {300, 96});
    [[nodiscard]] static const char* SpriteKey(CurrencyKind kind);

    void SetAmount(long long value);
    [[nodiscard]] long long Amount() const { return value; }

private:
    long long value = 0;
};
