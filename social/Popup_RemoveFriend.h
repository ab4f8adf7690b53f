#pragma once
// Asks whether to end the friendship with a player. Yes removes the friend through the friends
// service (which also tells the removed friend and forgets the direct chat) and then closes every
// dialog; a refused removal leaves the dialogs and the friendship as they were. No closes only
// this dialog.
#include <string>

#include "engine/Task.h"
#include "framework/core/Popup.h"

class Popup_RemoveFriend final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_RemoveFriend";

    std::string userID;  // the player to remove

    // Stores the player; "POP", the "Popup" layer, the pop-up animation.
    void Setup(const std::string& userId);
    void OnYesButton();
    void OnNoButton();
    // Once: "OUT", "BUTTON", then the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] static Task<void> RemoveFriend(WeakRef<Popup_RemoveFriend> self, std::string userId);
    bool removing = false;
};
