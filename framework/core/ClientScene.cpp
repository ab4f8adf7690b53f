#include "framework/core/ClientScene.h"
#include "framework/core/DevTool.h"

#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/ClientCoordinator.h"
#include "sdk/ads/DesktopAdPlayer.h"
#include "framework/platform/FirebaseManager.h"
#include "framework/core/IGameServer.h"
#include "framework/network/InternetChecker.h"
#include "framework/platform/PermissionCtrl.h"
#include "framework/core/SceneDataHolder.h"
#include "framework/toasts/ToastArea.h"
#include "framework/toasts/ToastMsg.h"

namespace {

// Toasts show over screens and dialogs, under the loading overlay.
constexpr int kToastSortingOrder = 500;

}  // namespace

void ClientScene::ArrangeToastArea(GameObject& area) {
    auto* rect = area.GetComponent<RectTransform>();
    if (!rect) rect = &area.AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 1200});
    rect->SetAnchoredPosition({0, -80});
    auto& canvas = area.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "Popup";
    canvas.sortingOrder = kToastSortingOrder;
    area.AddComponent<ToastArea>();
}

ClientCoordinator& ClientScene::Build(Scene& scene, AssetCatalogue& catalogue) {
    if (!AudioManager::Instance()) AudioManager::Create(catalogue);

    auto& holder = SceneDataHolder::BuildScene(scene);
    holder.gameConfig = catalogue.LoadDataAsync<GameConfig>("GameConfig").WaitForCompletion();
    holder.cosmeticDataScriptableObject =
        catalogue.LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    holder.toastMsgGameobject = ToastMsg::kTemplateKey;
    holder.acceptToastMsgGameobject = AcceptToastMsg::kTemplateKey;
    if (auto* area = holder.toastContentTransform.Get()) ArrangeToastArea(*area);
    const bool developerMode = holder.gameConfig && holder.gameConfig->developerMode;

    // The developers' overlay exists only in a developer build.
    if (auto* canvas = holder.mainCanvas.Get(); canvas && developerMode) {
        auto& overlay = scene.CreateObject("DevTool", &canvas->GetGameObject());
        DevTool::Build(overlay);
    }

    auto& object = scene.CreateObject("ClientCoordinator");
    object.SetSurvivesSceneReset(true);
    // Every component of the object exists before any of them is created, the coordinator last.
    auto batch = scene.DeferCreation();
    auto& firebase = object.AddComponent<FirebaseManager>();
    firebase.IsActive = true;
    firebase.developerMode = developerMode;
    // Off until the login reads the game configuration's switch; the login also gives it the
    // game server's reaction to each answer.
    // Each answer goes to the game server's facade of the moment: a reset of the services builds
    // a new one.
    auto& checker = object.AddComponent<InternetChecker>();
    checker.checkAddresses = InternetChecker::Configuration::Load().checkAddresses;
    checker.onChecked = [](bool internetAvailable) {
        DesktopAdPlayer::SetReachable(internetAvailable);
        if (auto server = IGameServer::Find()) server->TryRefreshConnection(internetAvailable);
    };
    object.AddComponent<PermissionCtrl>();
    auto& coordinator = object.AddComponent<ClientCoordinator>();
    coordinator.sceneDataHolder = WeakRef(&holder);
    coordinator.startsTheClient = true;
    return coordinator;
}
