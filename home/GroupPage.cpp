/*
 * Runs two separate tasks for the group tab. OnStart begins RunSetup, which asks whether the
 * player has a group and has SwitchSections show the matching section; OnEnabled begins
 * OnActivated, which plays the entrance and records the newest chat message. Neither waits for the
 * other, so OnActivated takes the group and its channel as they stand after the entrance delay.
 * Both hold a weak handle and check it after a wait before using the page's members.
 */
#include "home/GroupPage.h"

#include <exception>

#include "engine/Cancellation.h"
#include "engine/GameObject.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupChatSection.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "home/AnimationGroupPage.h"
#include "home/AnimationTopSection.h"
#include "home/Panel_Main.h"
#include "progression/ProgressionManager.h"
#include "server/NakamaManager.h"

namespace {

void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

}  // namespace

void GroupPage::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void GroupPage::OnStart() { Setup(false); }

void GroupPage::OnEnabled() { FireAndForget(StartTask([this] { return OnActivated(); })); }

void GroupPage::ShowLoading(bool shown) {
    if (auto* loading = loadingAnimationObject.Get()) loading->SetShown(shown);
}

void GroupPage::Setup(bool forceSetup) { FireAndForget(StartTask([this, forceSetup] { return RunSetup(forceSetup); })); }

// A failed read of the group leaves the sections as they were, hides the indicator and says so;
// the next forced set-up tries again.
Task<void> GroupPage::RunSetup(bool forceSetup) {
    if (isAlreadySetup && !forceSetup) co_return;
    auto self = WeakRef(this);
    // Set before the wait, so a second unforced call made while the group is still being read
    // returns above instead of asking again.
    isAlreadySetup = true;
    ShowLoading(true);
    Show(loadFailedObject, false);
    if (!nakamaManager) throw std::runtime_error("GroupPage: no game server");
    bool hasGroup = false;
    try {
        auto asking = nakamaManager->HasGroup();
        hasGroup = co_await std::move(asking);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("GroupPage: the player's group did not load: ") + error.what());
        if (!self) co_return;
        ShowLoading(false);
        Show(loadFailedObject, true);
        co_return;
    }
    if (!self) co_return;
    // Has to come before the switch: SwitchSections sets the chat up, and clearing afterwards
    // would undo that. A failed read returns earlier and so keeps the old chat data.
    ClearGroupData();
    if (hasGroup) {
        SwitchSections(GroupPageSectionTypes::GroupChat);
    } else {
        auto progression = ServiceLocator::TryFind<ProgressionManager>();
        // Without a ProgressionManager groups count as locked. A player who already has a group
        // does not reach this check and gets the chat whatever the progression says.
        const bool unlocked = progression && progression->IsUnlocked(UnlockableSectionName::Group);
        SwitchSections(unlocked ? GroupPageSectionTypes::PlayerHasNoGroup : GroupPageSectionTypes::PlayerLevelBelow);
    }
    ShowLoading(false);
}

// Each case sets all three section objects, so one is left showing whichever was up before; a new
// section has to be hidden in the other cases too.
void GroupPage::SwitchSections(GroupPageSectionTypes types) {
    ShowLoading(true);
    Show(loadFailedObject, false);
    switch (types) {
        case GroupPageSectionTypes::GroupChat:
            Show(levelBelowGroupSectionObject, false);
            Show(hasNoGroupSectionObject, false);
            Show(groupChatSectionObject, true);
            if (auto* chat = groupChatSection.Get()) {
                // An exception from the chat's Setup is logged and goes no further, so the
                // ShowLoading(false) at the end still runs and the indicator does not stay up.
                try {
                    chat->Setup();
                } catch (const std::exception& error) {
                    GlobalLogger::LogWarning(std::string("GroupPage: the group chat did not open: ") + error.what());
                }
            }
            break;
        case GroupPageSectionTypes::PlayerHasNoGroup: {
            Show(levelBelowGroupSectionObject, false);
            Show(groupChatSectionObject, false);
            Show(hasNoGroupSectionObject, true);
            auto self = WeakRef(this);
            if (auto* section = hasNoGroupSection.Get()) {
                // Lets the no-group section move the page on by itself: passing GroupChat hides
                // that section and sets up the chat without another RunSetup. The page is held
                // weakly in case the callback outlives it.
                section->Setup([self](GroupPageSectionTypes next) {
                    if (self) self->SwitchSections(next);
                });
            }
            break;
        }
        case GroupPageSectionTypes::PlayerLevelBelow:
            Show(levelBelowGroupSectionObject, true);
            Show(hasNoGroupSectionObject, false);
            Show(groupChatSectionObject, false);
            break;
    }
    ShowLoading(false);
}

void GroupPage::ClearGroupData() {
    if (auto* chat = groupChatSection.Get()) chat->ClearData();
}

// The entrance, then the group chat's newest message stored as seen and the tab's dot checked
// against it. A failed read leaves the stored id as it was.
Task<void> GroupPage::OnActivated() {
    auto self = WeakRef(this);
    if (auto* top = animationTopSection.Get()) top->TopSectionAnimation();
    // The start scales are set before the delay, so the texts and icons stay hidden for those 0.3
    // s and then grow.
    if (auto* animation = animationGroupPage.Get()) animation->FirstScaleObjects();
    co_await Delay(kEntranceDelaySeconds);
    if (!self) co_return;
    if (auto* animation = animationGroupPage.Get()) {
        animation->AnimationLevelBelowSection();
        animation->AnimationGroupSection();
    }
    // A player without a group, or whose chat channel is not set yet, stops here with the entrance
    // played and nothing recorded.
    if (!nakamaManager || !nakamaManager->group || !nakamaManager->groupChatChannel) co_return;
    auto fetching = nakamaManager->FetchLastMessage(nakamaManager->groupChatChannel->id);
    auto last = co_await std::move(fetching);
    if (!self) co_return;
    // Stored before the main panel's check below, which would otherwise compare with the previous
    // id.
    nakamaManager->LastSeenGroupChatChannelMessageId(last ? std::optional<std::string>(last->messageId) : std::nullopt);
    auto* coordinator = ClientCoordinator::Instance();
    // With no coordinator the pair is false and null, so the check is skipped.
    if (auto [up, main] = coordinator ? coordinator->GetIfPanelIsUp<Panel_Main>(1) : std::pair<bool, Panel_Main*>{};
        up && main) {
        FireAndForget(main->StartTask([main] { return main->CheckGroupChatLastSeenMessageID(); }));
    }
}
