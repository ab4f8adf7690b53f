#include "framework/network/InternetChecker.h"

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

namespace {

// One HEAD request: a reply with a status from 200 to 399 is a success, anything else a failure.
Task<bool> Probe(HttpTransport& transport, std::string address) {
    HttpRequest request;
    request.method = "HEAD";
    request.url = std::move(address);
    request.timeoutSeconds = InternetChecker::requestTimeout;
    auto response = co_await transport.Send(std::move(request));
    co_return response.Completed() && response.status >= 200 && response.status < 400;
}

}  // namespace

void from_json(const nlohmann::json& json, InternetChecker::Configuration& config) {
    config.checkAddresses = json.at("checkAddresses").get<std::vector<std::string>>();
}

InternetChecker::Configuration InternetChecker::Configuration::Load() {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) return {};
    auto config = catalogue->LoadDataAsync<Configuration>(kAssetKey).WaitForCompletion();
    return config ? *config : Configuration{};
}

InternetChecker::InternetChecker() : transport(std::make_unique<HttpTransport>()) {}

InternetChecker::~InternetChecker() = default;

void InternetChecker::OnStart() {
    // A loop that SetDoCheck started before the object's first frame goes on as it is.
    if (DoCheck && !cts) StartLoop();
}

void InternetChecker::OnDestroyed() { StopLoop(); }

void InternetChecker::SetDoCheck(bool doCheck) {
    DoCheck = doCheck;
    if (doCheck) {
        StartLoop();
    } else {
        StopLoop();
    }
}

void InternetChecker::StartLoop() {
    // At most one loop reports: a running one is cancelled before its replacement starts.
    StopLoop();
    // The loop and every probe it starts are owned by this source, and through it by the
    // component: cancelling it drops them without a further report.
    cts = CancellationSource::Linked({LifetimeToken()});
    FireAndForget(StartOwned(cts->Token(), [this] { return CheckLoop(); }));
}

void InternetChecker::StopLoop() {
    if (!cts) return;
    cts->Cancel();
    cts.reset();
}

Task<void> InternetChecker::CheckLoop() {
    while (DoCheck) {
        bool connected = false;
        try {
            connected = co_await CheckOnce();
        } catch (const std::exception& e) {
            GlobalLogger::LogWarning(std::string("InternetChecker: ") + e.what());
        }
        GlobalLogger::Log(connected ? "InternetChecker: Connected" : "InternetChecker: Not connected", Color::Red());
        if (onChecked) onChecked(connected);
        co_await Delay(retryDelay);
    }
}

Task<bool> InternetChecker::CheckOnce() {
    if (checkAddresses.empty()) co_return false;
    TaskCompletionSource<bool> decided;
    auto failures = std::make_shared<size_t>(0);
    const size_t total = checkAddresses.size();
    for (const auto& address : checkAddresses) {
        auto probe = Probe(*transport, address);
        auto state = probe.State();
        probe.OnCompleted([state, decided, failures, total]() mutable {
            bool ok = state->done && !state->error && !state->cancelled && state->value.value_or(false);
            if (ok) {
                decided.TrySetResult(true);
            } else if (++*failures == total) {
                decided.TrySetResult(false);
            }
        });
    }
    co_return co_await decided.GetTask();
}
