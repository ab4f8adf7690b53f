#pragma once
// One bubble of the group chat: a text or a sticker (on the left for other players, on the right
// for the player), a party's invitation with its accept button by the party's status, a join
// request with accept and refuse for the group's owner and deputies, or a membership alert in
// green or blue. A tap on the bubble opens the sender's tooltip through the chat's callback.
//
// The five templates share this component; each sets the parts it has.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "groups/GroupChatMessageItemData.h"
#include "groups/GroupChatPersonInfo.h"

class Button;
class Image;
class NakamaManager;
class RectTransform;
class Sprite;
class Text;

class GroupChatMessageItemPresenter final : public Component {
public:
    static constexpr const char* kLeftTemplateKey = "GroupChatMessageItem_Left";
    static constexpr const char* kRightTemplateKey = "GroupChatMessageItem_Right";
    static constexpr const char* kAlertTemplateKey = "GroupChatMessageItem_Alert";
    static constexpr const char* kPartyInviteTemplateKey = "GroupChatMessageItem_PartyInvite";
    static constexpr const char* kJoinRequestTemplateKey = "GroupChatMessageItem_JoinRequest";
    // The server's own id: its messages open no tooltip.
    static constexpr const char* kServerUserId = "00000000-0000-0000-0000-000000000000";
    // The level a player needs to join a party from the chat.
    static constexpr int32_t kPartyLevel = 5;
    static constexpr double kDestroySeconds = 0.3;

    using TapCallback = std::function<void(const std::string& userId, const std::string& name, GameObject* anchor)>;

    GroupChatMessageItemData groupChatMessageItemData;
    GroupChatPersonInfo personInfo;
    GroupPartyInviteData groupPartyInviteData;

    // Editor-set: what pops in (also the tooltip's anchor) and the buttons that open the tooltip.
    WeakRef<GameObject> animationTarget;
    std::vector<WeakRef<Button>> tapButtons;
    // Text part.
    WeakRef<GameObject> textPart;
    WeakRef<Image> backgroundImage;
    WeakRef<Text> messageText, nameText, roleText;
    // Sticker part.
    WeakRef<GameObject> stickerPart;
    WeakRef<Image> pictureImage;
    WeakRef<Text> stickerNameText;
    // Party invitation and join request: the sender's or requester's look.
    WeakRef<Image> avatarImage, frameImage, levelStarImage;
    WeakRef<Text> profileNameText, levelText;
    // Party invitation.
    WeakRef<Button> acceptButton;
    WeakRef<GameObject> joinLabel, fullLabel, cannotJoinItem;
    WeakRef<Text> inviteText;
    // Join request: the two views and their name texts.
    WeakRef<GameObject> ownerView, memberView;
    WeakRef<Text> ownerNameText, memberNameText;
    WeakRef<Button> acceptRequestButton, rejectRequestButton;
    // Alert.
    std::shared_ptr<const Sprite> greenSprite, blueSprite;
    WeakRef<Text> alertText;

    float stringMsgBackgroundXOffset = 40;
    float stringMsgBackgroundYOffset = 100;
    float stringMsgYMin = 150;
    float pictureMsgBackgroundYOffset = 20;
    float pictureMsgYMin = 200;
    // The widest a text's background grows; longer texts wrap inside it.
    float stringMsgMaxWidth = 700;

    [[nodiscard]] std::shared_ptr<NakamaManager> nakamaManager() const;

    // Stores both and fills the bubble by the item's kind; runs again on an invitation that the
    // sender rewrote. Not awaited: a step that fails ends the filling with what was set so far.
    void SetItemData(GroupChatMessageItemData item, GroupChatPersonInfo sender);
    void SetButtonAction(TapCallback onTap, std::string ownUserId);
    // Shrinks the bubble away over 0.3 s, then destroys it.
    void DestroyItem();
    void OnAcceptPartyInvite();
    void OpenAuthenticatePanel();

    // The text after the sender's name of an alert kind, and whether its background is green.
    [[nodiscard]] static const char* AlertText(GroupChatMessageTypeEnum kind);
    [[nodiscard]] static bool AlertIsGreen(GroupChatMessageTypeEnum kind);
    // The invitation's line for an arena name: its mode in colour for the three known arenas.
    [[nodiscard]] static std::string InviteLine(const std::string& arenaName, bool arenaKnown);

    static void BuildLeftTemplate(GameObject& root);
    static void BuildRightTemplate(GameObject& root);
    static void BuildAlertTemplate(GameObject& root);
    static void BuildPartyInviteTemplate(GameObject& root);
    static void BuildJoinRequestTemplate(GameObject& root);

private:
    [[nodiscard]] Task<void> Fill();
    void ShowText();
    [[nodiscard]] Task<void> ShowSticker();
    [[nodiscard]] Task<void> ShowPartyInvite();
    void SetAcceptButtonByStatus();
    [[nodiscard]] Task<void> ShowJoinRequest();
    void ShowAlert();
    void SetHeight(float height);
    [[nodiscard]] Task<void> AcceptPartyInvite();
    [[nodiscard]] Task<void> AcceptJoinRequest();
    [[nodiscard]] Task<void> RejectJoinRequest();

    uint64_t fills = 0;  // the newest filling; an older one that resumes stops
};
