#pragma once
// One party invitation in the inbox: the inviter's avatar, frame and level, the arena with its
// box count and entry fee, the invitation's sentence, and the accept, reject and profile buttons.
// The row only shows and reports; accepting and rejecting are the inbox's. The inviter shown is
// the notification's sender as the server knows it, not the profile the invitation carries.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "match/ArenaItem.h"
#include "social/InviteNotificationItemData.h"

class AssetLoader;
class Button;
class CosmeticLoader;
class Image;
class Sprite;
class Text;

class InviteNotificationItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "InviteNotificationItemPresenter";
    static constexpr const char* kFeePrefix = "هزینه: ";

    using AcceptAction = std::function<void(InviteNotificationItemData)>;
    // Notification id, party id, sender id.
    using RejectAction = std::function<void(std::string, std::string, std::string)>;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<AssetLoader> assetLoader;

    // Editor-set.
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> messageText;  // rich text: shapes Persian itself and honours colour tags
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Button> profileButton, acceptButton, rejectButton;
    WeakRef<Image> arenaImage, boxCountImage, feeImage;
    WeakRef<Text> feeText;
    std::array<std::shared_ptr<const Sprite>, 3> boxCountSprites;  // 4, 6 and 8 boxes

    NakamaUserData nakamaUserData;       // the inviter
    std::optional<ArenaItem> arenaItem;  // none for an arena this build does not know
    InviteNotificationItemData data;

    // Fills the row on the main loop and returns at once.
    void Setup(InviteNotificationItemData data, AcceptAction onAccept, RejectAction onReject);
    // The inviter's profile in place of the top dialog.
    void OnInspectProfile();

    // The sentence for the inviter's name and the arena: the name in yellow, the kind of game
    // in red. Every name but the two-player and team arenas' reads as the four-player game.
    [[nodiscard]] static std::string InvitationMessage(const std::string& displayName, const std::string& arenaName);
    // 0, 1, 2 for boards of 4, 6, 8 boxes; 0 for any other.
    [[nodiscard]] static size_t BoxCountSpriteIndex(int32_t boxCount);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> Fill(InviteNotificationItemData data, AcceptAction onAccept, RejectAction onReject);
    [[nodiscard]] Task<NakamaUserData> SenderProfile(const InviteNotificationItemData& data);
    void ShowArena();
    void Wire(AcceptAction onAccept, RejectAction onReject);
    int fills = 0;  // a fill overtaken by a later one stops at its next wait
};
