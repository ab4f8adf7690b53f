/*
 * Judges an address by its text alone: it cuts out what stands between the scheme and the first
 * slash, question mark or hash, and looks that host up in the given list.
 */
#include "tournament/CashRewardAddress.h"

#include <algorithm>
#include <cctype>

namespace {

// Taking each byte as unsigned char keeps std::tolower defined for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool IsAllowedHttpsAddress(const std::string& address, const std::vector<std::string>& hosts) {
    const std::string scheme = "https://";
    if (address.size() <= scheme.size() || Lower(address.substr(0, scheme.size())) != scheme) return false;
    const size_t start = scheme.size();
    const size_t end = address.find_first_of("/?#", start);
    const std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // No user name before the host: "https://allowed@elsewhere" must not pass for the allowed host.
    if (authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos) return false;
    const std::string host = Lower(authority.substr(0, authority.find(':')));
    if (host.empty()) return false;
    return std::any_of(hosts.begin(), hosts.end(), [&](const std::string& name) { return Lower(name) == host; });
}
