#pragma once
// The scene's references that the coordinator and the services read: the camera, the holders of
// the game screens' objects, the canvases, the toast templates, the loading overlay and the
// build's data. Every field is set when the scene is built.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/settings/GameConfig.h"

class Camera;
class Canvas;
class LoadingAnimation;

class SceneDataHolder final : public Component {
public:
    WeakRef<Camera> mainCamera;
    WeakRef<GameObject> gameHolder;    // the board objects of both game screens
    WeakRef<Canvas> mainCanvas;        // parent of every screen and dialog
    WeakRef<Canvas> popupCanvas;       // kept with the scene; nothing draws on it
    WeakRef<GameObject> photonHolder;  // the voice objects of an online match
    std::string toastMsgGameobject;        // template key of the plain toast
    std::string acceptToastMsgGameobject;  // template key of the toast with an accept button
    WeakRef<GameObject> toastContentTransform;
    std::shared_ptr<const Sprite> gameIcon;
    std::shared_ptr<const CosmeticDataScriptableObject> cosmeticDataScriptableObject;
    WeakRef<LoadingAnimation> loadingAnimation;
    std::shared_ptr<const GameConfig> gameConfig;

    // Builds the scene's fixed objects (camera, main and dialog canvases, holders, toast area,
    // loading overlay) as roots that survive resets, and a holder pointing at them. The build's
    // data is left for the caller to load.
    static SceneDataHolder& BuildScene(Scene& scene);
};
