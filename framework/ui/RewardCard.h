#pragma once
// What a reward shows: RewardCard, a card of the reward's kind with its picture and amount; and
// ChestView, a chest closed or open with a glow behind it when it is ready.
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

enum class RewardKind { Coin, Gem, XP, Item };

class RewardCard : public Component {
public:
    // Editor-set.
    WeakRef<Image> background;
    WeakRef<Image> icon;
    WeakRef<Text> amount;

    static RewardCard& Build(Ui parent, std::string name, Vector2 size = {240, 300});
    // An item shows its own picture (`itemKey`); amounts show as "×120" in Persian digits.
    void Set(RewardKind kind, long long value, const std::string& itemKey = "");
};

class ChestView : public Component {
public:
    // Editor-set.
    WeakRef<Image> chest;
    WeakRef<GameObject> glow;
    WeakRef<Text> caption;

    static ChestView& Build(Ui parent, std::string name, float side = 300);
    void SetOpen(bool open);
    void SetReady(bool ready);  // the glow behind it
    void SetCaption(std::string text);
    [[nodiscard]] bool IsOpen() const { return open; }

private:
    bool open = false;
};
