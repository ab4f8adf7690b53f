// ClientCoordinator's deep links: the return links it builds for the web payment and the links
// that open the app.
#include <string_view>

#include "economy/FailedPurchase.h"
#include "economy/SuccessPurchase.h"
#include "engine/LogText.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"

namespace {

constexpr std::string_view kAppLink = "tarnopemtar://game?Tarnowix_DLT_";
constexpr std::string_view kMarker = "Tarnowix_DLT_";

struct LinkMatch {
    int type = 0;
    std::string extra;
};

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// What may not stand in the extra data: the line terminators, which end a match of "." there.
bool HasLineTerminator(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos || text.find("\xE2\x80\xA8") != std::string_view::npos ||
           text.find("\xE2\x80\xA9") != std::string_view::npos;
}

// The first place where the marker is followed by exactly three digits and then either the end
// of the link or "?" and the extra data. Written out rather than as a regular expression, whose
// library matcher recurses per character and could exhaust the stack on a long hostile link.
std::optional<LinkMatch> FindLink(std::string_view link) {
    for (size_t at = link.find(kMarker); at != std::string_view::npos; at = link.find(kMarker, at + 1)) {
        size_t digits = at + kMarker.size();
        if (link.size() < digits + 3) return std::nullopt;
        if (!IsAsciiDigit(link[digits]) || !IsAsciiDigit(link[digits + 1]) || !IsAsciiDigit(link[digits + 2])) continue;
        size_t after = digits + 3;
        int type = (link[digits] - '0') * 100 + (link[digits + 1] - '0') * 10 + (link[digits + 2] - '0');
        if (after == link.size()) return LinkMatch{type, {}};
        if (link[after] != '?') continue;
        std::string_view extra = link.substr(after + 1);
        if (HasLineTerminator(extra)) continue;
        return LinkMatch{type, std::string(extra)};
    }
    return std::nullopt;
}

bool IsDeepLinkType(int value) {
    return value == static_cast<int>(DeepLinkType::ZarinpalSuccess) || value == static_cast<int>(DeepLinkType::ZarinpalFail);
}

}  // namespace

std::string ClientCoordinator::GenerateDeepLinkUrl(DeepLinkType type) const {
    auto nakama = IGameServer::Find();
    if (!nakama) throw ServiceNotFoundError("NakamaManager");
    const std::string link = std::string(kAppLink) + std::to_string(static_cast<int>(type));
    GlobalLogger::Log("Generated DeepLink: " + nakama->DeepLinkBaseUrl() + link);
    return nakama->DeepLinkBaseUrl() + link;
}

void ClientCoordinator::onDeepLinkActivated(const std::string& address) {
    // What arrives may hold anything; its query carries payment return values.
    GlobalLogger::Log("Deep link received: " + LogText::Link(address));
    deeplinkURL = address;
    auto match = FindLink(address);
    if (!match) {
        GlobalLogger::LogWarning("No valid deep link number found.");
        return;
    }
    if (!IsDeepLinkType(match->type)) {
        GlobalLogger::LogWarning("Invalid deep link type: " + std::to_string(match->type));
        return;
    }
    HandleDeepLink(match->type, match->extra);
}

void ClientCoordinator::HandleDeepLink(int linkType, const std::string& extraData) {
    if (readingLaunchLink) {
        // No service exists yet, so no purchase of this run waits for the link.
        GlobalLogger::Log("Deep link " + std::to_string(linkType) + " launched the app; nothing waits for it");
        return;
    }
    auto broker = ServiceLocator::TryFind<EventBroker>();
    if (!broker) return;
    if (linkType == static_cast<int>(DeepLinkType::ZarinpalFail)) {
        if (broker->ZarinpalPurchaseFailed.HasListeners()) {
            broker->ZarinpalPurchaseFailed.Raise(FailedPurchase{PurchaseFailReason::PurchaseFailedHandler});
        }
    } else if (linkType == static_cast<int>(DeepLinkType::ZarinpalSuccess)) {
        if (broker->ZarinpalPurchaseSuccess.HasListeners()) {
            broker->ZarinpalPurchaseSuccess.Raise(SuccessPurchase{"", extraData, ""});
        }
    }
}
