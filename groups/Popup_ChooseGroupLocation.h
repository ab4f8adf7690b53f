#pragma once
// The group province picker: one item per province 1 to 31. It hands back one value each time it
// closes, the chosen province or MAX_PLUS_ONE when closed without a choice.
#include <functional>
#include <string>

#include "framework/core/Popup.h"
#include "groups/GroupLocationItem.h"
#include "groups/GroupLocationEnum.h"

class GameObject;

class Popup_ChooseGroupLocation final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseGroupLocation";

    // The items' catalogue key; editor-set: their parent.
    std::string locationItemTemplate = GroupLocationItem::kTemplateKey;
    WeakRef<GameObject> locationItemsContent;

    std::function<void(GroupLocationEnum)> doneAction;
    GroupLocationEnum selectedLocation = GroupLocationEnum::MAX_PLUS_ONE;

    void Setup(std::function<void(GroupLocationEnum)> doneAction);
    void SelectLocation(GroupLocationEnum value);
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
