#pragma once
// The connectivity probe: while switched on, every 10 seconds it sends a HEAD request to each of
// its addresses at once and hands the answer to its listener (the game-server facade, which
// closes the socket on a "no" and logs in again on a "yes" with the socket down).
//
// One working site is enough: a cycle says "connected" as soon as one probe succeeds and "not
// connected" only once every probe has failed, so one site failing fast does not drop a working
// connection. The addresses come from the data asset "InternetChecker".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "sdk/nakama/HttpTransport.h"

class InternetChecker : public Component {
public:
    struct Configuration {
        std::vector<std::string> checkAddresses;
        static constexpr const char* kAssetKey = "InternetChecker";
        // From the current asset catalogue; no addresses (and an error line) when it cannot be read.
        [[nodiscard]] static Configuration Load();
    };

    InternetChecker();
    ~InternetChecker() override;

    std::vector<std::string> checkAddresses;  // set with the object
    bool DoCheck = false;                     // editor-set start value; off is the safe default
    static constexpr double requestTimeout = 10;
    static constexpr double retryDelay = 10;

    // Each cycle's answer: true when the internet is reachable.
    std::function<void(bool internetAvailable)> onChecked;

    // True: replaces the running loop with a new one. False: stops it, also in its wait.
    void SetDoCheck(bool doCheck);
    [[nodiscard]] bool IsRunning() const { return cts.has_value(); }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void StartLoop();
    void StopLoop();
    [[nodiscard]] Task<void> CheckLoop();
    [[nodiscard]] Task<bool> CheckOnce();

    std::optional<CancellationSource> cts;
    std::unique_ptr<HttpTransport> transport;
};

void from_json(const nlohmann::json& json, InternetChecker::Configuration& config);
