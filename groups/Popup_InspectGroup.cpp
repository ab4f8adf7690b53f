/*
 * Shows one group as a card, with its members ranked by earned coins and the actions that fit the
 * viewer's role. Setup can be called again on an open card: it raises setupRun, and RunSetup
 * compares its own number after its waits so that an older load gives way to a newer one. RunSetup
 * finds the viewer's role in the member list, builds the rows, picks the buttons, fills the header
 * and binds the handlers before the content is shown. Join and Leave talk to the server through a
 * weak reference to the card, and a finished edit comes back through RefetchRefreshGroup.
 */
#include "groups/Popup_InspectGroup.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/PlatformServices.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupAvatarEnum.h"
#include "groups/GroupMemberItemPresenter.h"
#include "groups/Popup_EditGroup.h"
#include "groups/Popup_LeaveGroup.h"
#include "groups/Popup_SearchGroup.h"
#include "sdk/share/ShareSheet.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"
#include "social/Popup_InspectProfile.h"

namespace {

using Handler = void (Popup_InspectGroup::*)();
using Fit = ContentSizeFitter::FitMode;

std::string Shaped(const std::string& text) { return GameExtensions::ToFixFarsi(text); }

// The message opens over whatever is on top; without a coordinator it is dropped silently.
void ShowSmoothMessage(const std::string& text) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(true)) message->Setup(Shaped(text));
}

void Show(const WeakRef<Button>& button, bool shown) {
    if (auto* b = button.Get()) b->GetGameObject().SetActive(shown);
}

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void SetInteractable(const WeakRef<Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->SetInteractable(interactable);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

void Bind(const WeakRef<Button>& button, Popup_InspectGroup& dialog, Handler handler) {
    auto* b = button.Get();
    if (!b) return;
    // RunSetup binds again on a repeated set-up; clearing first keeps one tap from running the
    // handler twice.
    b->onClick.RemoveAllListeners();
    // The member function is called through a weak reference, so a tap on a button that outlives
    // the card does nothing.
    b->onClick.AddListener([self = WeakRef(&dialog), handler] {
        if (auto* d = self.Get()) (d->*handler)();
    });
}

// A decimal number the group keeps as text (its picture, its province); none when it is not one.
std::optional<int32_t> Decimal(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" gives 12, while "12a" stops short of the end and
    // gives none, as do empty text and a value too large for 32 bits. "-1" passes here, so callers
    // check the range themselves.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The main screen on top shows the group tab, set up anew.
void RefreshGroupTab() {
    if (auto* coordinator = ClientCoordinator::Instance()) (void)coordinator->LandMainScreenOn(MainScreenTab::Group);
}

// Opens `T` in place of the top dialog (`over` false) or over it; null, logged, when it does not.
template <typename T>
T* OpenDialog(bool over) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return nullptr;
    // An open that throws becomes a logged null, so the button handlers can simply skip the Setup
    // call.
    try {
        return coordinator->OpenPopup<T>(over);
    } catch (const std::exception& error) {
        GlobalLogger::LogError("Popup_InspectGroup: " + ClientCoordinator::ClassKey<T>() + " did not open: " + error.what());
        return nullptr;
    }
}

// Keeps a member's list entry, with its state and online flag, beside the profile read from it, so
// sorting cannot part the two.
struct Collected {
    GroupUser entry;
    NakamaUserData profile;
};

}  // namespace

void Popup_InspectGroup::OnCreated() {
    Popup::OnCreated();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    // The row template is a key and not a widget reference, so it is tested for being non-empty.
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"groupNameText", groupNameText.Get() != nullptr},
                                     {"groupDescriptionText", groupDescriptionText.Get() != nullptr},
                                     {"locationText", locationText.Get() != nullptr},
                                     {"memberCountText", memberCountText.Get() != nullptr},
                                     {"pendingObject", pendingObject.Get() != nullptr},
                                     {"settingGroupButton", settingGroupButton.Get() != nullptr},
                                     {"searchGroupButton", searchGroupButton.Get() != nullptr},
                                     {"joinGroupButton", joinGroupButton.Get() != nullptr},
                                     {"requestJoinGroupButton", requestJoinGroupButton.Get() != nullptr},
                                     {"leaveGroupButton", leaveGroupButton.Get() != nullptr},
                                     {"shareGroupInvitaionButton", shareGroupInvitaionButton.Get() != nullptr},
                                     {"groupMemberTemplate", !groupMemberTemplate.empty()},
                                     {"scrollContentRect", scrollContentRect.Get() != nullptr},
                                     {"scrollParentSizeFitter", scrollParentSizeFitter.Get() != nullptr},
                                     {"loadFailedText", loadFailedText.Get() != nullptr},
                                     {"contentObject", contentObject.Get() != nullptr}});
#endif
}

// ---- set-up ------------------------------------------------------------------------------------

void Popup_InspectGroup::Setup(ApiGroup shown) {
    // The button handlers read this copy, while the load below works on a copy of its own.
    group = shown;
    // A repeated call, such as the one after an edit, skips the opening and its animation and just
    // loads again.
    if (!opened) {
        // The card opens at once with its content under the overlay, so the close button is
        // there while the members load.
        opened = true;
        InitCanvas("Popup");
        PlayPopupAnimation();
    }
    ShowLoading(true);
    // The first load gets 1 from a counter at 0 and a second gets 2; when the first resumes it
    // finds 2 in setupRun and stops.
    const int run = ++setupRun;
    // The lambda is mutable so that it can move its own group into RunSetup, which takes it by
    // value and keeps it through the waits.
    FireAndForget(StartTask([this, shown = std::move(shown), run]() mutable { return RunSetup(std::move(shown), run); }));
}

void Popup_InspectGroup::ShowLoading(bool loading) {
    if (auto* overlay = loadingAnimation.Get()) {
        if (loading) {
            overlay->EnableLoadingAnimation();
        } else {
            overlay->DisableLoadingAnimation();
        }
    }
    // Content and overlay are shown in turn, so a half-filled card is not on view while loading.
    Show(contentObject, !loading);
    // Cleared in both directions, so a message from an earlier failed load does not stay over a
    // new one.
    if (auto* failed = loadFailedText.Get()) failed->GetGameObject().SetActive(false);
}

void Popup_InspectGroup::ShowFailed() {
    if (auto* overlay = loadingAnimation.Get()) overlay->DisableLoadingAnimation();
    // ShowLoading(false) would bring the content up, so a failure ends the overlay by itself and
    // keeps the content hidden.
    Show(contentObject, false);
    if (auto* failed = loadFailedText.Get()) {
        failed->text = kLoadFailedText;
        failed->GetGameObject().SetActive(true);
    }
}

Task<void> Popup_InspectGroup::RunSetup(ApiGroup shown, int run) {
    auto self = WeakRef(this);
    // Tests that the card still exists before reading its counter; the order matters, as a dead
    // card has no counter to read.
    const auto current = [&] { return self && self->setupRun == run; };
    std::vector<GroupUser> members;
    try {
        // Thrown so that a missing manager takes the same logged path as a failed request.
        if (!nakamaManager) throw std::runtime_error("no game server");
        auto listing = nakamaManager->GetGroupMembersList(shown, GroupMemberStatus::None);
        members = co_await std::move(listing);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        GlobalLogger::LogError("Popup_InspectGroup: the members of " + shown.id + " did not load: " + error.what());
        // An older load that fails must not cover the card of a newer one, so the message depends
        // on the run still being current.
        if (current()) ShowFailed();
        co_return;
    }
    if (!current()) co_return;

    // Rows of the last load go only now that the new list has arrived. A row may already be gone,
    // hence the check on the weak reference.
    for (auto& [id, row] : groupMemberItemPresenterDictionary) {
        if (auto* presenter = row.Get()) presenter->GetGameObject().Destroy();
    }
    groupMemberItemPresenterDictionary.clear();

    // The viewer's role comes from this list alone: a viewer it no longer lists has none.
    selfStatus = GroupMemberStatus::None;
    const std::string ownId = nakamaManager->NakamaUserId;
    std::vector<Collected> collected;
    for (const auto& entry : members) {
        // Read before the join requests are skipped, so a viewer whose own request is waiting gets
        // that status although no row is made for it.
        if (entry.user.id == ownId) selfStatus = static_cast<GroupMemberStatus>(entry.state);
        // People who have merely asked to join are in the same list as the members, but they are
        // not shown or ranked.
        if (entry.state == static_cast<int32_t>(GroupMemberStatus::JoinRequest)) {
            GlobalLogger::Log("Popup_InspectGroup : GroupMemberStatus.JoinRequest " + entry.user.id);
            continue;
        }
        auto profile = NakamaExtension::GetNakamaUserData(entry.user);
        // One unreadable profile costs that member's row and not the whole card, so there can be
        // fewer rows than members counted in the header.
        if (!profile) {
            GlobalLogger::LogWarning("Popup_InspectGroup: the member " + entry.user.id + " has no readable profile");
            continue;
        }
        collected.push_back({entry, std::move(profile.value)});
    }
    // Most coins first; equal totals keep the order of the list. Totals of 50, 90 and 50 become
    // 90, then the first 50, then the second.
    std::stable_sort(collected.begin(), collected.end(), [](const Collected& a, const Collected& b) {
        return a.profile.TotalEarnedCoins > b.profile.TotalEarnedCoins;
    });

    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    for (size_t i = 0; i < collected.size(); ++i) {
        const auto& [entry, profile] = collected[i];
        auto* catalogue = AssetCatalogue::Current();
        auto* parent = scrollContentRect.Get();
        // The row is created directly under the scroll content; a missing catalogue or content
        // object gives null and ends in the failure below.
        GameObject* made = catalogue && parent ? catalogue->Instantiate(groupMemberTemplate, &parent->GetGameObject()) : nullptr;
        auto* row = made ? made->GetComponent<GroupMemberItemPresenter>() : nullptr;
        if (!row) {
            GlobalLogger::LogError("Popup_InspectGroup: no member row template " + groupMemberTemplate);
            // A missing template would fail for the other members too, so the whole card is given
            // up. Rows finished before stay in the dictionary, where the next load destroys them.
            ShowFailed();
            co_return;
        }
        // The picture loads below wait, and this tells afterwards whether the row still exists.
        auto rowRef = WeakRef(row);
        // The profile's own ID is preferred and the list entry's is the fallback; the same value
        // marks the viewer's row, opens the profile and keys the dictionary.
        const std::string userId = profile.UserID.value_or(entry.user.id);
        const bool own = userId == ownId;
        GroupMemberItemData data;
        data.userID = userId;
        // The viewer's own row is set apart by the yellow background, and further down by the
        // yellow role colour.
        data.itemBackgroundSprite = own ? yellowBackgroundSprite : grayBackgroundSprite;
        data.itemBackgroundSpriteColor = own ? yellowBackgroundSpriteColor : grayBackgroundSpriteColor;
        // The position after sorting decides both badge and number: index 0 gets the gold badge
        // and the number 1.
        data.numberBackgroundSprite = GetNumberSpriteBasedOnIndex(static_cast<int>(i));
        data.number = static_cast<int>(i) + 1;
        // Without a cosmetic loader the rows are still built, just with no avatar or frame set.
        if (loader) {
            auto avatar = co_await loader->GetAvatarData(profile.AvatarName.value_or(""));
            if (!current() || !rowRef) co_return;
            // A picture that cannot be had leaves the sprite unset and does not stop the row.
            if (avatar) data.avatarSprite = avatar->GetSprite();
            auto frame = co_await loader->GetFrameData(profile.Frame.value_or(""));
            if (!current() || !rowRef) co_return;
            if (frame) data.frameSprite = frame->GetSprite();
        }
        data.name = profile.ShownName();
        data.memberStatus = static_cast<GroupMemberStatus>(entry.state);
        data.roleColor = own ? yellowRoleColor : grayRoleColor;
        data.coinCount = GameExtensions::GetNumericDisplayAmountFromRaw(std::to_string(profile.TotalEarnedCoins));
        // The row keeps this callback, so it holds the card weakly; the ID it receives goes on to
        // OpenProfileInspect.
        data.onItemClick = [self](const std::string& id) {
            if (self) self->OpenProfileInspect(id);
        };
        data.onlineStatus = entry.user.online;
        row->Setup(std::move(data));
        groupMemberItemPresenterDictionary[userId] = rowRef;
    }

    // The role is final once the list has been walked, so the buttons are chosen from it here,
    // before the content is shown.
    SwitchUiBaseOnGroupMemberStatus(selfStatus);

    // Valid pictures run from 0 up to but not including MAX_PLUS_ONE. Other numbers, text that is
    // no number, and a missing asset loader leave the present picture and log a warning.
    if (const auto avatar = Decimal(shown.avatarUrl);
        avatar && *avatar >= 0 && *avatar < static_cast<int32_t>(GroupAvatarEnum::MAX_PLUS_ONE) && assetLoader) {
        if (auto* image = avatarImage.Get()) image->sprite = assetLoader->GetGroupAvatar(static_cast<GroupAvatarEnum>(*avatar));
    } else {
        GlobalLogger::LogWarning("Popup_InspectGroup: the group's picture \"" + shown.avatarUrl + "\" is none of ours");
    }
    SetText(groupNameText, Shaped(shown.name));
    SetText(groupDescriptionText, shown.description);
    if (const auto location = Decimal(shown.langTag)) {
        SetText(locationText, Shaped(GameExtensions::GroupLocationToFarsiName(*location)));
    } else {
        // Blanked, so that a province from an earlier set-up does not stay beside this group.
        SetText(locationText, "");
    }
    // The limit comes first in the string: a group of 12 with room for 50 gives "50 / 12" before
    // shaping.
    SetText(memberCountText, Shaped(std::to_string(shown.maxCount) + " / " + std::to_string(shown.edgeCount)));

    // Bound at the end of a successful load; the handlers read `group` when tapped, not when
    // bound.
    Bind(settingGroupButton, *this, &Popup_InspectGroup::OnGroupSettingButton);
    Bind(searchGroupButton, *this, &Popup_InspectGroup::OnSearchGroupButton);
    Bind(joinGroupButton, *this, &Popup_InspectGroup::OnJoinGroupButton);
    Bind(requestJoinGroupButton, *this, &Popup_InspectGroup::OnRequestJoinGroupButton);
    Bind(leaveGroupButton, *this, &Popup_InspectGroup::OnLeaveGroupButton);
    Bind(shareGroupInvitaionButton, *this, &Popup_InspectGroup::OnShareGroupInvitationButton);
    // Comes last, so the content appears with its rows, header and buttons already in place.
    ShowLoading(false);
}

std::shared_ptr<const Sprite> Popup_InspectGroup::GetNumberSpriteBasedOnIndex(int index) const {
    // Counts from 0, so the three medals go to the numbers 1, 2 and 3 and later rows share the
    // normal badge.
    switch (index) {
        case 0: return goldNumberBackgroundSprite;
        case 1: return silverNumberBackgroundSprite;
        case 2: return bronzeNumberBackgroundSprite;
        default: return normalNumberBackgroundSprite;
    }
}

// ---- the actions at the foot -------------------------------------------------------------------

void Popup_InspectGroup::SwitchUiBaseOnGroupMemberStatus(GroupMemberStatus status) {
    using S = GroupMemberStatus;
    // The flags are given by position: true, true, false, false, false, true, true means settings,
    // search, leave and share.
    struct View {
        bool settings, search, join, request, pending, leave, share;
        Fit fit;
    };
    // Stays empty when no case below fits, which is different from a view that hides everything.
    std::optional<View> view;
    const bool hasGroup = nakamaManager && nakamaManager->group;
    // Being in a group is not enough for the member actions: it has to be the very group on this
    // card, compared by ID.
    const bool own = hasGroup && group && nakamaManager->group->id == group->id;
    if (!hasGroup) {
        // A waiting request outranks the open flag, so its sender sees the pending mark and no
        // join button.
        if (status == S::JoinRequest) {
            view = View{false, false, false, false, true, false, false, Fit::PreferredSize};
        } else if (group && group->open) {
            view = View{false, false, true, false, false, false, false, Fit::PreferredSize};
        } else {
            view = View{false, false, false, true, false, false, false, Fit::PreferredSize};
        }
    } else if (!own) {
        // A viewer who belongs to another group can look at this one but gets no action, not even
        // search.
        view = View{false, false, false, false, false, false, false, Fit::PreferredSize};
    } else {
        // Settings belong to the owner alone, sharing to owner and admin; search and leave go to
        // plain members as well.
        switch (status) {
            case S::SuperAdmin: view = View{true, true, false, false, false, true, true, Fit::MinSize}; break;
            case S::Admin: view = View{false, true, false, false, false, true, true, Fit::MinSize}; break;
            case S::Member: view = View{false, true, false, false, false, true, false, Fit::PreferredSize}; break;
            case S::JoinRequest: view = View{false, false, false, false, true, false, false, Fit::PreferredSize}; break;
            default: break;
        }
    }
    // A role that fits no case, such as None in the viewer's own group, leaves buttons and fitter
    // as they were.
    if (!view) return;
    Show(settingGroupButton, view->settings);
    Show(searchGroupButton, view->search);
    Show(joinGroupButton, view->join);
    Show(requestJoinGroupButton, view->request);
    Show(pendingObject, view->pending);
    Show(leaveGroupButton, view->leave);
    Show(shareGroupInvitaionButton, view->share);
    // MinSize goes with the two roles that can share; the other views use PreferredSize.
    if (auto* fitter = scrollParentSizeFitter.Get()) fitter->verticalFit = view->fit;
}

void Popup_InspectGroup::OpenProfileInspect(const std::string& userID) {
    PlayDialogSound("BUTTON");
    const auto& own = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    // A tap on the viewer's own row plays the sound and opens nothing. While the viewer's own data
    // is not there the test cannot match, and the profile opens.
    if (own && own->UserID && *own->UserID == userID) return;
    if (auto* profile = OpenDialog<Popup_InspectProfile>(false)) profile->Setup(userID);
}

void Popup_InspectGroup::OnJoinGroupButton() {
    // The group is copied at the tap, so a later Setup with another group does not change which
    // one is joined.
    if (group) FireAndForget(StartTask([self = WeakRef(this), target = *group] { return Join(self, target, true); }));
}

void Popup_InspectGroup::OnRequestJoinGroupButton() {
    if (group) FireAndForget(StartTask([self = WeakRef(this), target = *group] { return Join(self, target, false); }));
}

Task<void> Popup_InspectGroup::Join(WeakRef<Popup_InspectGroup> self, ApiGroup target, bool open) {
    // `self` is used unchecked up to the wait, so Join must start while the card is alive. The
    // button reference is copied out because the failure path needs it when the card may be gone.
    const auto button = open ? self->joinGroupButton : self->requestJoinGroupButton;
    // Off until the attempt fails, so a second tap cannot send the request twice.
    SetInteractable(button, false);
    PlayDialogSound("BUTTON");
    // Judged by the counts the card was set up with: 50 of 50 stops here, 49 of 50 is sent.
    // Nothing has been sent yet, so the button comes back on at once.
    if (target.edgeCount >= target.maxCount) {
        GlobalLogger::Log("Popup_InspectGroup: " + target.id + " is full, nothing sent");
        ShowSmoothMessage(kGroupFullText);
        SetInteractable(button, true);
        co_return;
    }
    // Holds the manager through the wait independently of the card.
    auto nakama = self->nakamaManager;
    try {
        if (!nakama) throw std::runtime_error("no game server");
        auto joining = nakama->JoinGroup(target);
        (void)co_await std::move(joining);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_InspectGroup: joining ") + target.id + " failed: " + error.what());
        // Shown even if the card has closed meanwhile; switching the button back on then does
        // nothing.
        ShowSmoothMessage(kJoinFailedText);
        SetInteractable(button, true);
        co_return;
    }
    if (!self) co_return;
    // An open group takes the player in at once, so the group tab is set up anew and the card
    // closes. Otherwise the player has just sent a request and goes back to searching.
    if (open) {
        RefreshGroupTab();
        self->Close();
        co_return;
    }
    if (auto* search = OpenDialog<Popup_SearchGroup>(false)) search->Setup();
    // Opened after the search dialog, so that the message lies on top of it.
    ShowSmoothMessage(kRequestSentText);
}

void Popup_InspectGroup::OnLeaveGroupButton() {
    PlayDialogSound("BUTTON");
    if (!group) return;
    // A closed group, or one the viewer owns, asks for confirmation in Popup_LeaveGroup first;
    // others leave an open group with this one tap.
    if (!group->open || selfStatus == GroupMemberStatus::SuperAdmin) {
        // Copied before opening, because the leave dialog takes this card's place and the card's
        // fields may be gone when Setup needs them.
        const ApiGroup kept = *group;
        const GroupMemberStatus status = selfStatus;
        if (auto* leave = OpenDialog<Popup_LeaveGroup>(false)) leave->Setup(kept, status);
        return;
    }
    FireAndForget(StartTask([self = WeakRef(this), id = group->id] { return Leave(self, id); }));
}

Task<void> Popup_InspectGroup::Leave(WeakRef<Popup_InspectGroup> self, std::string groupId) {
    // Read through `self` unchecked, so Leave too must be started while the card is alive; the
    // copy then keeps the manager through the wait.
    auto nakama = self->nakamaManager;
    try {
        if (!nakama) throw std::runtime_error("no game server");
        auto leaving = nakama->LeaveGroup(groupId);
        co_await std::move(leaving);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        // After a failure the card stays open and the group tab is left alone, as the player is
        // still treated as a member.
        GlobalLogger::LogError("Popup_InspectGroup: leaving " + groupId + " failed: " + error.what());
        co_return;
    }
    if (!self) co_return;
    RefreshGroupTab();
    self->Close();
}

void Popup_InspectGroup::OnSearchGroupButton() {
    PlayDialogSound("BUTTON");
    // Opened over the card, which stays beneath, unlike the search after a join request, which
    // replaces it.
    if (auto* search = OpenDialog<Popup_SearchGroup>(true)) search->Setup();
}

void Popup_InspectGroup::OnGroupSettingButton() {
    PlayDialogSound("BUTTON");
    if (auto* edit = OpenDialog<Popup_EditGroup>(true)) {
        // Handed on as the edit dialog's success action, so the card reloads after a saved edit
        // and not after a cancelled one.
        edit->Setup([self = WeakRef(this)] {
            if (self) self->RefetchRefreshGroup();
        });
    }
}

void Popup_InspectGroup::RefetchRefreshGroup() {
    // Nothing is fetched for the group itself: the manager's present copy is shown, and Setup
    // loads the members again. Without a group the card stays as it is, but the tab is still
    // refreshed.
    if (nakamaManager && nakamaManager->group) Setup(*nakamaManager->group);
    RefreshGroupTab();
}

void Popup_InspectGroup::OnShareGroupInvitationButton() {
    PlayDialogSound("BUTTON");
    const auto& sheet = PlatformServices::Shared().shareSheet;
    if (!sheet) {
        GlobalLogger::LogWarning("Popup_InspectGroup: no share sheet on this platform");
        return;
    }
    // The name comes from the player's own group as the manager has it, not from the card's copy,
    // and is empty when there is none.
    const std::string name = nakamaManager && nakamaManager->group ? nakamaManager->group->name : std::string();
    const ShareRequest request{kShareSubject, ShareText(name, DeploymentSettings::Shared().groupInvitationInstallLinkUrl),
                               kShareChooserTitle};
    // The copy to the clipboard is confirmed with a toast; other outcomes are left without one.
    if (sheet->ShareText(request) == ShareOutcome::CopiedToClipboard) {
        if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(Shaped(kInvitationCopiedText));
    }
}

std::string Popup_InspectGroup::ShareText(const std::string& groupName, const std::string& installLink) {
    const std::string end = "\r\n";
    // Lines end in CR LF. The group's name stands in quotes for the reader to search for, and the
    // install link follows on a line of its own.
    return "Zelmora🎮" + end + "این نام اتحاد منه   ' " + groupName +
           " '   داخل بازی از منوی اتحاد جستجواش کن. بیا منتظرتیم  " + end + " " + end +
           "  از طریق این لینک بازی رو نصب کن📲 " + end + " " + installLink + " " + end + " " + end;
}

void Popup_InspectGroup::Close() {
    // Join and Leave close the card after their waits, when the player may already have closed it;
    // the flag lets the sound and the base close happen once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
