#pragma once
// The leader's invitation dialog: the mutual friends, those in the menu first and the offline
// ones last, each with an invite button, and the group section. Who has been invited is kept
// for 20 seconds after the dialog closes, so a quick reopen shows them invited.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "groups/GroupAvatarEnum.h"
#include "match/MatchmakerData.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "social/FriendStatus.h"

class AssetLoader;
class Button;
class EventBroker;
class GameObject;
class Image;
class NakamaManager;
class PartyInviteItemPresenter;
class Text;

class Popup_PartyInvitation : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_PartyInvitation";
    static constexpr double kForgetInvitesSeconds = 20;

    Popup_PartyInvitation();

    // Editor-set.
    WeakRef<GameObject> listArea;
    WeakRef<GameObject> listParent;
    std::string rowTemplate = "PartyInviteItem";
    WeakRef<GameObject> loadingOverlay;
    WeakRef<Button> groupItemButton;
    WeakRef<Image> groupAvatarImage;
    WeakRef<GameObject> groupNameTitle;
    WeakRef<Text> groupNameText;
    WeakRef<Button> sendInviteToGroupButton;
    WeakRef<GameObject> sendInviteToGroupHaveBeenSent;
    WeakRef<GameObject> playerHasNoGroupText;
    WeakRef<GameObject> PlayerLevelBelowText;
    WeakRef<GameObject> lockImage;

    MatchmakerData matchmakerData;
    std::function<void()> inviteToGroup;
    std::map<std::string, WeakRef<PartyInviteItemPresenter>> partyInviteItemDictionary;

    void Setup(MatchmakerData matchmaker, std::function<void()> toGroup);
    void FriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses);
    void SendInviteToGroup();
    void Close() override;

    static void BuildTemplate(GameObject& root);
    // The group's picture from its avatar text (a picture's number).
    [[nodiscard]] static GroupAvatarEnum GroupAvatarOf(const ApiGroup& group);
    static constexpr const char* kDefaultGroupPicture = "UI/TabIcon_Group";

private:
    [[nodiscard]] Task<void> SetupAsync();
    void BuildRows();
    void SetupGroupSection();

    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;
    bool listening = false;
};
