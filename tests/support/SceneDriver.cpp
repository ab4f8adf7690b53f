/*
 * Sets up the client's scene over process-wide state (data folder, shared settings, Application,
 * ServiceLocator) and puts that state back at the end, so only one driver can be alive at a time.
 * The constructor goes from the empty folder through the backend and the engine's systems to the
 * templates and the coordinator, and the destructor takes them down in an order of its own. Get,
 * Tap and TextOf all rest on Find, which sees shown objects only. Taps are queued as touch events
 * and take effect in the frames run after them.
 */
#include "tests/support/SceneDriver.h"

#include <atomic>
#include <unistd.h>

#include "app/ClientComposition.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/world/Camera.h"
#include "engine/ui/Text.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/ClientScene.h"
#include "framework/core/SceneDataHolder.h"
#include "framework/core/ServiceLocator.h"
#include "framework/toasts/ToastMsg.h"
#include "framework/ui/UiAnimators.h"
#include "framework/ui/UiTheme.h"

namespace {

// The process id keeps parallel test runs apart and the counter keeps drivers within one run
// apart: the second driver of process 812 gets "pemtar-scene-812-1". The removal clears what an
// earlier process with the same id may have left. The folder itself is not created here.
std::filesystem::path FreshDataFolder() {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("pemtar-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path);
    return path;
}

// A parent is matched before its children, and a hidden object ends the search of its whole
// branch, so a shown child is never looked for under a hidden parent.
GameObject* FindBelow(GameObject& object, std::string_view name) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return nullptr;
    if (object.Name() == name) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.GetChild(i)) {
            if (auto* found = FindBelow(*child, name)) return found;
        }
    }
    return nullptr;
}

}  // namespace

SceneDriver::SceneDriver(Options options) : dataPath(FreshDataFolder()), loop(std::make_unique<VirtualClock>()) {
    // The override comes before the resets, so that settings loaded afterwards come from this
    // driver's folder and not from the player's.
    DataFolder::SetOverride(dataPath);
    StoredSettings::ResetShared();
    ProtectedStore::ResetShared();
    Application::Shared().ResetState();
    if (options.render) {
        SdlBackendOptions backendOptions;
        backendOptions.headless = !options.window;
        // Sound stays out of SDL, since the recording backend installed below takes it and Audio()
        // shows what was played.
        backendOptions.audio = false;
        backendOptions.headlessWidth = options.width;
        backendOptions.headlessHeight = options.height;
        auto created = SdlBackend::Create(loop, backendOptions);
        if (!created.backend) throw std::runtime_error("SceneDriver: no headless backend: " + created.error);
        backend = std::move(created.backend);
    }
    audioInstallation = std::make_unique<AudioBackendInstallation>(audio, &loop);
    input = std::make_unique<InputSystem>(&loop);
    events = std::make_unique<EventSystem>(&loop);
    scene = std::make_unique<Scene>(loop);
    catalogue = std::make_unique<AssetCatalogue>(AssetCatalogue::DefaultRoot());
    UiTheme::Reload();
    UiAnimators::Reload();
    tweens = std::make_unique<TweenSystem>(loop);
    if (backend) {
        // The draw source keeps a bare pointer to the scene, so no frame may be drawn once the
        // destructor has let the scene go.
        Scene* drawn = scene.get();
        backend->SetDrawListSource([drawn](DrawList& list) { SceneRenderer::Build(drawn, list); });
    } else {
        // Frames still lay out and build their draw list, as the game's do.
        renderer = std::make_unique<SceneRenderer>(scene.get(), &loop);
    }

    // The game's wiring and every folder's templates, as its start installs them.
    InstallClientWiring();
    // Templates are registered before anything is opened, and the holder below names the two toast
    // templates by key.
    RegisterScreenTemplates(*catalogue);
    auto& holder = SceneDataHolder::BuildScene(*scene);
    holder.toastMsgGameobject = ToastMsg::kTemplateKey;
    holder.acceptToastMsgGameobject = AcceptToastMsg::kTemplateKey;
    if (auto* area = holder.toastContentTransform.Get()) ClientScene::ArrangeToastArea(*area);
    auto& object = scene->CreateObject("ClientCoordinator");
    // `coordinator` is a bare pointer kept for the driver's whole life, so its object must not go
    // when a scene is reset.
    object.SetSurvivesSceneReset(true);
    auto& navigation = object.AddComponent<ClientCoordinator>();
    navigation.sceneDataHolder = WeakRef(&holder);
    coordinator = &navigation;
    // The first frame waits until the coordinator has its holder, through which the main canvas is
    // reached.
    Frames(1);
}

SceneDriver::~SceneDriver() {
    // The scene's objects go while the loop, the backend and the catalogue still exist.
    renderer.reset();
    scene.reset();
    tweens.reset();
    // Services go after the scene, whose objects may still look them up while being destroyed, and
    // before the catalogue their data was loaded from.
    ServiceLocator::Clear();
    catalogue.reset();
    events.reset();
    input.reset();
    audioInstallation.reset();
    backend.reset();
    Application::Shared().ResetState();
    // The stores are reset while the override still holds, so anything they write on the way out
    // stays in this driver's folder, which is deleted last.
    StoredSettings::ResetShared();
    ProtectedStore::ResetShared();
    DataFolder::ClearOverride();
    // A folder that cannot be removed is left behind, as a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dataPath, ignored);
}

void SceneDriver::RegisterAssetServices() {
    auto data = catalogue->LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    // The locator and the cosmetic loader share this one asset loader.
    auto loader = std::make_shared<AssetLoader>();
    ServiceLocator::Register(loader);
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(loader, data));
}

GameObject& SceneDriver::Stage(std::string name) {
    auto* canvas = coordinator->sceneDataHolder->mainCanvas.Get();
    auto& stage = canvas->GetGameObject().CreateChild(std::move(name));
    auto& rect = stage.AddComponent<RectTransform>();
    // Anchors at opposite corners with no size delta stretch the stage over the whole canvas, so
    // it follows the canvas's size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return stage;
}

// Both lists are walked from the back, where the last opened stands, so a name used in two dialogs
// resolves to the upper one. Null entries are skipped.
GameObject* SceneDriver::Find(std::string_view name) const {
    const auto popups = coordinator->popupList();
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        if (auto* found = *it ? FindBelow((*it)->GetGameObject(), name) : nullptr) return found;
    }
    const auto panels = coordinator->panelStack();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (auto* found = *it ? FindBelow((*it)->GetGameObject(), name) : nullptr) return found;
    }
    // This last pass reaches what lies outside dialogs and screens, such as the toasts.
    for (size_t i = 0; i < scene->RootCount(); ++i) {
        if (auto* found = FindBelow(*scene->GetRoot(i), name)) return found;
    }
    return nullptr;
}

GameObject& SceneDriver::Get(std::string_view name) const {
    auto* found = Find(name);
    if (!found) throw std::runtime_error("SceneDriver: nothing shown is named \"" + std::string(name) + "\"");
    return *found;
}

// True means that the touch was sent, not that the object took it: a dialog lying over it receives
// the tap and the result is the same.
bool SceneDriver::Tap(std::string_view name) {
    auto* object = Find(name);
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    auto* canvas = object ? object->GetComponentInParent<Canvas>() : nullptr;
    if (!rect || !canvas) return false;
    // Corners 0 and 2 lie opposite each other, so their average is the centre: (100, 200) and
    // (300, 260) give (200, 230). The root canvas then maps that point to screen pixels.
    const auto corners = rect->GetWorldCorners();
    const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    const Vector2 screen = canvas->RootCanvas().Mapping().ToScreen(middle);
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, screen.x, screen.y});
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Ended, screen.x, screen.y});
    Frames(2);
    return true;
}

bool SceneDriver::TapWorld(const Vector3& point) {
    auto* camera = Camera::Main();
    if (!camera) return false;
    const Vector3 screen = camera->WorldToScreenPoint(point);
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, screen.x, screen.y});
    // A frame runs between down and up, so the world sees the finger held before it lifts. A point
    // outside the camera's view is not refused.
    Frames(1);
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Ended, screen.x, screen.y});
    Frames(1);
    return true;
}

// The object's own label wins even when it is blank. An empty result can therefore mean a blank
// label, no label or no such object; Get tells the last case apart.
std::string SceneDriver::TextOf(std::string_view name) const {
    auto* object = Find(name);
    if (!object) return {};
    if (auto* text = object->GetComponent<Text>()) return text->text;
    auto* below = object->GetComponentInChildren<Text>();
    return below ? below->text : std::string{};
}

void SceneDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) loop.RunFrame();
}

void SceneDriver::Step(double seconds) {
    // Unscaled time keeps a paused or slowed game from stretching the wait. Only whole frames run,
    // so the end may be passed by part of one. The small tolerance stops rounding from adding a
    // frame, as when a step of 0.3 has summed to 0.2999999999999. Zero seconds runs none.
    const double end = loop.UnscaledTime() + seconds;
    while (loop.UnscaledTime() < end - 1e-9) loop.RunFrame();
}

bool SceneDriver::Screenshot(const std::filesystem::path& path) {
    if (!backend) return false;
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    // Draws directly without running the loop, so the picture shows the present state and no
    // virtual time passes.
    backend->DrawFrame();
    return backend->WriteScreenshot(path.string());
}
