/*
 * Fills a suggestion row from a player's profile and wires its two buttons. Setup stores the
 * profile first, waits for the shared row look to be shown, and only then attaches the listeners.
 * Both actions read the user id from the stored profile at the moment of the tap, so they follow
 * whatever profile the row holds by then.
 */
#include "social/FriendSugestionItemPresenter.h"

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
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "social/PlayerRowLook.h"
#include "social/Popup_InspectProfile.h"

void FriendSugestionItemPresenter::OnCreated() {
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"frameImage", frameImage.Get() != nullptr},
                                     {"displayNameText", displayNameText.Get() != nullptr},
                                     {"levelImage", levelImage.Get() != nullptr},
                                     {"levelText", levelText.Get() != nullptr},
                                     {"inspectProfileButton", inspectProfileButton.Get() != nullptr},
                                     {"directChatButton", directChatButton.Get() != nullptr}});
#endif
}

Task<FriendSugestionItemPresenter*> FriendSugestionItemPresenter::Setup(NakamaUserData profile,
                                                                        std::function<void(std::string)> joinDirectChat) {
    auto self = WeakRef(this);
    nakamaUserData = std::move(profile);
    auto showing = ShowPlayerRowLook(cosmeticLoader, nakamaUserData, {avatarImage, frameImage, displayNameText, levelImage, levelText});
    co_await std::move(showing);
    // The row may be destroyed while its look is loading. The caller then gets null and must check
    // for it before using the result.
    if (!self) co_return nullptr;
    if (auto* inspect = inspectProfileButton.Get()) {
        inspect->onClick.RemoveAllListeners();
        inspect->onClick.AddListener([self] { if (self) self->OnInspectProfile(); });
    }
    if (auto* add = directChatButton.Get()) {
        // A row that is set up again must drop its former listener, or one tap would also run the
        // earlier action.
        add->onClick.RemoveAllListeners();
        add->onClick.AddListener([self, action = std::move(joinDirectChat)] {
            PlayDialogSound("BUTTON");
            // A profile without a user id passes an empty string on, so the action has to cope
            // with one.
            if (self && action) action(self->nakamaUserData.UserID.value_or(""));
        });
    }
    co_return this;
}

void FriendSugestionItemPresenter::OnInspectProfile() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnInspectProfile");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    try {
        auto* dialog = coordinator->OpenPopup<Popup_InspectProfile>(false);
        // A null dialog is skipped quietly, while an exception from opening or setting it up ends
        // in the log and does not reach the button's event.
        if (dialog) dialog->Setup(nakamaUserData.UserID.value_or(""));
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("FriendSugestionItemPresenter: the profile did not open: ") + error.what());
    }
}
