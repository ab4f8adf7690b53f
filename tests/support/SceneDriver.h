#pragma once
// One harness for scene tests: the client's scene (canvases, holders, the navigation and every
// registered template) on a virtual clock, optionally drawn by a headless SDL backend with the
// real fonts. Tests say what a player does: open a screen or dialog by type, tap a child by
// name, read its text, let time pass, take a screenshot.
//
//     SceneDriver driver;
//     auto& dialog = driver.OpenDialog<Popup_Message>();
//     dialog.Setup("عنوان", "متن");
//     driver.Tap("CloseButton");
//     EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Message>());
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/MainLoop.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/Vector3.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/ClientCoordinator.h"

class SceneRenderer;
class SdlBackend;

class SceneDriver {
public:
    struct Options {
        bool render = true;  // a headless SDL backend: real fonts, screenshots
        // With render: a window on SDL's video driver (the dummy one in tests) in place of the
        // headless target, whose events reach the input through SDL's queue as a player's do.
        bool window = false;
        int width = 1080, height = 1920;
    };
    SceneDriver() : SceneDriver(Options{}) {}
    explicit SceneDriver(Options options);
    ~SceneDriver();
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // ---- opening
    template <typename T>
    T& OpenScreen() {
        auto* panel = coordinator->OpenPanel<T>();
        if (!panel) throw std::runtime_error("SceneDriver: the screen " + ClientCoordinator::ClassKey<T>() + " did not open");
        Frames(1);
        return *panel;
    }
    template <typename T>
    T& OpenDialog(bool keepLast = false) {
        auto* popup = coordinator->OpenPopup<T>(keepLast);
        if (!popup) throw std::runtime_error("SceneDriver: the dialog " + ClientCoordinator::ClassKey<T>() + " did not open");
        Frames(1);
        return *popup;
    }
    // Registers the loaders of pictures and cosmetics that a game's board needs, over the build's
    // cosmetic data, as the start-up does.
    void RegisterAssetServices();
    // A full-screen object on the main canvas to build a widget or a sheet on.
    GameObject& Stage(std::string name = "Stage");

    // ---- finding and acting
    // The first shown object named `name`: in the top dialog, then the dialogs below it, the
    // screens from the top, then anywhere in the scene. Null when none.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    // Find, or throws naming what is missing.
    GameObject& Get(std::string_view name) const;
    template <typename T>
    T& Get(std::string_view name) const {
        auto* component = Get(name).GetComponent<T>();
        if (!component) throw std::runtime_error("SceneDriver: \"" + std::string(name) + "\" has no such component");
        return *component;
    }
    // A finger down and up on the middle of the object, over two frames; false when it is not
    // shown. What takes the tap is what a player's finger would hit there.
    bool Tap(std::string_view name);
    // A finger down and up on a point of the world (the board) as the main camera shows it, over
    // two frames; false without a main camera.
    bool TapWorld(const Vector3& point);
    // The text of the object's label, or of the first label below it; "" when none.
    [[nodiscard]] std::string TextOf(std::string_view name) const;

    // ---- time
    void Frames(int count);
    // Frames until `seconds` of virtual time have passed.
    void Step(double seconds);

    // ---- seeing
    // Draws a frame and writes it to `path` (folders made); false without the renderer.
    bool Screenshot(const std::filesystem::path& path);

    MainLoop& Loop() { return loop; }
    Scene& GetScene() { return *scene; }
    AssetCatalogue& Catalogue() { return *catalogue; }
    ClientCoordinator& Coordinator() { return *coordinator; }
    SdlBackend* Backend() { return backend.get(); }
    // What was played, when no SDL backend plays it.
    NullAudioBackend& Audio() { return audio; }
    const std::filesystem::path& DataPath() const { return dataPath; }

private:
    std::filesystem::path dataPath;
    MainLoop loop;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<SceneRenderer> renderer;  // without the backend
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<AssetCatalogue> catalogue;
    NullAudioBackend audio;
    std::unique_ptr<AudioBackendInstallation> audioInstallation;
    std::unique_ptr<TweenSystem> tweens;
    ClientCoordinator* coordinator = nullptr;
};
