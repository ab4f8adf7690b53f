/*
 * Decides from the scheme and host text alone whether a connection may go ahead. AllowsAddress
 * cuts a whole address down to those two parts and hands them to Allows, which accepts a TLS
 * scheme at once and otherwise needs a loopback host or the deployment's permission. No name is
 * resolved, so a host name that merely points at this machine does not count as loopback.
 */
#include "server/TransportPolicy.h"

#include <algorithm>
#include <cctype>

#include "engine/LogText.h"
#include "framework/core/GlobalLogger.h"
#include "server/DeploymentSettings.h"

namespace TransportPolicy {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

bool IsDottedQuadOf127(std::string_view host) {
    int parts = 0;
    size_t at = 0;
    while (at <= host.size()) {
        const size_t end = std::min(host.find('.', at), host.size());
        const std::string_view part = host.substr(at, end - at);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        if (std::stoi(std::string(part)) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    // Brackets go before the trailing dot: "[::1]" becomes "::1" and "LOCALHOST." becomes
    // "localhost".
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name == "localhost" || name == "::1" || IsDottedQuadOf127(name);
}

bool Allows(std::string_view scheme, std::string_view host, std::string_view what) {
    const std::string lower = Lower(scheme);
    if (lower == "https" || lower == "wss") return true;
    if (IsLoopbackHost(host) || DeploymentSettings::Shared().allowPlainTransport) return true;
    GlobalLogger::LogError("Transport: refused " + LogText::Outside(lower) + " to " + LogText::Outside(host) + " for the " +
                           std::string(what) + "; outside this machine only TLS is used");
    return false;
}

bool AllowsAddress(std::string_view address, std::string_view what) {
    const size_t colon = address.find("://");
    if (colon == std::string_view::npos) {
        GlobalLogger::LogError("Transport: refused an address without a scheme for the " + std::string(what));
        return false;
    }
    std::string_view rest = address.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    std::string_view host = rest;
    if (!rest.empty() && rest.front() == '[') {
        // The colons inside a bracketed IPv6 host are no port separators, so the cut is made at
        // the ']'.
        host = rest.substr(0, rest.find(']') == std::string_view::npos ? rest.size() : rest.find(']') + 1);
    } else if (const size_t port = rest.rfind(':'); port != std::string_view::npos) {
        host = rest.substr(0, port);
    }
    return Allows(address.substr(0, colon), host, what);
}

}  // namespace TransportPolicy
