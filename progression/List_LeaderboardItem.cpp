/*
 * Fills one list row from a player's data: the texts and currency icon at once, the avatar and
 * frame later through the shared loader.
 */
#include "progression/List_LeaderboardItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensions.h"
#include "progression/LeaderboardRowLook.h"

void List_LeaderboardItem::Setup(const LeaderboardUserData& data, CurrencyType currencyType, bool isSelf) {
    if (auto* hidden = ticket.Get()) hidden->SetActive(false);
    if (auto* image = itemBackground.Get(); image && isSelf) {
        image->color = Color::White();
        image->sprite = selfItemBG;
    }
    // A player without a record has an empty rank and gets a dash; the empty score below likewise
    // becomes "0".
    if (auto* text = rankText.Get()) text->text = data.Rank.empty() ? "-" : GameExtensions::ToFixFarsi(data.Rank);
    if (auto* icon = leaderboardCurrencyIcon.Get()) icon->sprite = LeaderboardCurrencyIcon(currencyType);
    // Setting up the row again raises this number, so a slower load for the previous player finds
    // a mismatch and leaves the pictures alone.
    const uint64_t wanted = ++lookVersion;
    FireAndForget(StartTask([this, wanted, avatar = data.AvatarName, frame = data.Frame] {
        return ShowLeaderboardLook(WeakRef<Component>(this), &lookVersion, wanted, avatarImage, frameImage, avatar, frame);
    }));
    if (auto* text = profileNameText.Get()) text->text = GameExtensions::ToFixFarsi(data.DisplayName);
    if (auto* text = leaderboardCurrencyText.Get()) {
        text->text = data.Score.empty()
                         ? "0"
                         : GameExtensions::ToFixFarsi(GameExtensions::GetNumericDisplayAmountFromRaw(data.Score));
    }
}
