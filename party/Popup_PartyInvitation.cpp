/*
 * Lists the friends who can be invited to a party and offers a post to the player's group. Setup
 * fills the group section, builds a row per friend and then subscribes to status updates, which
 * find their row through a dictionary keyed by user id. The record of sent invites lives in
 * NakamaManager and not here, so a reopened dialog can still mark who was invited. Close undoes
 * the subscription and starts the timer that clears that record.
 */
#include "party/Popup_PartyInvitation.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/core/ServiceLocator.h"
#include "party/GroupSearchDialog.h"
#include "party/PartyFriendSource.h"
#include "party/PartyInviteItemPresenter.h"
#include "party/ShowParts.h"
#include "server/NakamaManager.h"

GroupAvatarEnum Popup_PartyInvitation::GroupAvatarOf(const ApiGroup& group) {
    // The avatar text holds the picture's number; anything else, or a number past the pictures,
    // shows the first picture.
    int32_t number = 0;
    const auto& text = group.avatarUrl;
    // The parse must use up the whole text: "7" gives 7, while "7a" stops before the letter and is
    // refused. "-1" parses and is caught by the sign check, and a number too large for int32_t
    // comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 0 ||
        number >= static_cast<int32_t>(GroupAvatarEnum::MAX_PLUS_ONE)) {
        return GroupAvatarEnum::Apple;
    }
    return static_cast<GroupAvatarEnum>(number);
}

Popup_PartyInvitation::Popup_PartyInvitation()
    : eventBroker(ServiceLocator::TryFind<EventBroker>()),
      nakamaManager(ServiceLocator::TryFind<NakamaManager>()),
      assetLoader(ServiceLocator::TryFind<AssetLoader>()) {}

// Both arguments are stored first, because the rows need the matchmaker data and the group button
// the action.
void Popup_PartyInvitation::Setup(MatchmakerData matchmaker, std::function<void()> toGroup) {
    matchmakerData = std::move(matchmaker);
    inviteToGroup = std::move(toGroup);
    SetupGroupSection();
    FireAndForget(SetupAsync());
}

Task<void> Popup_PartyInvitation::SetupAsync() {
    Show(listArea, false);
    Show(loadingOverlay, true);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    BuildRows();
    Show(listArea, true);
    Show(loadingOverlay, false);
    // Subscribes after the rows exist, so an update can find them. The flag prevents a second
    // subscription when Setup runs again, and a dialog already closed is left out because its
    // Close has passed the point of unsubscribing.
    if (eventBroker && !IsCloseCalled && !listening) {
        eventBroker->FriendStatusUpdated.Add(*this, &Popup_PartyInvitation::FriendStatusUpdated);
        listening = true;
    }
    // Nothing is awaited here; this statement is what makes the function a coroutine that yields a
    // Task.
    co_return;
}

void Popup_PartyInvitation::BuildRows() {
    std::vector<FriendData> friends = PartyMutualFriends(nakamaManager.get());
    // Friends in the menu first, offline friends last; equal presences keep the table's order.
    std::stable_sort(friends.begin(), friends.end(), [](const FriendData& a, const FriendData& b) {
        // The enumeration's numbers are the sort key, so renumbering FriendStatus would reorder
        // the rows.
        return static_cast<int32_t>(a.Status) < static_cast<int32_t>(b.Status);
    });
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = listParent.Get();
    if (!catalogue || !parent) return;
    for (auto& entry : friends) {
        // Copied because entry is moved into the row's data below, while the id is still needed as
        // the dictionary key.
        const std::string userId = entry.Friend.user.id;
        GameObject* row = catalogue->Instantiate(rowTemplate, parent);
        auto* presenter = row ? row->GetComponent<PartyInviteItemPresenter>() : nullptr;
        // A row that cannot be made is logged and skipped, and the remaining friends still get
        // theirs.
        if (!presenter) {
            GlobalLogger::LogError("Popup_PartyInvitation :: the row template " + rowTemplate + " has no row");
            continue;
        }
        const bool invited = nakamaManager && nakamaManager->sentPartyInviteDictionary.count(userId) > 0;
        // Read before the call, since the order in which arguments are evaluated is not fixed and
        // entry might already be moved from.
        const FriendStatus status = entry.Status;
        presenter->Setup(PartyInviteItemData(std::move(entry), invited, status), matchmakerData);
        partyInviteItemDictionary[userId] = WeakRef(presenter);
    }
}

// Updates existing rows and adds none: a user id without a row, or whose row is gone, is passed
// over.
void Popup_PartyInvitation::FriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses) {
    if (!statuses) return;
    for (const auto& [userId, status] : *statuses) {
        auto found = partyInviteItemDictionary.find(userId);
        if (found == partyInviteItemDictionary.end()) continue;
        auto* row = found->second.Get();
        if (!row) continue;
        // Each updated row goes to the top in turn, so the last one handled ends up first: updates
        // for A and then B leave B above A, with the untouched rows below.
        row->GetGameObject().SetAsFirstSibling();
        row->UpdateFriendStatus(status);
    }
}

// With a group, its name and picture and the post button (or the posted mark); without one, the
// level lock below level 3 and from there the way to find a group.
void Popup_PartyInvitation::SetupGroupSection() {
    auto* entry = groupItemButton.Get();
    if (entry) entry->onClick.RemoveAllListeners();  // the entry leads somewhere only without a group
    if (nakamaManager && nakamaManager->group) {
        const auto& group = *nakamaManager->group;
        Show(groupNameTitle, false);
        Show(PlayerLevelBelowText, false);
        Show(lockImage, false);
        Show(playerHasNoGroupText, false);
        ShowPart(groupNameText, true);
        if (auto* name = groupNameText.Get()) name->text = GameExtensions::ToFixFarsi(group.name);
        if (auto* image = groupAvatarImage.Get(); image && assetLoader) image->sprite = assetLoader->GetGroupAvatar(GroupAvatarOf(group));
        // Stored message data means the invitation was already posted, so the sent mark takes the
        // button's place.
        const bool posted = nakamaManager->currentPartyInviteMessageData.has_value();
        ShowPart(sendInviteToGroupButton, !posted);
        Show(sendInviteToGroupHaveBeenSent, posted);
        return;
    }
    // A missing profile counts as level 0 and so as locked. Level 2 shows the lock, level 3 the
    // way to find a group.
    const int32_t level = nakamaManager && nakamaManager->selfNakamaUserData ? nakamaManager->selfNakamaUserData->Level : 0;
    const bool unlocked = level >= 3;
    Show(groupNameTitle, unlocked);
    Show(PlayerLevelBelowText, !unlocked);
    Show(lockImage, !unlocked);
    Show(playerHasNoGroupText, unlocked);
    ShowPart(groupNameText, false);
    ShowPart(sendInviteToGroupButton, false);
    Show(sendInviteToGroupHaveBeenSent, false);
    if (auto* image = groupAvatarImage.Get(); image && assetLoader) image->sprite = assetLoader->GetSprite(kDefaultGroupPicture);
    // The old listeners were removed above, so below level 3 a press on the entry leads nowhere.
    if (!entry || !unlocked) return;
    // Captures nothing: the coordinator is looked up when the entry is pressed, so the listener
    // does not depend on this dialog.
    entry->onClick.AddListener([] {
        PlayDialogSound("BUTTON");
        auto* coordinator = ClientCoordinator::Instance();
        if (auto* search = coordinator ? coordinator->OpenPopup<GroupSearchDialog>(false) : nullptr) search->Setup();
    });
}

void Popup_PartyInvitation::SendInviteToGroup() {
    PlayDialogSound("BUTTON");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(true)) message->Setup("دعوت به بازی به اتحاد ارسال شد");
    }
    // The button gives way to the sent mark before the action runs, so it is no longer there for a
    // second press.
    ShowPart(sendInviteToGroupButton, false);
    Show(sendInviteToGroupHaveBeenSent, true);
    if (inviteToGroup) inviteToGroup();
}

// The flag lets the unsubscribing, the sounds and the timer below happen once, however often Close
// is called.
void Popup_PartyInvitation::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    // Removes the handler only if it was added, which is not the case when the dialog closes
    // before its setup got that far.
    if (eventBroker && listening) eventBroker->FriendStatusUpdated.Remove(*this, &Popup_PartyInvitation::FriendStatusUpdated);
    listening = false;
    Show(listArea, false);
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
    // The memory of who was invited outlives the dialog: reopened within the delay it shows them
    // invited, and the delay runs on whatever happens to the dialog meanwhile.
    std::weak_ptr<NakamaManager> weak = nakamaManager;
    // The null owner leaves the call untied to an object, as the dialog is closing. The weak
    // pointer keeps the pending call from holding the manager alive; if the manager is gone by
    // then, nothing is cleared.
    Tween::DelayedCall(nullptr, kForgetInvitesSeconds, [weak] {
        if (auto nakama = weak.lock()) nakama->sentPartyInviteDictionary.clear();
    });
}
