#pragma once
// The application's life as the platform reports it: pause and resume, quit, and deep links
// (the link the app was launched with, and links that arrive while it runs), together with the
// settings the platform layer honours: keep running while in the background, keep the screen
// awake. The platform layer calls the Notify* operations; the game listens to the events. The
// system clipboard is written here too: the window's platform layer follows clipboardChanged,
// and without a window (headless) the text only stays in ClipboardText.
#include <string>

#include "engine/Event.h"

enum class SleepTimeout { SystemSetting, NeverSleep };

class Application {
public:
    [[nodiscard]] static Application& Shared();

    bool runInBackground = false;
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
    // The link that launched the app; empty when none did.
    std::string absoluteURL;

    [[nodiscard]] bool IsPaused() const { return paused; }
    [[nodiscard]] bool IsQuitting() const { return quitting; }

    Event<bool> pauseChanged;  // true when the app goes to the background, false when it returns
    Event<> applicationQuit;   // once, as the app ends
    Event<const std::string&> deepLinkActivated;

    // Raises pauseChanged only when the state changes.
    void NotifyPaused(bool isPaused);
    // Raises applicationQuit the first time only.
    void NotifyQuitting();
    void NotifyDeepLink(const std::string& url);

    // Puts `text` on the system clipboard.
    void SetClipboardText(const std::string& text);
    [[nodiscard]] const std::string& ClipboardText() const { return clipboardText; }
    Event<const std::string&> clipboardChanged;

    // Back to a fresh start (listeners stay); for tests.
    void ResetState();

private:
    Application() = default;
    bool paused = false;
    bool quitting = false;
    std::string clipboardText;
};
