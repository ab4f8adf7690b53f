#pragma once
// The tournament's notice from the home button. While the tournament runs it says so and leads
// to the tournament screen; once it has ended it says where the cash prizes are drawn and opens
// the game's social page, whose address the game configuration gives. Both forms offer the
// tournament's tutorial.
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Button;
class Image;
class Text;

class Popup_CashRewardIntroduction : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_CashRewardIntroduction";

    // Editor-set.
    WeakRef<Image> bannerImage;
    WeakRef<Button> button;
    WeakRef<Text> buttonText;
    WeakRef<Button> toturial;
    WeakRef<Text> description1;
    WeakRef<Text> description2;

    void Setup(bool finished);
    void SetActive();
    void SetFinish();
    // Opens the tournament screen in place of the current one and closes this notice.
    void GotoPanel();
    // The game's social page, when the configured address is https on a host the build allows;
    // otherwise nothing opens (logged).
    void OpenSocialPage();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void BindTutorial();
};
