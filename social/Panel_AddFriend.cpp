/*
 * Sends friend requests from two sources, the typed code and the suggestion rows, and builds those
 * rows. Setup publishes the presence first and then fills the list between raising and lowering
 * the overlay. The button handlers return at once and start a task; that task holds the panel
 * weakly and tests the reference after an await before it touches members, because the panel can
 * be destroyed while the server answers. Both paths meet in RequestSent, after which the row is
 * removed or the page closes. suggestionsItemDict links a user id back to its row.
 */
#include "social/Panel_AddFriend.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"

void Panel_AddFriend::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"InputText", InputText.Get() != nullptr},
                                     {"errorText", errorText.Get() != nullptr},
                                     {"suggestionsParent", suggestionsParent.Get() != nullptr},
                                     {"loadingAnimation", loadingAnimation.Get() != nullptr},
                                     {"nothingText", nothingText.Get() != nullptr}});
#endif
}

void Panel_AddFriend::ShowOverlay(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) {
        if (shown) {
            overlay->EnableLoadingAnimation();
        } else {
            overlay->DisableLoadingAnimation();
        }
    }
}

// Works on UTF-8 bytes: each of these digits is two bytes, a lead (D9 or DB) and a second byte
// whose distance from A0 or B0 is the value. The bytes DB B1 DB B2 become "12". Other bytes are
// copied one by one, so letters that share the same lead bytes survive.
std::string Panel_AddFriend::NormaliseDigits(std::string_view code) {
    std::string out;
    out.reserve(code.size());
    for (size_t i = 0; i < code.size(); ++i) {
        const auto lead = static_cast<unsigned char>(code[i]);
        // Zero at the end of the string matches neither range, so a cut-off lead byte is copied
        // and nothing is read past the end.
        const auto next = i + 1 < code.size() ? static_cast<unsigned char>(code[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {  // U+0660..U+0669
            out += static_cast<char>('0' + (next - 0xA0));
            // The second byte is already used up; without this step it would be copied as a stray
            // byte.
            ++i;
        } else if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) {  // U+06F0..U+06F9
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += static_cast<char>(lead);
        }
    }
    return out;
}

// ---- opening --------------------------------------------------------------------------------------

Task<void> Panel_AddFriend::Setup() {
    auto self = WeakRef(this);
    if (!nakamaManager) throw std::runtime_error("Panel_AddFriend: no game server");
    auto status = nakamaManager->UpdateSelfStatus(FriendStatus::Menu);
    co_await std::move(status);
    if (!self) co_return;
    ShowOverlay(true);
    auto listing = SetupSuggestionsSection();
    co_await std::move(listing);
    if (!self) co_return;
    ShowOverlay(false);
}

Task<void> Panel_AddFriend::SetupSuggestionsSection() {
    auto self = WeakRef(this);
    auto fetching = nakamaManager->GetFriendSuggestionDictionary();
    auto suggestions = co_await std::move(fetching);
    if (!self) co_return;
    if (suggestions.empty()) {
        auto* coordinator = ClientCoordinator::Instance();
        const bool purchasing = coordinator ? coordinator->hasPurchase : true;
        // Having no coordinator counts as purchasing, so the notice stays hidden; it shows only
        // when there is a coordinator and its hasPurchase is false.
        if (auto* nothing = nothingText.Get()) nothing->SetActive(!purchasing);
        co_return;
    }
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = suggestionsParent.Get();
    if (!catalogue || !parent) throw std::runtime_error("Panel_AddFriend: no place for the suggestions");
    // The stored list grows at its end: the newest suggestion comes first.
    for (auto it = suggestions.rbegin(); it != suggestions.rend(); ++it) {
        auto* object = catalogue->Instantiate(friendUIItemTemplate, parent);
        auto* row = object ? object->GetComponent<FriendSugestionItemPresenter>() : nullptr;
        if (!row) throw std::runtime_error("Panel_AddFriend: no suggestion row template");
        object->SetName(friendUIItemTemplate + "_" + it->first);
        // Each row is awaited before the next is made. The click callback can outlive this
        // coroutine, so it holds the panel weakly and does nothing once the panel is gone.
        auto setting = row->Setup(it->second, [self](std::string userId) {
            if (self) FireAndForget(self->StartTask([panel = self.Get(), userId] { return panel->SendFromRow(userId); }));
        });
        co_await std::move(setting);
        if (!self) co_return;
        suggestionsItemDict[it->first] = WeakRef(row);
    }
}

// ---- requests ----------------------------------------------------------------------------------------

void Panel_AddFriend::RequestSent() {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Friend", "Request sent", "Panel_AddFriend");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(kRequestSentToast));
    }
}

// The row goes once the request went out; with a full friends list (nothing sent; the friends
// service says so) or a failed request it stays for another try.
Task<void> Panel_AddFriend::SendFromRow(std::string userId) {
    auto self = WeakRef(this);
    bool sent = false;
    try {
        if (!nakamaManager) throw std::runtime_error("no game server");
        auto sending = nakamaManager->SendFriendRequest(userId);
        sent = co_await std::move(sending);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Panel_AddFriend: the request to ") + userId + " failed: " + error.what());
        co_return;
    }
    if (!self || !sent) co_return;
    RequestSent();
    // The entry is erased even when the row object is already gone, so the map keeps no dead
    // reference for this user.
    if (auto it = suggestionsItemDict.find(userId); it != suggestionsItemDict.end()) {
        if (auto* row = it->second.Get()) row->GetGameObject().Destroy();
        suggestionsItemDict.erase(it);
    }
}

void Panel_AddFriend::AddFriendButton() {
    std::string code = InputText ? InputText->GetText() : std::string();
    // The code is copied out of the field before the task starts, so typing while the request runs
    // does not change what is sent.
    FireAndForget(StartTask([this, code = std::move(code)] { return SendByCode(code); }));
}

// Sent: toast, then the page closes. Not sent without an exception: the overlay lifts and the
// typed code stays. Exception: it is logged and kWrongCodeText is shown.
Task<void> Panel_AddFriend::SendByCode(std::string code) {
    auto self = WeakRef(this);
    ShowOverlay(true);
    // Only a field with no characters stops here; a code made of blanks goes on to the server.
    if (code.empty()) {
        ShowOverlay(false);
        if (auto* error = errorText.Get()) error->text = kEmptyCodeText;
        co_return;
    }
    bool sent = false;
    try {
        if (!nakamaManager) throw std::runtime_error("no game server");
        auto sending = nakamaManager->SendFriendRequestByUsername(NormaliseDigits(code));
        sent = co_await std::move(sending);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("Panel_AddFriend: the request by code failed: ") + error.what());
        if (!self) co_return;
        ShowOverlay(false);
        if (auto* text = errorText.Get()) text->text = kWrongCodeText;
        co_return;
    }
    if (!self) co_return;
    if (sent) {
        RequestSent();
        Close();
    }
    ShowOverlay(false);
}

// ---- leaving -----------------------------------------------------------------------------------------

void Panel_AddFriend::Close() {
    // The back button, escape and a sent request all lead here; the flag lets only the first one
    // through, so the main screen is not opened twice.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    coordinator->CloseAllPopup();
    // Not this screen's task: the main screen replaces it while the opening runs.
    TaskScope unowned(CancellationToken::None());
    FireAndForget(coordinator->OpenMainScreen({.landOn = MainScreenTab::Friends}));
}

void Panel_AddFriend::OnEscapeButton() { Close(); }
