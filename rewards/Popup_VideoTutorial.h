#pragma once
// The tutorial-video reward's offer: the claim button closes the dialog and plays the video,
// whose end claims the reward once and shows it in the reward reveal. The claim outlives the
// dialog, so what it needs (the facade, the analytics and the once-flag) is shared with it.
#include <memory>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class BIManager;
class Button;
class NakamaManager;

class Popup_VideoTutorial : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_VideoTutorial";

    // Editor-set.
    WeakRef<Button> claimButton;

    // Set once the dialog's claim has started: it claims at most once.
    std::shared_ptr<bool> isCalimRewardCalled = std::make_shared<bool>(false);
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;

    void Setup();
    void OnClaimButton();
    void Close() override;

    // The claim at the video's end; `dialog` is closed after it when it is still there.
    [[nodiscard]] static Task<void> ClaimReward(std::shared_ptr<bool> claimed, std::shared_ptr<NakamaManager> nakama,
                                                std::shared_ptr<BIManager> bi, WeakRef<Popup_VideoTutorial> dialog);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
