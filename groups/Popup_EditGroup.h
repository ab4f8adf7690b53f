#pragma once
// Lets the owner change the group's picture, description, province and open flag; the name is
// changed apart, for a price, by the rename dialog opened from here.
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

class Popup_EditGroup final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_EditGroup";

    // Found in the service registry when the dialog is created.
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<Button> closeButton;
    WeakRef<Text> garoupNameText;
    WeakRef<Button> changeNameButton;
    WeakRef<Image> groupAvatarImage;
    WeakRef<Button> chooseAvatarButton;
    WeakRef<Button> chooseAvatarButtonOnAvatar;
    WeakRef<InputField> descriptionInput;
    WeakRef<Text> groupOpenState;
    WeakRef<Text> groupLocationText;
    WeakRef<Button> chooseLocationButton;
    WeakRef<Button> chooseLocationButtonOnLocation;
    // The form, and the line shown in its place when the group could not be read.
    WeakRef<GameObject> formContent;
    WeakRef<Text> setupFailedText;
    WeakRef<Button> saveButton;  // shown once the form is filled

    std::string groupName;
    int32_t groupAvatar = 0;  // a GroupAvatarEnum value
    std::string description;
    bool open = false;
    int32_t groupLocation = 0;  // a GroupLocationEnum value
    std::function<void()> onSuccededEditAction;

    // Returns at once; the dialog is filled once the player's group has been read again. When
    // that fails it says so and keeps its close button.
    void Setup(std::function<void()> onSuccededEditAction);
    // Starts the save without waiting; the save button calls it.
    void SaveGroupEditsButton();
    void ChangeOpenState();
    void SetGroupAvatar(GroupAvatarEnum value);
    void SetGroupLocation(GroupLocationEnum value);
    // The rename dialog's done action: the name of the player's group as the facade has it now.
    void SetGroupName();
    // Once: marks the dialog closing, "BUTTON", the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Build(WeakRef<Popup_EditGroup> self);
    [[nodiscard]] static Task<void> Save(WeakRef<Popup_EditGroup> self);
    bool filled = false;  // the form shows the group; nothing is saved before
};
