// The main screen's network diagnostics: the system's interfaces and the public address.
#include <stdexcept>

#include "engine/LogText.h"
#include "framework/extensions/GameExtensionsRequest.h"
#include "framework/core/GlobalLogger.h"
#include "home/Panel_Main.h"
#include "sdk/nakama/HttpTransport.h"

// Fills the screen's interface lists and separately looks up the public address; the two share no
// state and both report through the log. The first call is synchronous and stops at the first
// interface that is up. The second is a coroutine that turns its failures into a fixed text.
void Panel_Main::LoadNetInterfaces() {
    networkInterfaceList = ReadSystemNetworkInterfaces();
    const bool available = IsNetworkAvailable(networkInterfaceList);
    // Each view gets the same flag, worked out once over the whole list, not its own interface's
    // status.
    for (const auto& system : networkInterfaceList) networkInterfaceViewList.emplace_back(system, available);
    for (const auto& system : networkInterfaceList) {
        if (system.status != NetworkOperationalStatus::Up) continue;
        GlobalLogger::Log("Active interface: " + system.name);
        GlobalLogger::Log("Physical IP Address: " +
                          (system.unicastAddresses.empty() ? std::string() : system.unicastAddresses.front()));
        return;
    }
    GlobalLogger::Log("No active network interface found.");
}

Task<std::string> Panel_Main::GetIPAddress() {
    static const std::string kStart = "Address: ";
    static const std::string kEnd = "</body>";
    try {
        if (ipAddressServiceUrl.empty()) throw std::runtime_error("no address lookup service is set");
        // Held in the coroutine's frame, so it outlives the wait for the reply.
        HttpTransport transport;
        auto fetching = GameExtensions::GetRequest(ipAddressServiceUrl, kIpAddressTimeoutSeconds, transport);
        const auto reply = co_await std::move(fetching);
        if (!reply) throw std::runtime_error("the address lookup gave no reply");
        GlobalLogger::Log(LogText::Outside(*reply));
        const size_t start = reply->find(kStart);
        const size_t end = reply->rfind(kEnd);
        // The last test keeps the unsigned length below from wrapping. "Address: abc</body>" gives
        // start 0 and end 12, so 12 - 0 - 9 leaves the three characters "abc".
        if (start == std::string::npos || end == std::string::npos || end < start + kStart.size()) {
            throw std::runtime_error("the address lookup's reply holds no address");
        }
        std::string address = reply->substr(start + kStart.size(), end - start - kStart.size());
        GlobalLogger::Log(LogText::Outside(address));
        co_return address;
    } catch (const std::exception& e) {
        GlobalLogger::LogError(e.what());
    }
    co_return "InValid";
}
