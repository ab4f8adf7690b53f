#pragma once
// The welcome-back gift for a returning player: one claim per dialog, the held table's
// welcome-back rewards in the reward reveal, and one close whoever asks for it.
#include <memory>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class BIManager;
class Button;
class NakamaManager;

class Popup_WelcomeBack : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_WelcomeBack";

    // Editor-set.
    WeakRef<Button> claimButton;

    bool isCalimRewardCalled = false;  // the dialog's claim has started: it claims at most once
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;

    void Setup();
    void OnClaimButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> ClaimReward(WeakRef<Popup_WelcomeBack> self);
};
