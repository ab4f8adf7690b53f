/*
 * Fills the group chat header in two steps: Setup writes the picture and name at once, then starts
 * ShowOnline, which awaits the online members and writes the icon and count later. fillRun numbers
 * each Setup so that a slow earlier count cannot overwrite a newer one. The group itself comes
 * from nakamaManager, both for counting and for the popup a header tap opens.
 */
#include "groups/GroupChatInformationPresenter.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "groups/GroupAvatarEnum.h"
#include "groups/Popup_InspectGroup.h"
#include "server/NakamaManager.h"

void GroupChatInformationPresenter::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
#ifndef NDEBUG
    CheckEditorFields("GroupChatInformationPresenter", {{"headerButton", headerButton.Get() != nullptr},
                                                        {"groupAvatarImage", groupAvatarImage.Get() != nullptr},
                                                        {"nameText", nameText.Get() != nullptr},
                                                        {"onlineText", onlineText.Get() != nullptr},
                                                        {"onlineIcon", onlineIcon.Get() != nullptr},
                                                        {"scoreText", scoreText.Get() != nullptr}});
#endif
}

std::string GroupChatInformationPresenter::OnlineText(size_t count) {
    // Counts 0 and 1 both read as nobody online; 5 puts "5" in place of "{0}". The format must
    // contain "{0}", since replace throws when find returns npos.
    if (count < 2) return kNobodyOnlineText;
    std::string text = kOnlineCountFormat;
    text.replace(text.find("{0}"), 3, std::to_string(count));
    return text;
}

void GroupChatInformationPresenter::Setup(GroupChatInformationData data) {
    if (auto* image = groupAvatarImage.Get(); image && assetLoader) {
        // Accepts 0 to 22; a negative number or 23 and above is logged and the image keeps the
        // sprite it had.
        if (data.groupAvatar >= 0 && data.groupAvatar < static_cast<int>(GroupAvatarEnum::MAX_PLUS_ONE)) {
            image->sprite = assetLoader->GetGroupAvatar(static_cast<GroupAvatarEnum>(data.groupAvatar));
        } else {
            GlobalLogger::LogWarning("GroupChatInformationPresenter: the picture " + std::to_string(data.groupAvatar) +
                                     " is none of ours");
        }
    }
    if (auto* name = nameText.Get()) name->text = GameExtensions::ToFixFarsi(data.name);
    if (auto* button = headerButton.Get()) {
        button->onClick.RemoveAllListeners();
        // The weak reference makes a tap do nothing once the presenter is gone.
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnHeaderButton();
        });
    }
    // The number is taken before the task starts: after a second Setup fillRun is 2, so run 1
    // finds a mismatch when it resumes and leaves the line alone.
    FireAndForget(StartTask([this, run = ++fillRun] { return ShowOnline(run); }));
}

void GroupChatInformationPresenter::OnHeaderButton() {
    PlayDialogSound("BUTTON");
    if (!nakamaManager || !nakamaManager->group) {
        GlobalLogger::LogWarning("GroupChatInformationPresenter: no group to inspect");
        return;
    }
    // A copy, so the popup gets the group as it was at the tap even if opening it changes the
    // manager's group.
    const ApiGroup group = *nakamaManager->group;
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* inspector = coordinator ? coordinator->OpenPopup<Popup_InspectGroup>(false) : nullptr) inspector->Setup(group);
}

Task<void> GroupChatInformationPresenter::ShowOnline(int run) {
    // Taken before the await, because the presenter may be destroyed while the task is suspended;
    // self must be tested before fillRun or any other member is read.
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama || !nakama->group) co_return;
    auto counting = nakama->GetOnlineGroupUsers(*nakama->group);
    const auto names = co_await std::move(counting);
    // A newer fill owns the line once it has started.
    if (!self || fillRun != run) co_return;
    if (auto* icon = onlineIcon.Get(); icon && assetLoader) {
        // Uses the same threshold of two as OnlineText, so icon and text agree.
        icon->sprite = assetLoader->GetFriendStatusSprite_UiIcon(names.size() >= 2 ? FriendStatus::Menu : FriendStatus::Offline);
    }
    if (auto* text = onlineText.Get()) text->text = GameExtensions::ToFixFarsi(OnlineText(names.size()));
}

void GroupChatInformationPresenter::ClearData() {
    // Drops the tap only: picture and texts stay as they are, and fillRun does not move.
    if (auto* button = headerButton.Get()) button->onClick.RemoveAllListeners();
}
