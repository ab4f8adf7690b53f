#pragma once
// The inviter's way to the referral dialog on the home screen. It lights while the server holds
// notices of rewards the player can claim (never offline); the main screen refreshes it when a
// notice that somebody entered the player's code arrives, and the dialog when it changes the
// notices. Offline a tap offers the connection dialog instead.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class Button;
class NakamaManager;

class ReferralButton : public Component {
public:
    // The animator's bool: a reward waits to be claimed.
    static constexpr const char* Active = "Active";

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Animator> animator;

    std::shared_ptr<NakamaManager> nakamaManager;

    // Runs every time the button is shown.
    void Setup();
    void UpdateUI();
    void CheckReferral() {}

    // The button as the home page places it.
    static ReferralButton& Build(Ui parent, std::string name = "ReferralButton", float side = 132);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OpenReferral();
    static void OpenConnectionFailed();
};
