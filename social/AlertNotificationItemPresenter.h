#pragma once
// The alerts tab's row of the inbox: one text.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "social/InviteNotificationItemData.h"

class Text;

class AlertNotificationItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "AlertNotificationItemPresenter";

    WeakRef<Text> text;  // editor-set

    void Setup(const AlertNotificationItemData& data);

    static void BuildTemplate(GameObject& root);
};
