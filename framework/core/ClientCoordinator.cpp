/*
 * Moves the client between screens and dialogs. An open instantiates a template under the main
 * canvas, checks its component and records a weak reference together with the instance handle;
 * leaving means taking that record off its list and releasing the handle. Blocking opens drop the
 * old top before loading, while the async ones share OpenAsyncCore and drop it afterwards. Canvas,
 * camera, overlay and game holders are reached through sceneDataHolder, which is checked on each
 * use.
 */
#include "framework/core/ClientCoordinator.h"

#include <algorithm>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/world/Camera.h"
#include "framework/core/GlobalLogger.h"
#include "framework/widgets/LoadingAnimation.h"

namespace {

// Not owning: the first coordinator created sets it, and only that one's destruction clears it.
ClientCoordinator* instance = nullptr;

constexpr std::string_view kCloneSuffix = "(Clone)";

// Recognises an instance by its object's name, the catalogue key plus the clone suffix, so
// renaming an opened object hides it from these lookups. Null is accepted because the weak
// references passed in may have expired.
bool IsNamed(const Component* component, const std::string& key) {
    return component != nullptr && component->GetGameObject().Name() == key + std::string(kCloneSuffix);
}

bool IsGameScreen(const std::string& key) { return key == "Panel_OfflineGame" || key == "Panel_OnlineGame"; }

// Counting upwards reaches each child only as long as Destroy leaves it in the holder's list for
// now. Switching the child off first makes it inactive even if its destruction comes later.
void DestroyChildren(GameObject* holder) {
    if (!holder) return;
    for (size_t i = 0; i < holder->ChildCount(); ++i) {
        if (auto* child = holder->GetChild(i)) {
            child->SetActive(false);
            child->Destroy();
        }
    }
}

template <typename T>
T* ComponentOf(GameObject* object, const std::string& key) {
    auto* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) throw std::logic_error("the template " + key + " has no " + key + " component on its root");
    return component;
}

}  // namespace

// ---- Asynchronous parts: free coroutines holding the coordinator weakly ---------------------

namespace {

template <typename T>
struct Opened {
    T* component = nullptr;
    InstanceHandle handle;
};

// The instance's T, or an error (with the instance given back) when the load failed or the
// template's root lacks the component.
template <typename T>
Opened<T> TakeOpened(InstanceHandle handle, const WeakRef<GameObject>& object, const std::string& key) {
    // The object is tested besides the status, since it can be gone although the load succeeded;
    // the error text is then empty and the generic message is used.
    if (handle.Status() != AsyncOperationStatus::Succeeded || !object) {
        throw std::runtime_error(handle.Error().empty() ? "could not open " + key : handle.Error());
    }
    try {
        return {ComponentOf<T>(object.Get(), key), handle};
    } catch (...) {
        // The handle is on no list yet, so no later Back or close would release this instance.
        handle.Release();
        throw;
    }
}

}  // namespace

// The key is taken by value so that the coroutine frame owns it across the wait, and `self` is
// tested again after the wait because the coordinator can be destroyed during the load.
template <typename T>
Task<T*> ClientCoordinator::OpenAsyncCore(WeakRef<ClientCoordinator> self, std::string key, bool keepLast) {
    self->ShowOverlay(true);
    Opened<T> opened;
    try {
        InstanceHandle handle = self->Catalogue().InstantiateAsync(key, self->MainCanvasObject());
        WeakRef<GameObject> object = co_await handle.ToTask();
        opened = TakeOpened<T>(handle, object, key);
    } catch (...) {
        // Neither list has been changed at this point, so the overlay is all there is to undo.
        if (self) self->ShowOverlay(false);
        throw;
    }
    // With the coordinator gone there is no list to join. The typed opens pass this null to
    // CastOpened, which throws, so their callers see an error and not a null.
    if (!self) co_return nullptr;
    // Only now does the top go: the old screen stays visible while the new one loads, and what
    // is on top at this moment is what gets replaced (others may have opened dialogs meanwhile).
    if constexpr (std::is_same_v<T, Panel>) {
        // With screens A, B open and C loaded, the result is A, C, or A, B, C with keepLast.
        if (!keepLast) self->ReplaceTopPanel();
        self->PushPanel(key, {WeakRef(opened.component), opened.handle});
    } else {
        if (!keepLast) self->RemoveTopPopup();
        self->AppendPopup({WeakRef(opened.component), opened.handle});
    }
    self->ShowOverlay(false);
    co_return opened.component;
}

Task<void> BackToMainScreen(WeakRef<ClientCoordinator> self) {
    if (!self) co_return;
    auto opening = self->OpenMainScreen();
    (void)co_await std::move(opening);
}

// ---- The coordinator -------------------------------------------------------------------------

ClientCoordinator* ClientCoordinator::Instance() { return instance; }

// startsTheClient is read here, so it has to be set before creation. A second coordinator without
// it stays alive but neither becomes Instance() nor listens to the back key. The instance is set
// before the start-up runs, so that start-up code can already reach it.
void ClientCoordinator::OnCreated() {
    if (startsTheClient && instance != nullptr) {
        // A second coordinator leaves the running one, its registry and its screens alone.
        GetGameObject().Destroy();
        return;
    }
    if (instance == nullptr) instance = this;
    if (instance == this) ListenToBackKey();  // ClientCoordinatorBackKey.cpp
    if (startsTheClient) StartTheClient();  // ClientCoordinatorStartup.cpp
}

void ClientCoordinator::OnDestroyed() {
    StopListeningToBackKey();
    // The comparison keeps a duplicate that destroys itself from clearing the running coordinator.
    if (instance == this) instance = nullptr;
}

void ClientCoordinator::SetCameraProperties(float cameraSize, const Vector3& cameraPosition) {
    auto* holder = sceneDataHolder.Get();
    auto* camera = holder ? holder->mainCamera.Get() : nullptr;
    if (!camera) {
        GlobalLogger::LogError("SetCameraProperties: no main camera");
        return;
    }
    camera->orthographicSize = cameraSize;
    camera->GetGameObject().SetPosition(cameraPosition);
}

// Throws because nothing can be opened without a parent. In a blocking open without keepLast the
// old top has already gone by then.
GameObject* ClientCoordinator::MainCanvasObject() const {
    auto* holder = sceneDataHolder.Get();
    auto* canvas = holder ? holder->mainCanvas.Get() : nullptr;
    if (!canvas) throw std::logic_error("ClientCoordinator: the scene has no main canvas");
    return &canvas->GetGameObject();
}

AssetCatalogue& ClientCoordinator::Catalogue() const {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) throw std::logic_error("ClientCoordinator: no asset catalogue");
    return *catalogue;
}

// A scene without an overlay is fine: loads then run with nothing shown.
void ClientCoordinator::ShowOverlay(bool shown) const {
    auto* holder = sceneDataHolder.Get();
    auto* overlay = holder ? holder->loadingAnimation.Get() : nullptr;
    if (!overlay) return;
    if (shown) overlay->EnableLoadingAnimation();
    else overlay->DisableLoadingAnimation();
}

// The record leaves the stack before anything is destroyed, so code run by the destruction no
// longer finds it there. An online game clears both holders, an offline one only the game holder;
// if the panel object is already gone, just the handle is released.
void ClientCoordinator::ReplaceTopPanel() {
    if (panels.empty()) return;
    auto top = std::move(panels.back());
    panels.pop_back();
    if (auto* panel = top.panel.Get()) {
        if (IsNamed(panel, "Panel_OnlineGame")) {
            DestroyGameInstanced();
            DestroyPhotonInstanced();
        } else if (IsNamed(panel, "Panel_OfflineGame")) {
            DestroyGameInstanced();
        }
    }
    top.handle.Release();
}

void ClientCoordinator::PushPanel(const std::string& key, OpenedPanel opened) {
    // Copied before the move below empties `opened`. This and IsPanelGameUp describe the last
    // screen pushed; Back and CloseAllPanels do not update them.
    current = opened;
    panels.push_back(std::move(opened));
    IsPanelGameUp = IsGameScreen(key);
}

Panel* ClientCoordinator::OpenPanelByName(const std::string& key, bool keepLast) {
    if (!keepLast) ReplaceTopPanel();
    auto handle = Catalogue().InstantiateAsync(key, MainCanvasObject());
    const auto object = handle.WaitForCompletion();
    auto opened = TakeOpened<Panel>(handle, object, key);
    PushPanel(key, {WeakRef(opened.component), opened.handle});
    return opened.component;
}

Task<Panel*> ClientCoordinator::OpenPanelAsyncByName(std::string key, bool keepLast) {
    // The lambda holds the coordinator weakly and owns its key, as the caller's string may be gone
    // before the load ends.
    return StartTask([self = WeakRef(this), key = std::move(key), keepLast] {
        return OpenAsyncCore<Panel>(self, key, keepLast);
    });
}

// Taking from the end shifts no other dialog, so the remaining Index values stay right.
// currentDialog is left for the caller to update.
void ClientCoordinator::RemoveTopPopup() {
    if (popups.empty()) return;
    auto top = std::move(popups.back());
    popups.pop_back();
    top.handle.Release();
}

void ClientCoordinator::AppendPopup(OpenedPopup opened) {
    currentDialog = opened.popup;
    popups.push_back(std::move(opened));
    // Index is the position from the bottom: the third open dialog gets 2.
    if (auto* popup = popups.back().popup.Get()) popup->Index = static_cast<int>(popups.size()) - 1;
}

Popup* ClientCoordinator::OpenPopupByName(const std::string& key, bool keepLast) {
    if (!keepLast) RemoveTopPopup();
    GlobalLogger::Log(key, Color::Black());
    auto handle = Catalogue().InstantiateAsync(key, MainCanvasObject());
    const auto object = handle.WaitForCompletion();
    auto opened = TakeOpened<Popup>(handle, object, key);
    AppendPopup({WeakRef(opened.component), opened.handle});
    return opened.component;
}

Task<Popup*> ClientCoordinator::OpenPopupAsyncByName(std::string key, bool keepLast) {
    return StartTask([self = WeakRef(this), key = std::move(key), keepLast] {
        return OpenAsyncCore<Popup>(self, key, keepLast);
    });
}

// Needed after a removal from the middle. Index is written before InitCanvas is called again with
// the dialog's own layer; an expired dialog still takes up its position.
void ClientCoordinator::Renumber() {
    for (size_t i = 0; i < popups.size(); ++i) {
        if (auto* popup = popups[i].popup.Get()) {
            popup->Index = static_cast<int>(i);
            popup->InitCanvas(popup->SortingLayerName);
        }
    }
}

// A null popup steps back a screen even while dialogs are open, and so does a popup given when the
// list is empty. With dialogs A, B, C, Back(B) leaves A, C, makes C the current dialog and changes
// its Index from 2 to 1.
void ClientCoordinator::Back(Popup* popup) {
    if (!popups.empty() && popup != nullptr) {
        auto it = std::find_if(popups.begin(), popups.end(), [&](const auto& o) { return o.popup.Get() == popup; });
        if (it == popups.end()) it = std::prev(popups.end());  // no longer on the list: the top one goes
        auto leaving = std::move(*it);
        popups.erase(it);
        currentDialog = popups.empty() ? WeakRef<Popup>() : popups.back().popup;
        leaving.handle.Release();
        Renumber();
        return;
    }
    if (panels.size() > 1) {
        auto top = std::move(panels.back());
        panels.pop_back();
        top.handle.Release();  // the game holders stay: screens below may still use them
        return;
    }
    // Reached with one screen or none. The last screen stays on the stack here while the main
    // screen opens; nobody awaits that, hence the weak reference.
    DestroyGameInstanced();
    DestroyPhotonInstanced();
    FireAndForget(StartTask([self = WeakRef(this)] { return BackToMainScreen(self); }));
}

void ClientCoordinator::CloseAllPopup() {
    GlobalLogger::Log("Closing All popup");
    // Counted up front, so the loop ends after that many removals even if a release leads to
    // another dialog opening.
    const size_t count = popups.size();
    for (size_t i = 0; i < count; ++i) RemoveTopPopup();
}

// Runs until the stack is empty and, unlike ReplaceTopPanel, leaves the game holders' children in
// place.
void ClientCoordinator::CloseAllPanels() {
    while (!panels.empty()) {
        auto top = std::move(panels.back());
        panels.pop_back();
        top.handle.Release();
    }
}

void ClientCoordinator::BackPopup() { RemoveTopPopup(); }

int ClientCoordinator::PopupStackCount() const { return static_cast<int>(popups.size()); }

bool ClientCoordinator::PopupIsUpByName(const std::string& key) const {
    return std::any_of(popups.begin(), popups.end(), [&](const auto& o) { return IsNamed(o.popup.Get(), key); });
}

bool ClientCoordinator::PanelIsUpByName(const std::string& key) const {
    return !panels.empty() && IsNamed(panels.back().panel.Get(), key);
}

// The top screen wins if both match. With A below B, asking for A fails at depth 1 and succeeds at
// depth 2; any other depth finds nothing.
std::pair<bool, Panel*> ClientCoordinator::GetIfPanelIsUpByName(const std::string& key, int depth) const {
    if (panels.empty() || (depth != 1 && depth != 2)) return {false, nullptr};
    Panel* top = panels.back().panel.Get();
    if (IsNamed(top, key)) return {true, top};
    if (depth == 2 && panels.size() > 1) {
        Panel* below = panels[panels.size() - 2].panel.Get();
        if (IsNamed(below, key)) return {true, below};
    }
    return {false, nullptr};
}

void ClientCoordinator::DestroyGameInstanced() {
    if (auto* holder = sceneDataHolder.Get()) DestroyChildren(holder->gameHolder.Get());
}

void ClientCoordinator::DestroyPhotonInstanced() {
    if (auto* holder = sceneDataHolder.Get()) DestroyChildren(holder->photonHolder.Get());
}

// A screen whose object has gone appears as null, so positions match the stack and callers have to
// check each pointer.
std::vector<Panel*> ClientCoordinator::panelStack() const {
    std::vector<Panel*> list;
    for (const auto& o : panels) list.push_back(o.panel.Get());
    return list;
}

std::vector<Popup*> ClientCoordinator::popupList() const {
    std::vector<Popup*> list;
    for (const auto& o : popups) list.push_back(o.popup.Get());
    return list;
}
