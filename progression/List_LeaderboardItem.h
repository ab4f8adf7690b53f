#pragma once
// One row of a leaderboard's list, or the player's own row pinned below it: rank, avatar and
// frame, name and score; the player's own row has its own background.
#include <memory>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "progression/LeaderboardUserData.h"
#include "server/CurrencyType.h"

class GameObject;
class Image;
class Sprite;
class Text;

class List_LeaderboardItem : public Component {
public:
    static constexpr const char* kTemplateKey = "List_LeaderboardItem";

    // Editor-set.
    WeakRef<Image> itemBackground;
    std::shared_ptr<const Sprite> selfItemBG;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> profileNameText;
    WeakRef<Text> rankText;
    WeakRef<Image> leaderboardCurrencyIcon;
    WeakRef<Text> leaderboardCurrencyText;
    WeakRef<GameObject> ticket;  // the tournament's ticket count; hidden on the coin boards
    WeakRef<Image> ticketIcon;
    WeakRef<Text> ticketText;

    void Setup(const LeaderboardUserData& data, CurrencyType currencyType, bool isSelf);

    static void BuildTemplate(GameObject& root);

private:
    uint64_t lookVersion = 0;
};
