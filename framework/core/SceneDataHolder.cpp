/*
 * Creates the fixed objects of a scene and wires them into one component that other code can read.
 * The objects come first and the holder last, because the holder is filled with references to
 * them. Those references are weak, so the holder does not keep its targets alive.
 */
#include "framework/core/SceneDataHolder.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "framework/widgets/LoadingAnimation.h"

namespace {

// Makes a canvas on a root object of its own that outlives scene resets; a larger order on the
// same layer draws later, hence on top.
Canvas& RootCanvas(Scene& scene, const char* name, const char* layer, int order) {
    auto& object = scene.CreateObject(name);
    object.SetSurvivesSceneReset(true);
    object.AddComponent<RectTransform>();
    auto& canvas = object.AddComponent<Canvas>();
    canvas.sortingLayerName = layer;
    canvas.sortingOrder = order;
    return canvas;
}

GameObject& Holder(Scene& scene, const char* name) {
    auto& object = scene.CreateObject(name);
    object.SetSurvivesSceneReset(true);
    return object;
}

}  // namespace

SceneDataHolder& SceneDataHolder::BuildScene(Scene& scene) {
    auto& cameraObject = Holder(scene, "Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& mainCanvas = RootCanvas(scene, "Canvas", "Default", 0);
    auto& popupCanvas = RootCanvas(scene, "PopupCanvas", "Popup", 0);
    // The overlay shown while a screen loads covers every screen and dialog.
    auto& loadingCanvas = RootCanvas(scene, "LoadingCanvas", "Popup", 1000);
    // A child of the main canvas and not a root, so it has no reset flag of its own.
    auto& toasts = mainCanvas.GetGameObject().CreateChild("ToastContent");
    toasts.AddComponent<RectTransform>();

    auto& object = Holder(scene, "SceneDataHolder");
    auto& holder = object.AddComponent<SceneDataHolder>();
    holder.mainCamera = WeakRef(&camera);
    holder.gameHolder = WeakRef(&Holder(scene, "GameHolder"));
    holder.photonHolder = WeakRef(&Holder(scene, "PhotonHolder"));
    holder.mainCanvas = WeakRef(&mainCanvas);
    holder.popupCanvas = WeakRef(&popupCanvas);
    holder.toastContentTransform = WeakRef(&toasts);
    // The overlay is built onto the loading canvas's own object, so it takes that canvas's layer
    // and order.
    holder.loadingAnimation = WeakRef(&LoadingAnimation::Build(loadingCanvas.GetGameObject()));
    return holder;
}
