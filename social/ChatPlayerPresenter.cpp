/*
 * Fills the chat header in two steps: the name and presence are set directly in Setup, while the
 * row's look, which needs the cosmetic loader, runs as a task of its own. The stored
 * ChatPlayerData also serves the tap handler, which takes the user id from it. Setup can be called
 * again for another friend, since it replaces both the data and the button's listener.
 */
#include "social/ChatPlayerPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "social/FriendStatusLook.h"
#include "social/PlayerRowLook.h"
#include "social/OpenInspectProfile.h"

void ChatPlayerPresenter::OnCreated() {
    // The loader may be missing; the pointer is passed on to ShowPlayerRowLook as it is.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    // Debug builds report unset editor fields here, while the methods below check their references
    // again before use.
    CheckEditorFields("ChatPlayerPresenter", {{"itemButton", itemButton.Get() != nullptr},
                                              {"playerProfileImage", playerProfileImage.Get() != nullptr},
                                              {"playerFrameImage", playerFrameImage.Get() != nullptr},
                                              {"playerLevelImage", playerLevelImage.Get() != nullptr},
                                              {"playerLevelText", playerLevelText.Get() != nullptr},
                                              {"playerStatusIcon", playerStatusIcon.Get() != nullptr},
                                              {"playerStatusText", playerStatusText.Get() != nullptr},
                                              {"friendPlayerNameText", friendPlayerNameText.Get() != nullptr}});
#endif
}

void ChatPlayerPresenter::Setup(ChatPlayerData data) {
    chatPlayerData = std::move(data);
    // The lambda captures its own copy of the profile, so a later Setup that replaces
    // chatPlayerData does not change what this task shows.
    FireAndForget(StartTask([this, profile = chatPlayerData->nakamaUserData] { return SetupBase(profile); }));
    if (auto* name = friendPlayerNameText.Get()) {
        name->text = GameExtensions::ToFixFarsi(chatPlayerData->nakamaUserData.DisplayName.value_or(""));
    }
    SetFriendStatus(chatPlayerData->friendStatus);
}

Task<void> ChatPlayerPresenter::SetupBase(NakamaUserData profile) {
    if (auto* button = itemButton.Get()) {
        // Old listeners go first; otherwise a second Setup would make one tap open the profile
        // twice.
        button->onClick.RemoveAllListeners();
        // The weak reference turns a tap into nothing once this presenter is gone.
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnInspectProfile();
        });
    }
    auto showing = ShowPlayerRowLook(cosmeticLoader, std::move(profile),
                                     {playerProfileImage, playerFrameImage, friendPlayerNameText, playerLevelImage, playerLevelText});
    co_await std::move(showing);
}

void ChatPlayerPresenter::SetFriendStatus(FriendStatus status) {
    // The colours go in as available, in an online match, offline; swapping them would compile
    // unnoticed, as all three are Color.
    ShowFriendStatus(status, {AvailableColor, OnlineMatchColor, offlineColor}, playerStatusIcon.Get(), playerStatusText.Get());
}

void ChatPlayerPresenter::OnInspectProfile() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnInspectProfile");
    // A tap before Setup still plays the sound and is logged, but has no user to open.
    if (!chatPlayerData) return;
    FireAndForget(StartTask([userId = chatPlayerData->nakamaUserData.UserID.value_or("")] { return OpenInspectProfile(userId); }));
}
