#pragma once
// Whether an address the server gives may be opened or downloaded: https on one of `hosts`,
// with no user name before the host.
#include <string>
#include <vector>

[[nodiscard]] bool IsAllowedHttpsAddress(const std::string& address, const std::vector<std::string>& hosts);
