#pragma once
// The platform's way out of the game: a web page in the browser, or another app started with an
// intent (the stores' rating pages). The desktop stand-in logs each request and records it in
// the outbox ("external"), so a player or a test can see what the phone would have opened; a web
// page also goes to the desktop's browser when it was given one (tests give none).
#include <memory>
#include <string>

class ISystemBrowser;
class Outbox;

// An app to start on the phone: the intent's action ("android.intent.action.VIEW"), its data
// address and the package that must answer it.
struct AppIntent {
    std::string action;
    std::string data;
    std::string package;
};

class IExternalApps {
public:
    virtual ~IExternalApps() = default;
    // Opens `address` in the browser. Callers pass only addresses of their own configuration.
    virtual void OpenURL(const std::string& address) = 0;
    // Starts the app; false when no installed app takes the intent.
    virtual bool StartActivity(const AppIntent& intent) = 0;
};

class DesktopExternalApps final : public IExternalApps {
public:
    explicit DesktopExternalApps(std::shared_ptr<Outbox> outbox, std::shared_ptr<ISystemBrowser> browser = nullptr);
    void OpenURL(const std::string& address) override;
    // No store app is installed on a desktop: recorded, then refused.
    bool StartActivity(const AppIntent& intent) override;

private:
    std::shared_ptr<Outbox> outbox;
    std::shared_ptr<ISystemBrowser> browser;
};
