/*
 * Fills one entry of the invited-players list and answers its two buttons. Set-up waits for the
 * pictures first, then writes the name, the optional level and the button listeners, so it gives
 * neither button a listener before the pictures are done. The presses hand over to static tasks
 * that carry their own copies of what they need, because opening a dialog or screen can close the
 * list and this entry with it.
 */
#include "referral/ReferredItemPresenter.h"

#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ProfileDialogOpener.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/extensions/GameExtensionsText.h"
#include "engine/assets/AssetCatalogue.h"
#include "referral/ProfilePictures.h"
#include "server/NakamaManager.h"
#include "social/DirectChatScreen.h"

void ReferredItemPresenter::OnCreated() {
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

Task<void> ReferredItemPresenter::Setup(NakamaUserData profile, bool showLevel) {
    auto self = WeakRef(this);
    nakamaUserData = profile;
    co_await ShowProfilePictures(cosmeticLoader, profile, avatarImage, frameImage);
    // The entry may be destroyed while the pictures load; its members are touched from here on, so
    // a dead one must stop here.
    if (!self) co_return;
    if (auto* text = displayNameText.Get()) text->text = GameExtensions::ToFixFarsi(profile.DisplayName.value_or(""));
    if (showLevel) {
        if (auto* star = levelImage.Get()) {
            // Without an asset loader the star keeps its sprite but is still shown.
            if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
                star->sprite = assets->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(profile.Level));
            }
            star->GetGameObject().SetActive(true);
        }
        if (auto* text = levelText.Get()) {
            text->text = GameExtensions::ToFixFarsi(std::to_string(profile.Level));
            text->GetGameObject().SetActive(true);
        }
    }
    if (auto* button = inspectProfileButton.Get()) {
        // An entry set up twice would otherwise open the profile twice for one press.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self] {
            if (self) self->OnInspectProfile();
        });
    }
    const std::string userId = profile.UserID.value_or("");
    const bool mutualFriend = nakamaManager && nakamaManager->mutualFriendsDictionary.contains(userId);
    auto* catalogue = AssetCatalogue::Current();
    const bool chatBuilt = catalogue && catalogue->HasTemplate(DirectChatScreen::kTemplateKey);
    // For a player who is no mutual friend the button is left as it is, listeners and interactable
    // state included.
    if (auto* button = itemButton.Get(); button && mutualFriend) {
        button->onClick.RemoveAllListeners();
        if (chatBuilt) {
            button->onClick.AddListener([self] {
                if (self) self->OnChatButton();
            });
        } else {
            GlobalLogger::LogWarning("ReferredItemPresenter: no direct chat screen in this build; the entry opens nothing");
        }
        button->SetInteractable(chatBuilt);
    }
}

void ReferredItemPresenter::OnInspectProfile() {
    PlayDialogSound("BUTTON");
    FireAndForget(OpenProfile(nakamaUserData.UserID.value_or("")));
}

void ReferredItemPresenter::OnChatButton() {
    PlayDialogSound("BUTTON");
    FireAndForget(OpenChat(nakamaManager, nakamaUserData.UserID.value_or("")));
}

Task<void> ReferredItemPresenter::OpenProfile(std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    // In place of the list, which closes.
    auto opening = coordinator->OpenPopupAsync<InspectProfileDialog>(false);
    InspectProfileDialog* profile = co_await std::move(opening);
    if (profile) profile->Setup(userId);
}

Task<void> ReferredItemPresenter::OpenChat(std::weak_ptr<NakamaManager> facade, std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    // The dialogs close before the screen opens, so they stay closed even if it cannot open or the
    // join fails.
    coordinator->CloseAllPopup();
    auto opening = coordinator->OpenPanelAsync<DirectChatScreen>(false);
    DirectChatScreen* chat = co_await std::move(opening);
    if (!chat) co_return;
    auto chatRef = WeakRef(chat);
    auto nakama = facade.lock();
    if (!nakama) co_return;
    auto joining = nakama->JoinDirectChatByUserId(userId);
    // The strong reference is dropped before the wait, so a pending join does not keep the manager
    // alive from here.
    nakama.reset();
    const std::optional<Channel> channel = co_await std::move(joining);
    // Either the screen was closed during the join or no channel came back, so there is nothing to
    // set up.
    if (!chatRef || !channel) co_return;
    co_await chatRef->Setup(*channel, std::move(userId));
}
