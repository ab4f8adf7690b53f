#pragma once
// The login screen: at every start, after an account switch and whenever the connection comes
// back. Its set-up reports the app's opening, reads the online-services document, has the
// terms accepted on first use and connects; once connected the rest of the login runs on its
// own (server time, game configuration, the update and ban checks, the bulk fetch, friends,
// chat channels, presence, the push token) and ends on the main screen or in a rejoined match.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "framework/core/Panel.h"
#include "server/ConnectCompleteStatus.h"
#include "server/DateTime.h"

class BIManager;
class ClientCoordinator;
class HttpTransport;
class LoadingAnimation;
class NakamaManager;
struct NakamaUserData;

class Panel_Authenticate : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Authenticate";
    // The stored setting that marks an app that has run before.
    static constexpr const char* kHasOpenedKey = "HAS_OPENNED";

    Panel_Authenticate();
    ~Panel_Authenticate() override;

    std::shared_ptr<BIManager> biManager;
    std::shared_ptr<NakamaManager> nakamaManager;
    // Editor-set: shown while the screen is up, hidden when an attempt fails.
    WeakRef<LoadingAnimation> loadingAnimation;

    // Awaitable; completes once the document is read and either the terms dialog is up or the
    // connection attempt has ended. A document that is no JSON object, or a key that does not
    // convert, ends it with an error and connects nothing.
    [[nodiscard]] Task<void> Setup();
    // Setup as a task of this screen, not awaited (the ban countdown's end, the retries).
    void StartSetup();
    // The online-services document's text, or none when it cannot be fetched in time.
    [[nodiscard]] Task<std::optional<std::string>> GetOnlineServices();
    [[nodiscard]] Task<void> ConnectToNakama();
    // The rest of the login once connected; nothing catches its errors, which end it where
    // they happen with this screen left up.
    [[nodiscard]] Task<void> OnConnectedToServer();
    // Shows why the attempt failed: the error view with 100 plus the status, or the
    // no-internet view when the attempt took too long.
    void NakamaProcessFail(ConnectCompleteStatus status);
    // True when the app must stop at a forced update (the notice is up then).
    bool CheckUpdateNotice(int lastVersion, int supportedVersion);
    // True when the profile's ban lasts beyond `serverLocalTime`.
    [[nodiscard]] static bool CheckBanTime(const NakamaUserData& userData, const DateTime& serverLocalTime);
    void ProcessFail();

    // What the login opens of later sections, installed by the composition root: the web
    // payment in place of store billing, and the match screen for a rejoined match.
    struct Hooks {
        std::function<void(ClientCoordinator&)> fallBackToZarinpal;
        // Run once the login's server data is loaded (purchases paid but not yet credited).
        std::function<void()> afterServerData;
        std::function<Task<void>(WeakRef<ClientCoordinator>, std::string matchId)> openRejoinedMatch;
    };
    [[nodiscard]] static Hooks& Sections();

    std::optional<ConnectCompleteStatus> lastConnectStatus;  // the outcome of the last attempt

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnConnectComplete(ConnectCompleteStatus status);
    std::unique_ptr<HttpTransport> transport;
    bool closing = false;  // set by the destructor before the transport goes
};
