/*
 * Declares the row component that ties one friend's data to its widgets and to the two coroutines
 * that fill it and send its invitation. Setup supplies the data, and the status setters can then
 * be called at any time to change the row in place.
 */
#pragma once
// One friend in the party's invitation dialog: avatar and frame, name, level, presence, and the
// invite button or the invited marker. One press sends at most one invitation.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "match/MatchmakerData.h"
#include "party/PartyInviteItemData.h"

class Button;
class CosmeticLoader;
class GameObject;
class Image;
class NakamaManager;
class Text;

class PartyInviteItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "PartyInviteItem";

    // Editor-set.
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> nameText;
    WeakRef<Image> playerlevelImage;
    WeakRef<Text> playerLevelText;
    WeakRef<Image> playerStatusIcon;
    WeakRef<Text> playerStatusText;
    WeakRef<Button> inviteButton;
    WeakRef<GameObject> invitedMarker;
    // Text colours for the presence line; the icon is chosen separately by SetFriendStatus.
    Color AvailableColor{0.007843138f, 0.7176471f, 0.007843138f, 1};
    Color OnlineMatchColor{0.8962264f, 0.6809563f, 0, 1};
    Color offlineColor{0.5f, 0.5f, 0.5f, 1};

    // Live state rather than a plain input: SetInviteStatus writes isInvited and SetFriendStatus
    // writes friendData.Status, which is also the presence SetupAsync displays.
    PartyInviteItemData partyInviteItemData;
    // Supplies the party id and the arena name that Invite sends; without an arena item the name
    // goes out empty.
    MatchmakerData matchmakerData;

    void OnCreated() override;
    void Setup(PartyInviteItemData data, MatchmakerData matchmaker);
    void SetInviteStatus(bool isInvited);
    void SetFriendStatus(FriendStatus status);
    void UpdateFriendStatus(FriendStatus status) { SetFriendStatus(status); }
    void OnInviteButton();

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] Task<void> SetupAsync();
    [[nodiscard]] Task<void> Invite();

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;
};
