#pragma once
// The desktop's stand-in for a network's rewarded video: a full-screen card with our art and a
// countdown of a few seconds. Closed after the countdown it reports the ad watched to the end
// (rewarded); closed earlier, or taken down with the other dialogs, not rewarded. It reports once.
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "sdk/ads/DesktopAdPlayer.h"

class Text;

class Popup_PlaceholderAd : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_PlaceholderAd";
    static constexpr int kSeconds = 5;

    // Editor-set.
    WeakRef<Text> countdownText;
    WeakRef<Text> statusText;
    WeakRef<GameObject> collectButton;

    bool watchedToEnd = false;

    void Setup(DesktopAdPlayer::Showing showing);
    void Close() override;

    // Opens the placeholder over every dialog; false when there is no coordinator to open it.
    [[nodiscard]] static bool Present(DesktopAdPlayer::Showing showing);
    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Report();
    [[nodiscard]] static Task<void> Countdown(WeakRef<Popup_PlaceholderAd> self);
    DesktopAdPlayer::Showing showing;
    bool reported = false;
};
