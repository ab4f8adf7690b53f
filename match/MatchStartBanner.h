#pragma once
// The banner that greets the start of an online match: a plate at the top of the board that fades
// in, stays a few seconds and fades out; the match screen destroys it five seconds after it is
// made. It lets every tap through to the board under it.
#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameObject;
class Image;
class Text;

class MatchStartBanner : public Component {
public:
    static constexpr const char* kTemplateKey = "MatchStartBanner";
    static constexpr const char* kMessage = "بازی شروع شد؛ موفق باشی!";
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kFadeOutAt = 4.2;

    WeakRef<Image> plate;
    WeakRef<Text> text;

    static void BuildTemplate(GameObject& root);

protected:
    void OnStart() override;
};
