#pragma once
// The home screen's way to the progression path: a round button whose face shows when a chest
// waits, and which opens the path dialog by itself once, a second after it is first shown with
// a chest waiting. It removes itself when the game's configuration turns progression off.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/ui/Ui.h"

class Animator;
class Button;
class Image;
class NakamaManager;

class ProgressionButton : public Component {
public:
    // The animator's bool: a chest waits.
    static constexpr const char* ReadyButton = "ReadyButton";
    static constexpr double kAutoOpenSeconds = 1.0;

    // Editor-set.
    WeakRef<Button> progressButton;
    WeakRef<Image> progressImage;
    std::shared_ptr<const Sprite> defaultSprite;
    std::shared_ptr<const Sprite> readyProgressSprite;
    WeakRef<Animator> animator;

    std::shared_ptr<NakamaManager> nakamaManager;
    bool isCalledOnceInPanelMainOpen = false;
    bool isDestroyed = false;

    // Restyles the button for the waiting chest; also run when the path dialog closes.
    void Setup();
    void OpenProgression();

    // The button as the main screen's top bar places it.
    static ProgressionButton& Build(Ui parent, std::string name = "ProgressButton", float side = 130);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void Open(bool withSound);
    [[nodiscard]] static Task<void> OpenAsync(WeakRef<ProgressionButton> self);
    [[nodiscard]] Task<void> OpenWhenShown();

    bool opened = false;  // the path has been opened from this button, by hand or by itself
};
