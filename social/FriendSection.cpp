/*
 * Builds the rows of mutual friends and keeps them in step with events from the broker. Setup
 * fetches the friends, places one row for each entry of the manager's dictionary and subscribes
 * last. A row sits in rowsSettingUp from its creation until its own asynchronous set-up ends, and
 * moves to friendsItemPresenterDictionary only on success; the event handlers find rows through
 * these two maps. Work that waits on the server or a screen runs as coroutines, which check weak
 * references after a wait because the section, a row or a screen may be gone by then.
 */
#include "social/FriendSection.h"

#include <algorithm>
#include <optional>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaManager.h"
#include "social/ColourMarkup.h"
#include "social/DirectChatScreen.h"
#include "social/Panel_AddFriend.h"

namespace {

void ShowOverlay(const WeakRef<LoadingAnimation>& overlay, bool shown) {
    auto* loading = overlay.Get();
    if (!loading) return;
    if (shown) {
        loading->EnableLoadingAnimation();
    } else {
        loading->DisableLoadingAnimation();
    }
}

}  // namespace

void FriendSection::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"loadingAnimation", loadingAnimation.Get() != nullptr},
                                     {"inviteToFriendButton", inviteToFriendButton.Get() != nullptr},
                                     {"usernameText", usernameText.Get() != nullptr},
                                     {"copyUsernameButton", copyUsernameButton.Get() != nullptr},
                                     {"scrollRect", scrollRect.Get() != nullptr},
                                     {"friendsParent", friendsParent.Get() != nullptr},
                                     {"alertObject", alertObject.Get() != nullptr},
                                     {"nothingText", nothingText.Get() != nullptr}});
#endif
}

void FriendSection::OnDestroyed() { Unsubscribe(); }

void FriendSection::Subscribe() {
    // The flag keeps a repeated call from adding the handlers twice. Without a broker it stays
    // false, so a later call can still subscribe.
    if (!eventBroker || subscribed) return;
    subscribed = true;
    eventBroker->FriendStatusUpdated.Add(*this, &FriendSection::OnFriendStatusUpdated);
    eventBroker->SocketOnReceivedChannelMessage.Add(*this, &FriendSection::OnReceivedChannelMessage);
    eventBroker->DeleteDirectChat.Add(*this, &FriendSection::OnDeleteDirectChat);
}

void FriendSection::Unsubscribe() {
    if (!eventBroker || !subscribed) return;
    subscribed = false;
    eventBroker->FriendStatusUpdated.Remove(*this, &FriendSection::OnFriendStatusUpdated);
    eventBroker->SocketOnReceivedChannelMessage.Remove(*this, &FriendSection::OnReceivedChannelMessage);
    eventBroker->DeleteDirectChat.Remove(*this, &FriendSection::OnDeleteDirectChat);
}

// ---- building ------------------------------------------------------------------------------------

Task<void> FriendSection::Setup() {
    // The flag is set before the first wait, so a second call during the fetch returns at once
    // instead of building the rows twice. A failed fetch clears it again.
    if (isInitialized) co_return;
    isInitialized = true;
    auto self = WeakRef(this);
    // The main screen may be made before the services of the session are registered.
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    if (!eventBroker) eventBroker = ServiceLocator::TryFind<EventBroker>();
    if (!nakamaManager) throw std::runtime_error("FriendSection: no game server");
    ShowOverlay(loadingAnimation, true);
    try {
        // The returned list is dropped here: SetupFriendSection reads the manager's
        // mutualFriendsDictionary instead.
        auto fetching = nakamaManager->GetFriendMutualList();
        (void)co_await std::move(fetching);
    } catch (const std::exception&) {
        // Built again the next time the tab shows.
        if (self) {
            isInitialized = false;
            ShowOverlay(loadingAnimation, false);
        }
        throw;
    }
    if (!self) co_return;
    ClearAll();
    if (auto* add = inviteToFriendButton.Get()) {
        add->onClick.RemoveAllListeners();
        add->onClick.AddListener([self] {
            PlayDialogSound("BUTTON");
            if (self) FireAndForget(self->StartTask([section = self.Get()] { return section->OpenAddFriend(); }));
        });
    }
    const auto own = nakamaManager->selfNakamaUserData;
    const std::string username = own ? own->Username.value_or("") : std::string();
    if (auto* code = usernameText.Get()) {
        code->text = GameExtensions::ToFixFarsi("کد دوستی شما: <color=yellow>" + NeutraliseColourTags(username) + "</color>", false, false);
    }
    if (auto* copy = copyUsernameButton.Get()) {
        copy->onClick.RemoveAllListeners();
        copy->onClick.AddListener([self] { if (self) self->CopyUsernameToClipboard(); });
    }
    // The rows are placed before Subscribe, so the first presence update finds them through RowOf
    // and does not take their friends for new ones.
    SetupFriendSection();
    ShowOverlay(loadingAnimation, false);
    Subscribe();
}

Task<void> FriendSection::OpenAddFriend() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_AddFriend>(false);
    auto* screen = co_await std::move(opening);
    if (!screen) co_return;
    auto setting = screen->Setup();
    co_await std::move(setting);
}

void FriendSection::SetupFriendSection() {
    std::vector<FriendData> friends;
    if (nakamaManager) {
        for (const auto& [id, data] : nakamaManager->mutualFriendsDictionary) friends.push_back(data);
    }
    // Orders by the numeric value of the presence: Offline (4), Menu (0) and OnlineMatch (3) come
    // out as Menu, OnlineMatch, Offline. The stable sort leaves friends of equal presence in the
    // order in which the dictionary gave them.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const FriendData& a, const FriendData& b) { return a.Status < b.Status; });
    auto* coordinator = ClientCoordinator::Instance();
    // A missing coordinator counts as a purchase in progress, which keeps the empty-list text from
    // being switched on.
    const bool purchasing = coordinator ? coordinator->hasPurchase : true;
    if (friends.empty() && !purchasing) {
        if (auto* nothing = nothingText.Get()) nothing->SetActive(true);
    }
    // The section's dot starts off, before any row is made; a row whose set-up ends with its own
    // dot lit turns it on again.
    SetAlertActive(false);
    for (auto& data : friends) CreateFriendItem(std::move(data));
}

void FriendSection::CreateFriendItem(FriendData data) {
    auto* catalogue = AssetCatalogue::Current();
    auto* parent = friendsParent.Get();
    auto* object = catalogue && parent ? catalogue->Instantiate(friendItemPresenterTemplate, parent) : nullptr;
    auto* row = object ? object->GetComponent<FriendItemPresenter>() : nullptr;
    if (!row) {
        GlobalLogger::LogError("FriendSection: no friend row template \"" + friendItemPresenterTemplate + "\"");
        return;
    }
    const std::string id = data.FriendUserId();
    object->SetName(friendItemPresenterTemplate + "_" + id);
    // The chat button shows only if the catalogue holds the chat screen's template.
    if (auto* chat = row->directChatButton.Get()) chat->GetGameObject().SetActive(catalogue->HasTemplate(kDirectChatScreenKey));
    // Entered before the task starts, because the task removes this entry at its end. The other
    // way round, a set-up that finished without waiting would leave its entry behind.
    rowsSettingUp[id] = WeakRef(row);
    FireAndForget(StartTask([this, row = WeakRef(row), data = std::move(data)] { return CreateFriendItemAsync(row, data); }));
}

// A row whose set-up fails stays as far as it got, out of reach of the live updates.
Task<void> FriendSection::CreateFriendItemAsync(WeakRef<FriendItemPresenter> row, FriendData data) {
    auto self = WeakRef(this);
    // Copied out first, since data is moved into the row's Setup and the id is still needed for
    // the log and both maps.
    const std::string id = data.FriendUserId();
    if (!row) co_return;
    FriendItemPresenter* done = nullptr;
    try {
        // The row keeps this callback, so it holds the section weakly: a tap after the section is
        // gone does nothing.
        auto setting = row->Setup(std::move(data), [self](std::string userId) {
            if (self) self->JoinDirectChat(std::move(userId));
        });
        done = co_await std::move(setting);
    } catch (const std::exception& error) {
        GlobalLogger::LogError("FriendSection: the row of " + id + " failed: " + error.what());
    }
    if (!self) co_return;
    // Runs after success and failure alike. The entry is erased only if it still points to this
    // row; it may have been removed, or replaced by a newer row for the same friend, during the
    // wait.
    if (auto it = rowsSettingUp.find(id); it != rowsSettingUp.end() && it->second.Get() == row.Get()) rowsSettingUp.erase(it);
    if (!done || !row) co_return;
    if (done->IsAlertObjectActive) SetAlertActive(true);
    friendsItemPresenterDictionary[id] = WeakRef(done);
}

// Rows still in set-up are destroyed as well. Their tasks may yet resume, and the checks in
// CreateFriendItemAsync keep a vanished row out of the finished map.
void FriendSection::ClearAll() {
    for (auto& [id, row] : friendsItemPresenterDictionary) {
        if (auto* presenter = row.Get()) presenter->GetGameObject().Destroy();
    }
    for (auto& [id, row] : rowsSettingUp) {
        if (auto* presenter = row.Get()) presenter->GetGameObject().Destroy();
    }
    friendsItemPresenterDictionary = {};
    rowsSettingUp = {};
}

// A finished row wins. An entry whose row no longer exists counts as not found, and the search
// goes on to the rows in set-up if the caller allows them. The result may be null.
FriendItemPresenter* FriendSection::RowOf(const std::string& userId, bool settingUpToo) const {
    if (auto it = friendsItemPresenterDictionary.find(userId); it != friendsItemPresenterDictionary.end()) {
        if (auto* row = it->second.Get()) return row;
    }
    if (!settingUpToo) return nullptr;
    auto it = rowsSettingUp.find(userId);
    return it != rowsSettingUp.end() ? it->second.Get() : nullptr;
}

// ---- actions ---------------------------------------------------------------------------------------

// The chat opens over the main screen, which keeps this list with its rows and dots.
void FriendSection::JoinDirectChat(std::string nakamaUserId) {
    FireAndForget(StartTask([this, userId = std::move(nakamaUserId)] { return OpenDirectChat(userId); }));
}

Task<void> FriendSection::OpenDirectChat(std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator || !nakamaManager) co_return;
    auto opening = coordinator->OpenPanelAsync<DirectChatScreen>(true);
    DirectChatScreen* chat = co_await std::move(opening);
    if (!chat) co_return;
    // The player can close the chat screen while the channel is being joined, so it is held weakly
    // and checked before further use.
    auto chatRef = WeakRef(chat);
    // Stays empty when joining throws; the failure is logged and then handled below, outside the
    // catch block, together with closing the screen.
    std::optional<Channel> channel;
    try {
        auto joining = nakamaManager->JoinDirectChatByUserId(userId);
        channel = co_await std::move(joining);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning("JoinDirectChat: the channel with " + userId + " could not be joined: " + error.what());
    }
    if (!chatRef) co_return;
    if (!channel) {
        // Nothing to chat in: the player is back on the list with a word why.
        chatRef->Close();
        if (auto* current = ClientCoordinator::Instance()) current->CreateToastMsg(GameExtensions::ToFixFarsi(kChatFailedToast));
        co_return;
    }
    co_await chatRef->Setup(*channel, std::move(userId));
}

void FriendSection::CopyUsernameToClipboard() {
    PlayDialogSound("BUTTON");
    // The copied text is the manager's NakamaUsername, whereas the label made in Setup reads
    // selfNakamaUserData.
    const std::string username = nakamaManager ? nakamaManager->NakamaUsername : std::string();
    Application::Shared().SetClipboardText(username);
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(GameExtensions::ToFixFarsi(kCopiedToast));
    if (auto* copy = copyUsernameButton.Get()) copy->SetInteractable(false);
    GlobalLogger::Log("CopyUsernameToClipboard Clicked : " + username);
}

void FriendSection::MoveItemToTop(RectTransform& row) {
    // Changes the sibling order first, then rebuilds the parent's layout at once so that the
    // positions follow the new order without waiting for a later layout pass.
    row.GetGameObject().SetAsFirstSibling();
    if (auto* parent = friendsParent.Get()) {
        if (auto* content = parent->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    }
}

void FriendSection::SetAlertActive(bool active) {
    if (auto* dot = alertObject.Get()) dot->SetActive(active);
}

// ---- live updates ----------------------------------------------------------------------------------

void FriendSection::OnFriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses) {
    if (!statuses) return;
    FriendStatusTable missing;
    for (const auto& [id, status] : *statuses) {
        // Rows in set-up count too, so only friends without any row go on to AddNewFriends.
        if (auto* row = RowOf(id, true)) {
            row->SetFriendStatus(status);
        } else {
            missing.emplace(id, status);
        }
    }
    if (missing.empty()) return;
    // The table is refilled by the next update: the walk keeps its own copy.
    FireAndForget(StartTask([this, missing = std::move(missing)] { return AddNewFriends(missing); }));
}

// Friends who became mutual after the build join at the bottom.
Task<void> FriendSection::AddNewFriends(FriendStatusTable statuses) {
    auto self = WeakRef(this);
    for (const auto& [id, status] : statuses) {
        if (!nakamaManager) co_return;
        // The list is fetched anew for each id. Every wait lets other events in, which is why the
        // section and the row are checked again after it.
        auto fetching = nakamaManager->GetFriendMutualList();
        const auto friends = co_await std::move(fetching);
        if (!self) co_return;
        if (RowOf(id, true)) continue;  // made while the list was read
        // A plain reference for the lambda to capture; structured bindings could not be captured
        // before C++20.
        const std::string& friendId = id;
        const bool listed = std::any_of(friends.begin(), friends.end(),
                                        [&friendId](const Friend& record) { return record.user.id == friendId; });
        auto cached = nakamaManager->mutualFriendsDictionary.find(id);
        // A row needs the friend both in the fetched list and in the manager's dictionary.
        // Otherwise the id is skipped and gets no row from this update.
        if (!listed || cached == nakamaManager->mutualFriendsDictionary.end()) continue;
        // Stored in the dictionary entry first, so the row is built from the presence that came
        // with the update.
        cached->second.Status = status;
        CreateFriendItem(cached->second);
    }
}

void FriendSection::OnReceivedChannelMessage(const ChannelMessage& message) {
    const std::string line = "OnReceivedChannelMessage : " + message.content;
    GlobalLogger::Log(line);
    // Only direct messages concern this list; one that carries a group id is logged and left
    // alone.
    if (!message.groupId.empty()) return;
    // Looks among finished rows only, by the sender's id. A message from anyone else, the player
    // included, changes no row.
    auto* row = RowOf(message.senderId, false);
    if (!row) return;
    row->UpdateMessage(message);
    GlobalLogger::Log(line);
    if (auto* rect = row->GetGameObject().GetComponent<RectTransform>()) MoveItemToTop(*rect);
    // UpdateMessage leaves the dot alone, so the row's dot and the section's are both lit here.
    row->SetAlertActive(true);
    SetAlertActive(true);
}

void FriendSection::OnDeleteDirectChat(const std::string& userId) {
    if (nakamaManager) {
        auto& stored = nakamaManager->directChatChannelPersistentDataDictionary;
        // Keys are gathered first and removed afterwards, so the store does not change while its
        // keys are walked. This clean-up goes by mutualFriendsDictionary and not by userId: the
        // removed friend's record goes only if the dictionary has already dropped them, and
        // records of other former friends go with it.
        std::vector<std::string> gone;
        for (const auto& key : stored.Keys()) {
            if (!nakamaManager->mutualFriendsDictionary.count(key)) {
                GlobalLogger::Log("JoinDirectChatAllMutualFriend REMOVE local direct chat datat : " + key);
                gone.push_back(key);
            }
        }
        for (const auto& key : gone) stored.Remove(key);
    }
    // The row goes whatever the dictionary says, whether finished or still in set-up. Erasing the
    // entry also lets RowOf report the friend as absent, so a later presence update can add them
    // again if they become mutual once more.
    for (auto* rows : {&friendsItemPresenterDictionary, &rowsSettingUp}) {
        if (auto it = rows->find(userId); it != rows->end()) {
            if (auto* row = it->second.Get()) row->GetGameObject().Destroy();
            rows->erase(it);
        }
    }
}
