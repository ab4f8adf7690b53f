#pragma once
// The notice of a tournament that has not begun: a countdown to its start that closes the
// notice when it runs out, and the tournament's tutorial.
#include <cstdint>

#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "tournament/CashRewardCountdown.h"

class Button;
class Image;
class Text;

class Popup_CashRewardUpcoming : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_CashRewardUpcoming";

    // Editor-set.
    WeakRef<Image> bannerImage;
    WeakRef<Text> timerText;
    WeakRef<Button> tutorialButton;

    // `seconds` until the start.
    void Setup(int64_t seconds);
    void StartTournamentTimer(int64_t seconds);
    void OpenTutorial();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    CashRewardCountdown countdown;
};
