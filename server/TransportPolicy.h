#pragma once
// Which addresses the game may reach without TLS. The game server and the account service carry
// the session, the e-mail address, the shared password and the device id: outside this machine
// they are spoken to over TLS only, unless the deployment allows plain HTTP for development
// (DeploymentSettings::allowPlainTransport, PEMTAR_ALLOW_PLAIN_TRANSPORT=1).
#include <string>
#include <string_view>

namespace TransportPolicy {

// "127.0.0.1" (any 127/8 address), "localhost" and "::1", with or without brackets.
[[nodiscard]] bool IsLoopbackHost(std::string_view host);

// Whether a connection of this scheme ("http", "https", "ws", "wss") to this host may go ahead;
// a refusal is logged with `what` (which service) and the host.
[[nodiscard]] bool Allows(std::string_view scheme, std::string_view host, std::string_view what);

// The same for a whole address ("http://host:port/path"); an address without a scheme is refused.
[[nodiscard]] bool AllowsAddress(std::string_view address, std::string_view what);

}  // namespace TransportPolicy
