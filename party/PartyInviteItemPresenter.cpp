/*
 * Fills one row of the invitation dialog and sends the invitation when its button is pressed.
 * Setup stores the data and starts SetupAsync, which loads the cosmetics first and then sets the
 * texts, the presence and the button. A press marks the row before Invite sends anything, and
 * Invite brings the button back if no invitation is on record afterwards. partyInviteItemData is
 * shared by these steps: the setters write into it, so a change made while images load survives.
 * The coroutines hold a weak reference and test it after an await before touching the row again.
 */
#include "party/PartyInviteItemPresenter.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"

// Either service may be absent, so both pointers can stay null; later uses test them.
void PartyInviteItemPresenter::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
}

void PartyInviteItemPresenter::Setup(PartyInviteItemData data, MatchmakerData matchmaker) {
    partyInviteItemData = std::move(data);
    matchmakerData = std::move(matchmaker);
    FireAndForget(SetupAsync());
}

// An unreadable profile is logged and the default one is used, so the row still gets a name, a
// level and a working button.
Task<void> PartyInviteItemPresenter::SetupAsync() {
    auto self = WeakRef(this);
    NakamaUserData profile;
    auto read = NakamaExtension::GetNakamaUserData(partyInviteItemData.friendData.Friend);
    if (read.ok()) profile = read.value;
    else GlobalLogger::LogWarning("PartyInviteItemPresenter :: unreadable profile of " +
                                  partyInviteItemData.friendData.Friend.user.id);
    // The local shared pointer keeps the loader alive across both awaits, even if the row and its
    // own pointer are destroyed meanwhile.
    if (auto loader = cosmeticLoader) {
        auto avatarTask = loader->GetAvatarData(profile.AvatarName.value_or(""));
        auto avatar = co_await std::move(avatarTask);
        // The row can be destroyed while the avatar loads, and reading any member after that would
        // touch freed memory.
        if (!self) co_return;
        // When nothing was loaded the image keeps the sprite it already had.
        if (auto* image = avatarImage.Get(); image && avatar) image->sprite = avatar->GetSprite();
        auto frameTask = loader->GetFrameData(profile.Frame.value_or(""));
        auto frame = co_await std::move(frameTask);
        if (!self) co_return;
        if (auto* image = frameImage.Get(); image && frame) image->sprite = frame->GetSprite();
    }
    if (auto* text = nameText.Get()) text->text = GameExtensions::ToFixFarsi(profile.ShownName());
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        if (auto* star = playerlevelImage.Get()) {
            star->sprite = assets->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(profile.Level));
        }
    }
    if (auto* text = playerLevelText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(profile.Level));
    // Both values are read only now, after the awaits, so a presence update or a press that came
    // during loading is shown rather than undone.
    SetFriendStatus(partyInviteItemData.friendData.Status);
    SetInviteStatus(partyInviteItemData.isInvited);
}

// The button is hidden and its listeners dropped before anything else, so repeated calls never
// stack two listeners on one press. Only a row that is not invited gets a listener and a visible
// button again.
void PartyInviteItemPresenter::SetInviteStatus(bool isInvited) {
    partyInviteItemData.isInvited = isInvited;
    auto* button = inviteButton.Get();
    if (button) {
        button->GetGameObject().SetActive(false);
        button->onClick.RemoveAllListeners();
    }
    if (auto* marker = invitedMarker.Get()) marker->SetActive(isInvited);
    if (isInvited || !button) return;
    auto self = WeakRef(this);
    button->onClick.AddListener([self] { if (self) self->OnInviteButton(); });
    button->GetGameObject().SetActive(true);
}

// Menu, Matchmaking and OfflineMatch share the Menu icon and the available colour and differ in
// label alone; OnlineMatch and Offline bring their own icon and colour.
void PartyInviteItemPresenter::SetFriendStatus(FriendStatus status) {
    partyInviteItemData.friendData.Status = status;
    const char* label = nullptr;
    FriendStatus icon = FriendStatus::Menu;
    Color color = AvailableColor;
    switch (status) {
        case FriendStatus::Menu: label = "در صفحه اصلی"; break;
        case FriendStatus::Matchmaking: label = "در انتظار حریف"; break;
        case FriendStatus::OfflineMatch: label = "در حال بازی آفلاین"; break;
        case FriendStatus::OnlineMatch:
            label = "در حال بازی آنلاین";
            icon = FriendStatus::OnlineMatch;
            color = OnlineMatchColor;
            break;
        case FriendStatus::Offline:
            label = "آفلاین";
            icon = FriendStatus::Offline;
            color = offlineColor;
            break;
    }
    auto* text = playerStatusText.Get();
    if (text) text->color = color;
    if (!label) return;  // an unknown presence only takes the available colour
    if (text) text->text = GameExtensions::ToFixFarsi(label);
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        if (auto* image = playerStatusIcon.Get()) image->sprite = assets->GetFriendStatusSprite_UiIcon(icon);
    }
}

void PartyInviteItemPresenter::OnInviteButton() {
    PlayDialogSound("BUTTON");
    // Marking comes before sending: it hides the button and removes its listener, so a second
    // press cannot start another send while the first is under way.
    SetInviteStatus(true);
    FireAndForget(Invite());
}

Task<void> PartyInviteItemPresenter::Invite() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    // Copied out before the await because the id is needed afterwards, when the row may no longer
    // exist.
    const std::string userId = partyInviteItemData.friendData.Friend.user.id;
    const std::string arena = matchmakerData.ArenaItem ? matchmakerData.ArenaItem->name : "";
    try {
        auto sending = nakama->SendPartyInvitation(userId, matchmakerData.partyID, arena);
        co_await std::move(sending);
    } catch (const std::exception& error) {
        // The row stays marked: the friend is not offered a second, maybe duplicate, invitation.
        GlobalLogger::LogWarning(std::string("PartyInviteItemPresenter :: invitation failed: ") + error.what());
        co_return;
    }
    // Counted before the row is tested, so closing the dialog during the send does not lose the
    // event.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Party", "InviteSent");
    if (!self) co_return;
    // The manager's record decides the final state: a send that returned without leaving an entry
    // for this friend makes the button available again.
    if (!nakama->sentPartyInviteDictionary.count(userId)) self->SetInviteStatus(false);
}
