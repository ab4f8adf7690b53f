#pragma once
// The one long-lived scene object of the client: the client state (online or offline), the
// purchase flag, the names of dialogs shown since the last reset, and the navigation. Screens
// (Panel) are kept on a stack and dialogs (Popup) on a list used as a stack; both are opened from
// the asset catalogue by class name and released (destroyed) when they leave. Opening never
// sets a screen or dialog up: the opener calls its Setup at once.
//
// The async opens return the opened object when they resume; use it at once (call Setup) and
// keep a WeakRef if it must be reached later.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/Vector3.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "framework/core/DeepLinkType.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/core/PemtarClientState.h"
#include "framework/core/Panel.h"
#include "framework/core/Popup.h"
#include "framework/core/SceneDataHolder.h"
#include "framework/core/ServiceLocator.h"

class BIManager;
class InputSystem;

// How the main screen is opened: loaded over frames or on the spot (as OpenPanel), its set-up
// awaited (the opening completes with it) or only started, online or offline, and the tab it
// then lands on (with an awaited set-up).
struct MainScreenOpening {
    bool loadNow = false;
    bool awaitSetUp = true;
    bool offline = false;
    std::optional<MainScreenTab> landOn;
};

class ClientCoordinator final : public Component {
public:
    // The running coordinator: the first one created.
    [[nodiscard]] static ClientCoordinator* Instance();

    WeakRef<SceneDataHolder> sceneDataHolder;  // editor-set
    PemtarClientState clientState = PemtarClientState::None;
    bool IsPanelGameUp = false;
    bool hasPurchase = true;
    std::vector<std::string> ShownPopups;
    std::string deeplinkURL = "[none]";

    [[nodiscard]] PemtarClientState ClientState() const { return clientState; }
    void SwitchClientState(PemtarClientState state) { clientState = state; }

    // The main camera for a board: orthographic size and position from the board's asset.
    void SetCameraProperties(float cameraSize, const Vector3& cameraPosition);
    template <typename BoardAsset>
    void SetCameraProperties(const BoardAsset& asset) {
        SetCameraProperties(asset.cameraSize, asset.cameraPosition);
    }

    // ---- Screens ------------------------------------------------------------------------------
    // Replaces the top screen (or opens over it with keepLast) and waits for the load on the spot.
    // A failed load throws; the replaced screen is already gone then.
    template <typename T>
    T* OpenPanel(bool keepLast = false) {
        return CastOpened<T>(OpenPanelByName(ClassKey<T>(), keepLast));
    }
    // Shows the overlay and loads on the main loop; the old screen stays up until the new one has
    // loaded. A failed load throws to the awaiting opener and leaves the stack as it was.
    template <typename T>
    [[nodiscard]] Task<T*> OpenPanelAsync(bool keepLast = false) {
        return Typed<T>(OpenPanelAsyncByName(ClassKey<T>(), keepLast));
    }

    // ---- Dialogs ------------------------------------------------------------------------------
    // Replaces the top dialog (its Close is not run, no sound plays) or opens over it.
    template <typename T>
    T* OpenPopup(bool keepLast = false) {
        return CastOpened<T>(OpenPopupByName(ClassKey<T>(), keepLast));
    }
    template <typename T>
    [[nodiscard]] Task<T*> OpenPopupAsync(bool keepLast = false) {
        return Typed<T>(OpenPopupAsyncByName(ClassKey<T>(), keepLast));
    }

    // With a dialog (and dialogs open): closes it, or the top one if it is no longer on the list,
    // and renumbers the rest. Otherwise one screen back; from the last screen, a fresh main
    // screen is opened and set up on the main loop.
    void Back(Popup* popup);
    void CloseAllPopup();
    void CloseAllPanels();
    // Removes the top dialog without renumbering the others.
    void BackPopup();

    [[nodiscard]] int PopupStackCount() const;
    template <typename T>
    [[nodiscard]] bool PopupIsUp() const {
        return PopupIsUpByName(ClassKey<T>());
    }
    template <typename T>
    [[nodiscard]] bool PanelIsUp() const {
        return PanelIsUpByName(ClassKey<T>());
    }
    // Depth 1: the top screen; depth 2: the top one or the one below it. (false, null) otherwise.
    template <typename T>
    [[nodiscard]] std::pair<bool, T*> GetIfPanelIsUp(int depth) const {
        auto [found, panel] = GetIfPanelIsUpByName(ClassKey<T>(), depth);
        return {found, dynamic_cast<T*>(panel)};
    }
    // The same by class name, for a screen of a later subsystem.
    [[nodiscard]] std::pair<bool, Panel*> GetIfPanelIsUpByName(const std::string& key, int depth) const;

    void DestroyGameInstanced();
    void DestroyPhotonInstanced();

    // The top screen and dialog, or null; the lists from the bottom up.
    [[nodiscard]] Panel* currentPanel() const { return current.panel.Get(); }
    [[nodiscard]] Popup* currentPopup() const { return currentDialog.Get(); }
    [[nodiscard]] std::vector<Panel*> panelStack() const;
    [[nodiscard]] std::vector<Popup*> popupList() const;

    // ---- The main screen (ClientCoordinatorMainScreen.cpp) ---------------------------------------
    // The main screen sits above every feature (home/): they open it and land on its tabs here,
    // by its catalogue key. OpenMainScreen puts it in place of the top screen and sets it up;
    // false when none opened.
    [[nodiscard]] Task<bool> OpenMainScreen(MainScreenOpening opening = {});
    // Whether the top screen is the main screen.
    [[nodiscard]] bool MainScreenIsUp() const;
    // The main screen on top lands on `tab`; false, and nothing done, when it is not on top.
    bool LandMainScreenOn(MainScreenTab tab);

    // ---- By name (ClientCoordinatorOpen.cpp) ------------------------------------------------------
    // A screen ("Panel_...") in place of the top one, or a dialog ("Popup_...") over the top one
    // on the "Popup" layer, by catalogue key and not set up; null, logged, for any other key.
    Component* OpenByName(const std::string& key);
    // OpenByName once the start-up has put up its first screen; `done` hears whether it opened.
    void OpenOnceStarted(std::string key, std::function<void(bool)> done);

    // ---- Start-up and application events (ClientCoordinatorStartup.cpp) -----------------------
    // Set on the game's coordinator: its creation starts the client, and a second coordinator of
    // that kind destroys its own object. A coordinator made only to navigate leaves it off.
    bool startsTheClient = false;
    // Shuts the registry's services down and builds it anew in its fixed order, applies the
    // engine settings, opens the login screen and, once that is set up, schedules the return
    // reminders. Returns at its first wait; nobody awaits it.
    void ResetServicesAndReloadGame();
    // The purchase manager for the build's market; sets hasPurchase.
    void InitializeDomesticStorePurchasing();
    // The web payment's purchase manager in place of store billing; hasPurchase by the region.
    void FallBackToZarinpal();
    // Whether the phone has the app (a store) installed; logs "ITS " and the package.
    [[nodiscard]] bool IsAppInstalled(const std::string& packageName) const;
    // Whether the phone's time zone is the home region.
    [[nodiscard]] bool IsVatanTimeZone() const;
    // Presence goes offline on pause and quit; a resume raises the focus event and reports
    // matchmaking in the party lobby, else the menu. None of it is awaited.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    [[nodiscard]] static std::shared_ptr<BIManager> biManager();

    // ---- Deep links (ClientCoordinatorDeepLinks.cpp) --------------------------------------------
    // The game configuration's base address followed by the app's link for the type.
    [[nodiscard]] std::string GenerateDeepLinkUrl(DeepLinkType type) const;
    // A link that opened the app: logged, kept in deeplinkURL and acted on when it is one of ours.
    void onDeepLinkActivated(const std::string& address);
    void HandleDeepLink(int linkType, const std::string& extraData);

    // ---- Toasts and texture download (ClientCoordinatorToasts.cpp) --------------------------
    // A toast in the toast area, newest first, gone after its lifetime; not a dialog.
    void CreateToastMsg(const std::string& message, std::shared_ptr<const Sprite> picture);
    void CreateToastMsg(const std::string& message);
    void CreateAcceptToastMsg(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime,
                              std::function<void()> acceptAction);
    // Downloads one PNG picture; the texture's file lives in the bounded download folder until
    // newer downloads push it out.
    void DownloadTexture(std::string address, std::function<void(std::shared_ptr<const Texture2D>)> success,
                         std::function<void()> failure);
    // The cached picture of `key` when it came from `address`; else none, and a download that
    // fills the cache for the next call.
    [[nodiscard]] std::shared_ptr<const Sprite> GetSpriteFromData(const std::string& key, float width, float height,
                                                                  const std::string& address);
    [[nodiscard]] static std::shared_ptr<const Sprite> GetSpriteFromData(std::shared_ptr<const Texture2D> texture,
                                                                         float width, float height);
    // The picture of `key` as a file of the data folder's bounded pictures/, under a name made
    // from the key; false when the key looks like a path or the file cannot be written.
    bool SaveImage(const Texture2D& texture, const std::string& key);
    [[nodiscard]] std::shared_ptr<const Texture2D> LoadImage(const std::string& key);

    // The catalogue key of a screen or dialog class: the key it declares (kTemplateKey), else
    // its name.
    template <typename T>
    [[nodiscard]] static const std::string& ClassKey() {
        static const std::string key = [] {
            if constexpr (requires { T::kTemplateKey; }) {
                return std::string(T::kTemplateKey);
            } else {
                return detail::ReadableTypeName(typeid(T));
            }
        }();
        return key;
    }

    // ---- The back key (ClientCoordinatorBackKey.cpp) -------------------------------------------
    // The phone's back button (Escape on a desktop): the top dialog is closed as its close or
    // back button would close it (a dialog without one waits for its answer); with no dialog
    // open, the top screen runs its escape action.
    void OnBackKey();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    struct OpenedPanel {
        WeakRef<Panel> panel;
        InstanceHandle handle;
    };
    struct OpenedPopup {
        WeakRef<Popup> popup;
        InstanceHandle handle;
    };

    Panel* OpenPanelByName(const std::string& key, bool keepLast);
    Task<Panel*> OpenPanelAsyncByName(std::string key, bool keepLast);
    Popup* OpenPopupByName(const std::string& key, bool keepLast);
    Task<Popup*> OpenPopupAsyncByName(std::string key, bool keepLast);
    [[nodiscard]] bool PopupIsUpByName(const std::string& key) const;
    [[nodiscard]] bool PanelIsUpByName(const std::string& key) const;

    // The async opens, as coroutines that hold the coordinator weakly rather than `this`.
    template <typename T>
    static Task<T*> OpenAsyncCore(WeakRef<ClientCoordinator> self, std::string key, bool keepLast);

    void ReplaceTopPanel();
    void PushPanel(const std::string& key, OpenedPanel opened);
    void RemoveTopPopup();
    void AppendPopup(OpenedPopup opened);
    void Renumber();
    [[nodiscard]] GameObject* MainCanvasObject() const;
    [[nodiscard]] AssetCatalogue& Catalogue() const;
    void ShowOverlay(bool shown) const;

    template <typename T, typename Base>
    static T* CastOpened(Base* opened) {
        auto* typed = dynamic_cast<T*>(opened);
        if (!typed) throw std::logic_error("the template " + ClassKey<T>() + " has no " + ClassKey<T>() + " component");
        return typed;
    }
    template <typename T, typename Base>
    static Task<T*> Typed(Task<Base*> opening) {
        Base* opened = co_await std::move(opening);
        co_return CastOpened<T>(opened);
    }

    void StartTheClient();
    void ListenToBackKey();
    void StopListeningToBackKey();
    std::vector<EventSubscription> applicationEvents;
    InputSystem* backKeyInput = nullptr;  // where the back key's listener is registered
    uint64_t backKeyListener = 0;
    bool readingLaunchLink = false;

    std::vector<OpenedPanel> panels;  // bottom first
    std::vector<OpenedPopup> popups;  // bottom first
    OpenedPanel current;              // the last screen opened
    WeakRef<Popup> currentDialog;     // the last dialog opened, then the top after a close
};
