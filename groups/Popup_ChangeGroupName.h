#pragma once
// Renames the player's group for the server's price in coins or gems. The group's open flag is
// read at set-up and sent back unchanged with the new name.
#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "framework/core/Popup.h"

class AssetLoader;
class Button;
class GameObject;
class Image;
class InputField;
class NakamaManager;
class Text;

class Popup_ChangeGroupName final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ChangeGroupName";

    // Found in the service registry when the dialog is created.
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<InputField> groupNameInput;
    WeakRef<Text> groupNameInputErrorText;
    WeakRef<Button> submitNameButton;
    WeakRef<Text> costText;
    WeakRef<Image> costIcon;

    bool open = false;
    // Run by every Close: after a rename and when closed without one.
    std::function<void()> doneAction;

    void Setup(std::function<void()> doneAction);
    // Starts the submit without waiting; the submit button calls it.
    void ChangeGroupName();
    void OnNameInputValueChanged(const std::string& text);
    // Once: marks the dialog closing, "BUTTON", the done action, the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Submit(WeakRef<Popup_ChangeGroupName> self, std::string name);
};
