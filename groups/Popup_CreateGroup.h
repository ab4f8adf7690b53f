#pragma once
// Makes a new group for a player who has none: name, description, picture, province and open
// flag, after the name checks and the wallet test against the server's creation price.
#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "framework/core/Popup.h"
#include "groups/GroupAvatarEnum.h"
#include "groups/GroupLocationEnum.h"

class AssetLoader;
class Button;
class GameObject;
class Image;
class InputField;
class NakamaManager;
class Text;

class Popup_CreateGroup final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_CreateGroup";

    // Found in the service registry when the dialog is created.
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<InputField> nameInput;
    WeakRef<InputField> descriptionInput;
    WeakRef<Text> nameErrorText;
    WeakRef<Image> groupAvatarImage;
    WeakRef<Button> chooseAvatarButton;
    WeakRef<Button> chooseAvatarButtonOnAvatar;
    WeakRef<Text> groupOpenState;
    WeakRef<Text> groupLocationText;
    WeakRef<Button> chooseLocationButton;
    WeakRef<Button> chooseLocationButtonOnLocation;
    WeakRef<Button> submitGroupButton;
    WeakRef<Text> costText;
    WeakRef<Image> costIcon;

    std::string groupName;
    std::string description;
    int32_t groupAvatar = 0;    // a GroupAvatarEnum value
    int32_t groupLocation = 0;  // a GroupLocationEnum value
    bool open = false;
    std::function<void()> onGroupCreated;

    void Setup(std::function<void()> onGroupCreated);
    // Starts the submit without waiting; the submit button calls it.
    void CreateGroupButton();
    void ChangeOpenState();
    void OnNameInputValueChanged(const std::string& text);
    void SetGroupAvatar(GroupAvatarEnum value);
    void SetGroupLocation(GroupLocationEnum value);
    // Once: marks the dialog closing, "BUTTON", the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Submit(WeakRef<Popup_CreateGroup> self);
};
