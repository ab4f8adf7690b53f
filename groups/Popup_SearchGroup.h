#pragma once
// The group search dialog. Searching the server's groups comes with the groups feature; for now
// the dialog opens in its place and says so.
#include "party/GroupSearchDialog.h"

class Popup_SearchGroup : public GroupSearchDialog {
public:
    void Setup() override;
    void Close() override;

    static void BuildTemplate(GameObject& root);
};
