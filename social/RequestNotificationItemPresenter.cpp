/*
 * Fills one friend-request row and passes its taps on. Setup stores the sender, waits for the
 * avatar, frame, name and level to be shown, and only then wires the buttons and writes the
 * message. The handlers read the sender from the row when tapped, so the stored data has to stay
 * that of the player on show.
 */
#include "social/RequestNotificationItemPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "social/ColourMarkup.h"
#include "social/InspectProfileFromRow.h"
#include "social/PlayerRowLook.h"

namespace {

// Sends nothing when the analytics service is not registered.
void Design(const char* what) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Friend", what);
}

}  // namespace

void RequestNotificationItemPresenter::OnCreated() {
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"avatarImage", avatarImage.Get() != nullptr},
                                     {"frameImage", frameImage.Get() != nullptr},
                                     {"displayNameText", displayNameText.Get() != nullptr},
                                     {"levelImage", levelImage.Get() != nullptr},
                                     {"levelText", levelText.Get() != nullptr},
                                     {"profileButton", profileButton.Get() != nullptr},
                                     {"acceptButton", acceptButton.Get() != nullptr},
                                     {"rejectButton", rejectButton.Get() != nullptr},
                                     {"messageText", messageText.Get() != nullptr}});
#endif
}

// Sentence and name are shaped separately and the colour tags are added afterwards, so the shaping
// never sees the markup. Colour tags inside the name are neutralised first, since a player called
// "</color>" could otherwise end the yellow early.
std::string RequestNotificationItemPresenter::RequestMessage(const std::string& displayName) {
    return GameExtensions::ToFixFarsi(kRequestSentence) + "<color=yellow> " +
           GameExtensions::ToFixFarsi(NeutraliseColourTags(displayName)) + " </color>";
}

Task<RequestNotificationItemPresenter*> RequestNotificationItemPresenter::Setup(NakamaUserData sender, Action onAccept,
                                                                                Action onReject) {
    // Taken before the wait, because the row may be destroyed while its pictures load; after that
    // no member may be touched, and the caller gets null.
    auto self = WeakRef(this);
    nakamaUserData = std::move(sender);
    auto showing = ShowPlayerRowLook(cosmeticLoader, nakamaUserData,
                                     {avatarImage, frameImage, displayNameText, levelImage, levelText});
    co_await std::move(showing);
    if (!self) co_return nullptr;
    if (auto* profile = profileButton.Get()) {
        // Clears the handlers of an earlier Setup; otherwise a row filled twice would run two
        // actions for one tap.
        profile->onClick.RemoveAllListeners();
        profile->onClick.AddListener([self] {
            if (self) self->OnInspectProfile();
        });
    }
    if (auto* accept = acceptButton.Get()) {
        accept->onClick.RemoveAllListeners();
        accept->onClick.AddListener([self, onAccept = std::move(onAccept)] {
            if (!self) return;
            // A sender without an id is passed on as an empty string, so the action has to cope
            // with that.
            if (onAccept) onAccept(self->nakamaUserData.UserID.value_or(""));
            // Recorded as soon as the action returns, and even when no action was given, so it
            // counts taps and not completed friendships.
            Design("Request Accepted");
        });
    }
    if (auto* reject = rejectButton.Get()) {
        reject->onClick.RemoveAllListeners();
        reject->onClick.AddListener([self, onReject = std::move(onReject)] {
            if (!self) return;
            if (onReject) onReject(self->nakamaUserData.UserID.value_or(""));
            Design("Request Rejected");
        });
    }
    // A sender without a display name still gets the sentence, with nothing in the yellow part.
    if (auto* message = messageText.Get()) message->text = RequestMessage(nakamaUserData.DisplayName.value_or(""));
    co_return this;
}

void RequestNotificationItemPresenter::OnInspectProfile() { OpenProfileFromRow(nakamaUserData.UserID.value_or("")); }
