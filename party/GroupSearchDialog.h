#pragma once
// The group search dialog as the party's invitation dialog sees it: a player without a group
// opens it to find one. The groups feature's own class derives from this and is registered
// under this key.
#include "framework/core/Popup.h"

class GroupSearchDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_SearchGroup";
    virtual void Setup() = 0;
};
