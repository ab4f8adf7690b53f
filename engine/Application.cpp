/*
 * Each reported state is stored before its event is raised, so a listener that queries the object
 * during the call already sees the new value.
 */
#include "engine/Application.h"

Application& Application::Shared() {
    static Application application;
    return application;
}

void Application::NotifyPaused(bool isPaused) {
    if (paused == isPaused) return;
    paused = isPaused;
    pauseChanged.Raise(isPaused);
}

void Application::NotifyQuitting() {
    if (quitting) return;
    quitting = true;
    applicationQuit.Raise();
}

void Application::NotifyDeepLink(const std::string& url) { deepLinkActivated.Raise(url); }

void Application::SetClipboardText(const std::string& text) {
    clipboardText = text;
    // Listeners receive a reference to the stored text, not to the caller's string.
    clipboardChanged.Raise(clipboardText);
}

void Application::ResetState() {
    runInBackground = false;
    sleepTimeout = SleepTimeout::SystemSetting;
    absoluteURL.clear();
    paused = false;
    quitting = false;
    clipboardText.clear();
}
