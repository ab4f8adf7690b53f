/*
 * Passes the game's events on to the analytics service, two attribution services and Firebase. The
 * constructor takes the shared services and fills two tables that map an event name to each
 * attribution service's own identifier; the tracking methods look names up there and drop unknown
 * ones. Design, resource and purchase events for the analytics service all carry customFields,
 * which holds the store. Firebase events are dropped, not queued, until FirebaseManager is
 * initialized.
 */
#include "framework/analytics/BIManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/storage/StoredSettings.h"
#include "server/NakamaUserData.h"
#include "framework/analytics/AnalyticsConfiguration.h"
#include "framework/platform/FirebaseManager.h"
#include "framework/core/IGameServer.h"
#include "framework/platform/PlatformServices.h"
#include "framework/core/ServiceLocator.h"

namespace {

// The shortest text that reads back as the same number ("25000", "12.5").
template <typename Number>
std::string NumberText(Number value) {
    // to_chars ignores the locale and takes the shorter of plain and exponent form: 25000.0 gives
    // "25000", but 100000.0 gives "1e+05".
    std::array<char, 64> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::to_string(value);
}

// Nearest whole number, halves to the even neighbour (the default rounding mode).
int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

std::string OwnLevelText() {
    // Empty text when there is no server or the own profile has not arrived; callers send it on as
    // it is.
    auto server = IGameServer::Find();
    auto self = server ? server->SelfUserData() : nullptr;
    if (!self) return {};
    return std::to_string(self->Level);
}

nlohmann::ordered_json ParameterValue(const FirebaseParameter& value) {
    // std::visit needs an overload for each type the parameter can hold, so a new type needs one
    // here. The exact type decides the form: an int64_t 5 is sent as the number 5, an int32_t 5 as
    // the text "5".
    struct Visitor {
        nlohmann::ordered_json operator()(int64_t v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        // Every other value travels as its text, a 32-bit integer too.
        nlohmann::ordered_json operator()(int32_t v) const { return std::to_string(v); }
        nlohmann::ordered_json operator()(float v) const { return NumberText(v); }
        // Sent as a word, not as a JSON boolean.
        nlohmann::ordered_json operator()(bool v) const { return v ? "True" : "False"; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

BIManager::BIManager(Market market, bool developerMode) {
    auto& platform = PlatformServices::Shared();
    // Taken before the developer-mode return, because the methods below call these pointers
    // without a null check.
    gameAnalytics = platform.gameAnalytics;
    adTrace = platform.adTrace;
    metrix = platform.metrix;
    firebase = platform.firebase;
    // Developer mode stops here: both event tables stay empty, so every attribution call returns
    // at its lookup, and customFields gets no store.
    if (developerMode) {
        GlobalLogger::Log("BI Packages State: Sandbox build", Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f));
        return;
    }
    this->market = market;
    auto config = AnalyticsConfiguration::Load();
    metrixToken = config->metrixToken;
    for (const auto& event : config->attributionEvents) {
        // Only the token is filled in; revenue, currency and transaction stay empty for plain
        // events. If a name occurs twice, the later entry wins.
        adTraceEvents[event.name] = AdTraceEvent{event.adTraceToken, std::nullopt, {}, {}};
        metricxEvents[event.name] = event.metrixSlug;
    }
    customFields["Store"] = MemberName(market);
    gameAnalytics->Initialize();
    gameAnalytics->SetCustomDimension01(MemberName(market));
}

std::shared_ptr<NakamaManager> BIManager::nakamaManager() {
    // Looked up on every call instead of kept, so a server installed or replaced later is found.
    auto server = IGameServer::Find();
    return server ? server->Facade() : nullptr;
}

void BIManager::TrackAdTraceEvent(const std::string& name) {
    // find rather than operator[], which would add an empty event for an unknown name.
    auto it = adTraceEvents.find(name);
    if (it == adTraceEvents.end()) return;
    GlobalLogger::Log("Adtrace Normal Event Before Call: " + name, Color::Cyan());
    adTrace->TrackEvent(it->second);
}

void BIManager::TrackAdTracePurchaseEvent(const std::string& name, float price, const std::string& transactionId) {
    auto it = adTraceEvents.find(name);
    if (it == adTraceEvents.end()) return;
    GlobalLogger::Log("Adtrace Purchase Event Before Call: " + name, Color::Cyan());
    // Works on a copy: written into the table, the price and transaction would go out again with
    // the next plain event of this name.
    AdTraceEvent event = it->second;
    event.revenue = static_cast<double>(price);
    event.currency = "Toman";
    event.transactionId = transactionId;
    adTrace->TrackEvent(event);
    GlobalLogger::LogWarning("Adtrace Purchase Event After Done With Price: " + NumberText(*event.revenue),
                             Color::Green());
    GlobalLogger::LogWarning(name, Color::Green());
}

void BIManager::TrackMetrixEvent(const std::string& name) {
    auto it = metricxEvents.find(name);
    if (it == metricxEvents.end()) return;
    GlobalLogger::Log("metrix Event called: " + name);
    metrix->NewEvent(it->second);
}

void BIManager::TrackMetrixPurchaseEvent(const std::string& name, float price) {
    auto it = metricxEvents.find(name);
    if (it == metricxEvents.end()) return;
    GlobalLogger::Log("metrix Purchase Event called: " + NumberText(price));
    metrix->NewRevenue(it->second, static_cast<double>(price), 0);
}

std::string BIManager::DesignEventId(const std::string& category1, const std::string& category2,
                                     const std::string& category3, const std::string& category4,
                                     const std::string& category5) {
    // Joins the categories with colons up to the last one that is not empty. An empty one in
    // between keeps its place: "A", "", "C" gives "A::C", while "A", "B" and three empty ones give
    // "A:B".
    const std::array<const std::string*, 5> parts{&category1, &category2, &category3, &category4, &category5};
    size_t count = 1;
    // Searches from the end and stops before the first category, which is always part of the id,
    // even when empty.
    for (size_t i = parts.size(); i > 1; --i) {
        if (!parts[i - 1]->empty()) {
            count = i;
            break;
        }
    }
    std::string id = *parts[0];
    for (size_t i = 1; i < count; ++i) id += ":" + *parts[i];
    return id;
}

void BIManager::GameAnalyticsDesign(const std::string& category1, const std::string& category2,
                                    const std::string& category3, const std::string& category4,
                                    const std::string& category5) {
    auto id = DesignEventId(category1, category2, category3, category4, category5);
    gameAnalytics->NewDesignEvent(id, customFields);
    GlobalLogger::Log("GameAnalyticsDesign: " + id);
}

void BIManager::GameAnalyticsResource(bool source, CurrencyType resourceType, int amount, const std::string& itemType,
                                      bool useLevelAsId, std::string itemId) {
    // Replaces whatever itemId the caller passed.
    if (useLevelAsId) itemId = OwnLevelText();
    GlobalLogger::Log("GameAnalyticsResource Source: " + std::string(source ? "True" : "False") +
                      ", ResourceType: " + MemberName(resourceType) + ", Amount: " + std::to_string(amount) +
                      ", ItemType: " + itemType + ", useLevelAsId: " + (useLevelAsId ? "True" : "False") +
                      ", itemID: " + itemId);
    // The flow type carries the direction, so the amount is raised to at least 1: 0 and -5 are
    // both sent as 1, 250 stays 250. The log line above shows the amount as it was given.
    gameAnalytics->NewResourceEvent(source ? GAResourceFlowType::Source : GAResourceFlowType::Sink,
                                    MemberName(resourceType), static_cast<float>(std::max(1, amount)), itemType,
                                    itemId, customFields);
}

void BIManager::GameAnalyticsPurchase(float amount, const std::string& itemType, const std::string& itemId) {
    // Without an own profile (a call before login) the cart type is empty rather than a failure.
    gameAnalytics->NewBusinessEvent("USD", RoundHalfToEven(amount / 100.0f), itemType, itemId, OwnLevelText(),
                                    customFields);
}

void BIManager::GameAnalyticsInfo(const std::string& text) { gameAnalytics->NewErrorEvent(GAErrorSeverity::Info, text); }

std::string BIManager::GetRemoteConfigsValue(const std::string& key) const {
    return gameAnalytics->GetRemoteConfigsValueAsString(key);
}

std::string BIManager::GetRemoteConfigsContent() const { return gameAnalytics->GetRemoteConfigsContentAsString(); }

void BIManager::FirebasePurchase(float amount, const std::string& itemId, const std::string& transactionId) {
    if (!FirebaseManager::IsInitialized()) return;
    // Divided by 10000 and rounded to whole units, halves going to the even neighbour: 25000 is
    // 2.5 and becomes 2, 35000 is 3.5 and becomes 4. Amounts up to 5000 become 0.
    int value = RoundHalfToEven(amount / 10000.0f);
    nlohmann::ordered_json parameters;
    parameters["transaction_id"] = transactionId;
    parameters["affiliation"] = MemberName(market);
    parameters["currency"] = "USD";
    parameters["value"] = value;
    // The braces make an array with one object in it. With a quantity of 1 the item's price equals
    // the total value.
    parameters["items"] = nlohmann::ordered_json::array(
        {{{"item_id", itemId}, {"item_name", itemId}, {"price", value}, {"quantity", 1}}});
    firebase->LogEvent("purchase", parameters);
}

void BIManager::FirebaseCostumeEvent(const std::string& eventName, const std::optional<FirebaseParameters>& parameters) {
    if (!FirebaseManager::IsInitialized()) return;
    // Starts as an object, so an event without parameters sends {} and not null.
    nlohmann::ordered_json sent = nlohmann::ordered_json::object();
    if (parameters) {
        for (const auto& [name, value] : *parameters) sent[name] = ParameterValue(value);
    }
    firebase->LogEvent(eventName, sent);
}

// True only the first time a step happens on this installation, false on each repeat. The result
// says that the step is new, not that an event was sent.
bool BIManager::OnboardingActionHappened(onboardingStates step) {
    auto& settings = StoredSettings::Shared();
    const std::string name = MemberName(step);
    if (settings.GetInt(name) != 0) return false;
    // Marked before anything is reported, so an app that stops in between loses one report instead
    // of sending it twice.
    settings.SetInt(name, 1);
    // Once per installation even if the app is killed before it saves at quit.
    (void)settings.Save();
    GlobalLogger::Log("Onboarding : " + name + " ", Color::Cyan());
    // Name and number together: a step with the value 3 ends in "_3".
    const std::string stepId = name + "_" + std::to_string(static_cast<int32_t>(step));
    auto server = IGameServer::Find();
    // Offline the XP is unknown, so the step is reported with "0".
    if (!server || !server->IsConnected()) {
        GameAnalyticsDesign("Onboarding", stepId, "0");
    } else {
        // Connected before the own profile has arrived: reported as a new player would be.
        auto self = server->SelfUserData();
        int64_t xp = self ? self->XP : 0;
        // Only players below 100 XP are reported: 99 is sent, 100 is not. The step is marked as
        // done either way.
        if (xp < 100) GameAnalyticsDesign("Onboarding", stepId, std::to_string(xp));
    }
    return true;
}

bool BIManagerExtensions::IsArenaTestDefault() {
    // The result is used without a check, so BIManager has to be registered before this is called.
    auto value = ServiceLocator::Find<BIManager>()->GetRemoteConfigsValue("ArenaTest");
    GlobalLogger::Log("BIManagerExtensions : IsArenaTestDefault : (" + value + ") .");
    // Only the exact text "TestCase" selects the other variant; an empty or unknown value counts
    // as the default.
    return value != "TestCase";
}
