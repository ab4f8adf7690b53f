#pragma once
// The login screen. Its set-up reads the online-services document (5 s at most, else the
// built-in one), hands the connection settings to NakamaManager and the voice settings to
// GameConfigurationManager, and connects; it ends when the attempt has ended, and what follows
// runs on its own.
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "framework/Panel.h"
#include "framework/StartUpScreen.h"
#include "server/ConnectCompleteStatus.h"

class HttpTransport;

class Panel_Authenticate : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Authenticate";
    Panel_Authenticate();
    ~Panel_Authenticate() override;

    // Awaitable; completes when the connection attempt has ended. A document that is not a
    // JSON object, or a key that does not convert, ends it with an error and connects nothing.
    [[nodiscard]] Task<void> Setup();
    // The online-services document's text, or none when it cannot be fetched in time.
    [[nodiscard]] Task<std::optional<std::string>> GetOnlineServices();

    std::optional<ConnectCompleteStatus> lastConnectStatus;  // the outcome of the last attempt

protected:
    // Until the login's own layout exists, the start-up look shows while the screen is up.
    void OnCreated() override { StartUpScreen::Build(GetGameObject()); }

private:
    std::unique_ptr<HttpTransport> transport;
};
