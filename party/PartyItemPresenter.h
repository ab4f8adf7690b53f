#pragma once
// One slot of the lobby's row: the local player, a member, an empty place to invite into, a
// locked place, or, while the party searches, a placeholder that becomes an opponent. Each
// operation changes only the parts it names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "party/PartyModelItem.h"

class Button;
class CosmeticLoader;
class GameObject;
class Image;
class RectTransform;
class Text;

class PartyItemPresenter : public Component {
public:
    static constexpr double kMessageSeconds = 3.7;

    // Editor-set.
    WeakRef<GameObject> readyCheckGreenImageGameObject;
    WeakRef<GameObject> readyCheckRedImageGameObject;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Button> lockedButton;
    WeakRef<Button> plusButton;
    WeakRef<Button> inviteButton;
    WeakRef<Image> starImage;
    WeakRef<Text> levelText;
    WeakRef<Text> playerNameText;
    WeakRef<GameObject> chatMsgGameObject;
    WeakRef<Text> chatMsgText;
    WeakRef<GameObject> leaderMarkGameObject;
    WeakRef<GameObject> lockedMessageGameObject;
    WeakRef<Button> kickButton;
    WeakRef<GameObject> entryCostGameObject;
    WeakRef<Text> entryCostText;
    std::string opponentAvatarSprite;
    // Where the slot overshoots to and rests in a row of four and in a row of two (markers
    // beside the slot, under the same parent).
    WeakRef<RectTransform> fourOutLocationTransform;
    WeakRef<RectTransform> fourIdleLocationTransform;
    WeakRef<RectTransform> twoOutLocationTransform;
    WeakRef<RectTransform> twoIdleLocationTransform;

    std::optional<PartyModelItem> modelItem;

    void Setup(PartyModelItem model);
    void SetEmpty();
    void SetLeader(bool isSelf);
    void SetMember(bool isSelf);
    void SetReady(bool ready, bool show);
    void SetLocked(bool locked);
    void SetInvitable(bool invitable);
    void SetKick(bool kickable);
    void SetAvatar(bool show, bool isFound);
    void SetOpponentAvatar();
    void SetLevel(bool show);
    void SetPlayerName(bool show);
    void SetEntryCost(bool show);
    void DisplayBetAmount(const std::string& betAmount);
    void SetEntryCostTo(int32_t amount);
    void SetMatchFoundNakamaUserData(const NakamaUserData& user);
    void ShowChatMsg(const std::string& msg);
    void SetFakeFound();

protected:
    void OnCreated() override;

private:
    void Fill();
    void ShowCosmetics(std::string avatar, std::string frame);
    [[nodiscard]] Task<void> LoadCosmetics(std::string avatar, std::string frame, uint64_t generation);
    void ShowLevelAndName(int32_t level, const std::string& name);

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    // Each fill's loads carry its number: a load that lands after a later fill began is dropped,
    // so a reset never paints over the fill that follows it.
    uint64_t loadGeneration = 0;
};
