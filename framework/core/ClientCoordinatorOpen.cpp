// Opening a screen or dialog by its catalogue key, for looking at one by hand (pemtar --open).
#include "engine/GameObject.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"

namespace {

// Frames the start-up may take to put up its first screen.
constexpr int kStartFrames = 600;

bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

Task<void> OpenOnceStartedCore(WeakRef<ClientCoordinator> self, std::string key, std::function<void(bool)> done) {
    for (int frame = 0; frame < kStartFrames && self && !self->currentPanel(); ++frame) co_await NextFrame();
    // The start-up's own first screen has had its frame; this one goes over it.
    co_await NextFrame();
    const bool opened = self && self->OpenByName(key) != nullptr;
    if (done) done(opened);
}

}  // namespace

Component* ClientCoordinator::OpenByName(const std::string& key) {
    if (!Catalogue().HasTemplate(key)) {
        GlobalLogger::LogError("no screen or dialog is registered as \"" + key + "\"");
        return nullptr;
    }
    if (StartsWith(key, "Popup_")) {
        Popup* popup = OpenPopupByName(key, true);
        // Shown as a dialog a feature opens, though not set up.
        if (popup) {
            popup->InitCanvas("Popup");
            popup->PlayPopupAnimation();
        }
        return popup;
    }
    if (StartsWith(key, "Panel_")) return OpenPanelByName(key, false);
    GlobalLogger::LogError("\"" + key + "\" names neither a screen (Panel_) nor a dialog (Popup_)");
    return nullptr;
}

void ClientCoordinator::OpenOnceStarted(std::string key, std::function<void(bool)> done) {
    FireAndForget(StartTask([self = WeakRef(this), key = std::move(key), done = std::move(done)]() mutable {
        return OpenOnceStartedCore(self, std::move(key), std::move(done));
    }));
}
