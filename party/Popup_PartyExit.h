#pragma once
// Asks a player who closes the lobby while in a party whether to leave: the leader's leaving
// closes the party for everybody, a member's only takes the member out.
#include <memory>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class GameObject;
class NakamaManager;

class Popup_PartyExit : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_PartyExit";

    Popup_PartyExit();

    // Editor-set: the two messages, exactly one shown.
    WeakRef<GameObject> leaderMessage;
    WeakRef<GameObject> memberMessage;

    void Setup(bool isLeader);
    // Closes or leaves the party, then the main screen replaces the lobby. A failure leaves the
    // dialog open and the lobby as it was.
    void LeavePartyButton();
    void ContinueButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] Task<void> LeaveParty();

    std::shared_ptr<NakamaManager> nakamaManager;
};
